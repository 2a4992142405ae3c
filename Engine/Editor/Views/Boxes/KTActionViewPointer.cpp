#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/Views/Boxes/KTActionTitleBar.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/Controls/KTEditorLook.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// How a box answers the pointer.

namespace kestrune {
namespace {

QPixmap clearPixmap(QSize size, qreal pixelRatio)
{
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

const char* badgeNameForCount(qsizetype count)
{
    return count < 100 ? "dragBadge1-2" : count < 1000 ? "dragBadge3" : count < 10000 ? "dragBadge4" : "dragBadge5";
}

/// Null, after an alert, when one of the actions cannot be dragged.
std::unique_ptr<QMimeData> contentsForDragging(const KTActionList& actions, KTWorkflowView& view)
{
    Alert alert { .message = KTLocalized("Cannot place one or more of the selected actions on the pasteboard.") };
    try {
        for (const auto& action : actions)
            action->setAsStartAction(false);
        auto contents = std::make_unique<QMimeData>();
        const auto dragged = KTPasteboardActions::fromActions(actions, view.workflow()->UUID());
        if (dragged && dragged->write(*contents))
            return contents;
    } catch (const Exception& exception) {
        const auto error = exception.details()["NSError"].as<Error>();
        alert = error ? Alert::forError(*error) : Alert { .message = exception.reason() };
    } catch (...) {
        alert.informativeText = currentExceptionReason();
    }
    alert.begin(&view);
    return nullptr;
}

} // namespace

bool KTActionView::isInHeader(QPoint point) const
{
    return m_titleBar->geometry().contains(point) && containsPoint(point);
}

void KTActionView::mousePressEvent(QMouseEvent* event)
{
    m_click = Click::Elsewhere;
    m_clickPosition = event->pos();
    if (event->button() != Qt::LeftButton)
        return;
    if (allowsResize() && resizeArea().contains(event->pos()))
        m_click = Click::InResizeArea;
    if (!m_workflowView)
        return;

    m_workflowView->closeDetailsWindow();
    if (m_click == Click::InResizeArea)
        return;
    if (!containsPoint(event->pos())) {
        m_workflowView->deselectAll();
    } else if (isInHeader(event->pos()) && event->modifiers().testFlag(Qt::MetaModifier)) {
        popUpOptionsMenu(event->globalPosition().toPoint());
    } else {
        m_click = isInHeader(event->pos()) ? Click::InHeader : Click::Elsewhere;
        applySelectionRule(event->modifiers());
    }
}

void KTActionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isInHeader(event->pos()))
        toggleCollapsedWithKeys(event->modifiers());
    else
        mousePressEvent(event);
}

void KTActionView::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    if (m_click == Click::InResizeArea) {
        moveBottomEdgeTo(event->pos().y());
    } else if (m_click == Click::InHeader
        && (event->pos() - m_clickPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // The release of the button belongs to the drag.
        m_click = Click::Elsewhere;
        dragSelectedActions();
    }
}

void KTActionView::mouseReleaseEvent(QMouseEvent*)
{
    m_click = Click::Elsewhere;
}

void KTActionView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_workflowView)
        return;
    if (event->reason() == QContextMenuEvent::Keyboard || containsPoint(event->pos()))
        popUpOptionsMenu(event->globalPos());
    else
        m_workflowView->deselectAll();
}

void KTActionView::popUpOptionsMenu(QPoint globalPosition)
{
    m_workflowView->selectActionView(this, false);
    optionsMenu().popup(globalPosition);
}

void KTActionView::applySelectionRule(Qt::KeyboardModifiers keys)
{
    const bool toggles = keys.testFlag(Qt::ControlModifier);
    if (toggles && m_isSelected)
        m_workflowView->deselectActionView(this);
    else if (toggles)
        m_workflowView->selectActionView(this, true);
    else if (keys.testFlag(Qt::ShiftModifier))
        m_workflowView->extendSelectionToActionView(this);
    else if (!m_isSelected)
        m_workflowView->selectActionView(this, false);
    else
        setFocus();
}

// Dragging

void KTActionView::dragSelectedActions()
{
    // A drop may be the end of this box, and of the view.
    const QPointer<KTWorkflowView> view = m_workflowView;
    if (!view || !view->workflow() || !m_isSelected)
        return;
    KTActionList actions;
    for (const KTActionView* box : view->selectedActionViews())
        actions.append(box->action());
    std::unique_ptr<QMimeData> contents = contentsForDragging(actions, *view);
    if (!contents)
        return;

    QPoint hotSpot = m_clickPosition;
    const QPixmap picture = actions.size() == 1
        ? imageWithAlpha(0.5)
        : multiSelectionDragImageWithCount(actions.size(), devicePixelRatio(), &hotSpot);
    view->dragViewStarted();
    Drag::run(*this, std::move(contents), picture, hotSpot);
    if (view)
        view->dragViewEnded();
}

QPixmap KTActionView::imageWithAlpha(qreal alpha)
{
    QPixmap image = clearPixmap(size(), devicePixelRatio());
    render(&image, {}, {}, QWidget::DrawChildren);
    if (alpha >= 0 && alpha < 1) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(alpha)));
    }
    return image;
}

QPixmap KTActionView::multiSelectionDragImageWithCount(qsizetype count, qreal pixelRatio, QPoint* hotSpot)
{
    constexpr QPoint BadgeOrigin(25, 16);
    const Image badge = KTEditorImage(badgeNameForCount(count));
    const QRect badgeRect(BadgeOrigin, displaySize(badge));

    QPixmap image = clearPixmap(QSize(badgeRect.right() + 1, badgeRect.bottom() + 1), pixelRatio);
    QPainter painter(&image);
    drawImage(painter, QRect(0, 0, 32, 32), KTEditorImage("ActionLarge"));
    drawImage(painter, badgeRect, badge);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badgeRect, Qt::AlignCenter, QLocale().toString(count));
    painter.end();

    if (hotSpot)
        *hotSpot = { 18, 16 };
    return image;
}

} // namespace kestrune
