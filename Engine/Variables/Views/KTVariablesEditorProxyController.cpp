#include "Engine/Variables/Views/KTVariablesEditorProxyController.h"

#include "Engine/Variables/Views/KTVariablesEditorController.h"
#include "Engine/Variables/Views/KTVariablesEditorView.h"
#include "Engine/Variables/Views/KTVariablesEditorWindow.h"
#include "Platform/Widgets/Tokens/TokenField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

namespace kestrune {

namespace {

/// Between the control and the window.
constexpr int Gap = 2;
/// The scale from which the window opens and to which it shrinks.
constexpr double HiddenScale = double(0.01f);

QRect globalRect(const QWidget& widget, const QRect& rect)
{
    return QRect(widget.mapToGlobal(rect.topLeft()), rect.size());
}

} // namespace

KTVariablesEditorProxyController& KTVariablesEditorProxyController::sharedInstance()
{
    static auto* const presenter = new KTVariablesEditorProxyController;
    return *presenter;
}

KTVariablesEditorProxyController::KTVariablesEditorProxyController() = default;

KTVariablesEditorWindow* KTVariablesEditorProxyController::editorWindow() const
{
    return m_editorWindow;
}

KTVariablesEditorView* KTVariablesEditorProxyController::editorView() const
{
    return m_editorWindow ? m_editorWindow->editorView() : nullptr;
}

bool KTVariablesEditorProxyController::detailsWindowIsVisible() const
{
    return m_editorWindow && (m_editorWindow->isVisible() || m_isPutAway);
}

bool KTVariablesEditorProxyController::isAnimating() const
{
    return m_openAnimation.isRunning() || m_closeAnimation.isRunning() || m_relocateAnimation.isRunning();
}

void KTVariablesEditorProxyController::finishAnimations()
{
    m_openAnimation.finish();
    m_relocateAnimation.finish();
    m_closeAnimation.finish();
}

// Showing and closing

void KTVariablesEditorProxyController::makeWindow(QWidget& parentWindow)
{
    if (m_editorWindow && m_editorWindow->parentWidget() == &parentWindow)
        return;
    delete m_editorWindow;
    m_editorWindow = new KTVariablesEditorWindow(&parentWindow);
    connect(m_editorWindow->editorView(), &KTVariablesEditorView::layoutChanged, this, [this] {
        if (detailsWindowIsVisible() && !isAnimating())
            place();
    });
    connect(m_editorWindow, &KTVariablesEditorWindow::dragEnded, this, &KTVariablesEditorProxyController::snapBack);
}

bool KTVariablesEditorProxyController::displayDetailsWindow(KTVariablesEditorController& controller)
{
    QWidget* parentWindow = m_view ? m_view->window() : nullptr;
    if (!parentWindow)
        return false;
    if (detailsWindowIsVisible() && !closeDetailsWindow())
        return false;
    finishAnimations();

    makeWindow(*parentWindow);
    controller.setVariablesEditorView(m_editorWindow->editorView());
    keepAnchor();
    place();
    m_parentWindow = parentWindow;
    watchParentWindow(true);

    m_editorWindow->setScale(HiddenScale, anchoredCorner());
    m_editorWindow->show();
    m_editorWindow->raise();
    m_openAnimation.start([this](double scale) { m_editorWindow->setScale(scale, anchoredCorner()); },
        [this] {
            m_editorWindow->endScaling();
            m_editorWindow->activateWindow();
            m_editorWindow->editorView()->nameField()->setFocus();
        });
    return true;
}

bool KTVariablesEditorProxyController::closeDetailsWindow()
{
    if (!detailsWindowIsVisible() || m_closeAnimation.isRunning())
        return true;
    KTVariablesEditorController* controller = editorView()->controller();
    if (controller && controller->needsUserAttention())
        return false;
    m_openAnimation.finish();
    m_relocateAnimation.finish();

    watchParentWindow(false);
    if (controller)
        controller->willClose();
    if (std::exchange(m_isPutAway, false))
        return true;
    m_closeAnimation.start([this](double scale) { m_editorWindow->setScale(scale, anchoredCorner()); },
        [this] {
            m_editorWindow->hide();
            m_editorWindow->endScaling();
            if (m_parentWindow && m_parentWindow->isVisible())
                m_parentWindow->activateWindow();
        });
    return true;
}

void KTVariablesEditorProxyController::cancelDetailsWindow()
{
    // An edit that outlived its window could never be finished, and would refuse every later one.
    if (KTVariablesEditorController* controller = editorView() ? editorView()->controller() : nullptr)
        controller->willClose();
    watchParentWindow(false);
    m_isPutAway = false;
    m_openAnimation.stop();
    m_relocateAnimation.stop();
    m_closeAnimation.stop();
    if (m_editorWindow) {
        m_editorWindow->endScaling();
        m_editorWindow->hide();
    }
}

void KTVariablesEditorProxyController::putAway(bool isPutAway)
{
    // A sheet of the parent window blocks the edit, which must not hide the sheet; the edit waits for it unseen.
    if (isPutAway == m_isPutAway || !m_editorWindow)
        return;
    finishAnimations();
    m_isPutAway = isPutAway;
    m_editorWindow->setVisible(!isPutAway);
    if (!isPutAway) {
        place();
        m_editorWindow->raise();
    }
}

void KTVariablesEditorProxyController::watchParentWindow(bool watches)
{
    if (!m_parentWindow)
        return;
    // The application's events, and not only the parent window's: the presenter also follows the control and
    // watches clicks in every widget of that window.
    if (watches)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool KTVariablesEditorProxyController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parentWindow) {
        switch (event->type()) {
        case QEvent::Move:
            if (!isAnimating())
                place();
            break;
        case QEvent::Resize:
            placeLater();
            break;
        case QEvent::Hide:
            // Not at the request to close, which the window may still refuse, nor when it is only minimised.
            if (!event->spontaneous())
                cancelDetailsWindow();
            break;
        case QEvent::WindowBlocked:
            if (!closeDetailsWindow())
                putAway(true);
            break;
        case QEvent::WindowUnblocked:
            putAway(false);
            break;
        default:
            break;
        }
        return false;
    }

    // The control moves in its window when the panes around it change or its view scrolls.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (auto* moved = qobject_cast<QWidget*>(watched);
            moved && m_control && (moved == m_control || moved->isAncestorOf(m_control)))
            placeLater();
        return false;
    }

    // A click with another button than the first in the parent window, outside the editor, takes the editor away;
    // views that want the first button to do so ask for it themselves.
    if (event->type() != QEvent::MouseButtonRelease || isAnimating())
        return false;
    const auto* release = static_cast<QMouseEvent*>(event);
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || receiver->window() != m_parentWindow
        || !(release->button() & (Qt::RightButton | Qt::MiddleButton)))
        return false;
    const QRect content = globalRect(*m_parentWindow, m_parentWindow->rect());
    if (content.contains(release->globalPosition().toPoint()))
        closeDetailsWindow();
    return false;
}

// Placement

void KTVariablesEditorProxyController::keepAnchor()
{
    // Kept in terms of the control and not of the screen, so that the editor follows the control when it moves.
    m_clickInControl.reset();
    m_anchorRow = QPersistentModelIndex();
    if (const auto* list = qobject_cast<const QAbstractItemView*>(m_control.data())) {
        m_anchorRow = m_mouseClick ? list->indexAt(list->viewport()->mapFromGlobal(*m_mouseClick)) : QModelIndex();
    } else if (m_control && m_mouseClick) {
        m_clickInControl = m_control->mapFromGlobal(*m_mouseClick);
    }
}

QRect KTVariablesEditorProxyController::anchorRect() const
{
    const QWidget* control = m_control ? m_control.data() : m_view.data();
    if (!control)
        return QRect(m_mouseClick.value_or(QPoint()), QSize(1, 1));
    const QRect frame = globalRect(*control, control->rect());

    if (qobject_cast<const TokenField*>(control) && m_clickInControl)
        return QRect(control->mapToGlobal(*m_clickInControl).x(), frame.top(), 1, frame.height());
    if (const auto* list = qobject_cast<const QAbstractItemView*>(control)) {
        const QWidget& viewport = *list->viewport();
        const QModelIndex row = m_anchorRow.isValid() ? QModelIndex(m_anchorRow) : list->currentIndex();
        if (const QRect cell = list->visualRect(row); row.isValid() && cell.intersects(viewport.rect()))
            return globalRect(viewport, QRect(0, cell.top(), viewport.width(), cell.height()));
    }
    return frame;
}

KTVariablesEditorProxyController::Placement KTVariablesEditorProxyController::bestPlacement(
    const QRect& anchor, const QSize& size, const QRect& screen)
{
    const int below = anchor.bottom() + 1 + Gap;
    const int above = anchor.top() - Gap - size.height();
    const int right = anchor.left();
    const int left = anchor.right() + 1 - size.width();
    const Placement candidates[] = { { { right, below }, false, false }, { { right, above }, true, false },
        { { left, below }, false, true }, { { left, above }, true, true } };
    for (const Placement& candidate : candidates) {
        if (screen.contains(QRect(candidate.origin, size)))
            return candidate;
    }
    // Too big for the screen on every side: below, but on the screen as far as it goes.
    const QPoint origin(std::max(screen.left(), std::min(right, screen.right() + 1 - size.width())),
        std::max(screen.top(), std::min(below, screen.bottom() + 1 - size.height())));
    return { origin, false, false };
}

KTVariablesEditorProxyController::Placement KTVariablesEditorProxyController::_bestEditorWindowPosition() const
{
    const QSize size = m_editorWindow ? m_editorWindow->editorView()->size() : QSize();
    const QWidget* onScreen = m_control ? m_control.data() : m_view.data();
    const QScreen* screen = onScreen ? onScreen->screen() : QGuiApplication::primaryScreen();
    return bestPlacement(anchorRect(), size, screen->availableGeometry());
}

Qt::Corner KTVariablesEditorProxyController::anchoredCorner() const
{
    if (m_placement.isAbove)
        return m_placement.isLeft ? Qt::BottomRightCorner : Qt::BottomLeftCorner;
    return m_placement.isLeft ? Qt::TopRightCorner : Qt::TopLeftCorner;
}

void KTVariablesEditorProxyController::place()
{
    if (!m_editorWindow)
        return;
    m_placement = _bestEditorWindowPosition();
    m_editorWindow->setFinalGeometry(QRect(m_placement.origin, m_editorWindow->editorView()->size()));
}

void KTVariablesEditorProxyController::placeLater()
{
    // Layouts move the control only after the event that changed their room has passed, and one change moves many
    // widgets.
    if (std::exchange(m_isPlacingLater, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_isPlacingLater = false;
            if (detailsWindowIsVisible() && !m_relocateAnimation.isRunning())
                place();
        },
        Qt::QueuedConnection);
}

void KTVariablesEditorProxyController::snapBack()
{
    if (isAnimating())
        return;
    const QPoint start = m_editorWindow->pos();
    m_placement = _bestEditorWindowPosition();
    const QPoint end = m_placement.origin;
    if (start == end)
        return;
    m_relocateAnimation.start(
        [this, start, end](double progress) {
            const QPointF step = QPointF(start) + QPointF(end - start) * progress;
            m_editorWindow->move(int(std::floor(step.x())), int(std::floor(step.y())));
        },
        [this] { place(); });
}

} // namespace kestrune
