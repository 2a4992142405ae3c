#include "Engine/Actions/KTAction.h"
#include "Engine/Editor/Views/Boxes/KTActionFooterBar.h"
#include "Engine/Editor/Views/Boxes/KTActionTitleBar.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/Footers/KTActionShowWhenRunOverlayView.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>

// How a box stacks its parts, and how the user resizes them.

namespace kestrune {
namespace {

constexpr int ActionViewInset = 4;
constexpr int ResizeAreaHeight = 4;
constexpr int ActionViewMargins = 2 * (KTActionShape::HorizontalMargin + ActionViewInset);

/// On an action's view: the size that its form gave it. The view outlives its boxes, which change its size.
constexpr char FormSizeProperty[] = "formSize";

QSize formSize(const QWidget& view)
{
    return view.property(FormSizeProperty).toSize();
}

bool isResizable(const QWidget& view)
{
    const Qt::Orientations ofContent = view.layout() ? view.layout()->expandingDirections() : Qt::Orientations();
    return (ofContent | view.sizePolicy().expandingDirections()).testFlag(Qt::Vertical)
        && view.minimumHeight() < view.maximumHeight();
}

/// Controls that no layout arranges need all the room that they were drawn in.
QSize smallestSize(const QWidget& view)
{
    return view.minimumSize().expandedTo(view.layout() ? view.minimumSizeHint() : formSize(view));
}

/// On an action's view: its controls have been let narrow.
constexpr char NarrowsProperty[] = "narrowsToFit";
/// The fewest letters that a narrowed pop-up still shows of its choice.
constexpr int NarrowestPopUpLetters = 6;

/// Shows as many letters as it can of the choice, and no fewer than a few.
void letNarrow(QComboBox& popUp)
{
    const QFontMetrics metrics = popUp.fontMetrics();
    int widest = 0;
    for (int index = 0; index < popUp.count(); ++index)
        widest = std::max(widest, metrics.horizontalAdvance(popUp.itemText(index)));
    const int chrome = popUp.sizeHint().width() - widest;
    popUp.setMinimumWidth(
        std::min(popUp.sizeHint().width(), chrome + NarrowestPopUpLetters * metrics.averageCharWidth()));
}

/// A form is drawn for one width, and a box may be narrower: its pop-ups give up letters and its labels wrap, so that
/// the box fits the workflow pane, down to the width of a few words. Controls whose least width the form fixed keep it.
void letNarrow(QWidget& view)
{
    if (!view.layout() || view.property(NarrowsProperty).toBool())
        return;
    view.setProperty(NarrowsProperty, true);
    // The box has margins of its own.
    QMargins margins = view.layout()->contentsMargins();
    margins.setLeft(std::min(margins.left(), ActionViewInset));
    margins.setRight(std::min(margins.right(), ActionViewInset));
    view.layout()->setContentsMargins(margins);
    for (QComboBox* popUp : view.findChildren<QComboBox*>()) {
        if (popUp->minimumWidth() == 0 && popUp->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag)
            letNarrow(*popUp);
    }
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->minimumWidth() == 0 && !label->wordWrap() && label->text().contains(u' ')
            && label->pixmap().isNull())
            label->setWordWrap(true);
    }
}

} // namespace

void KTActionView::hostActionView()
{
    QWidget* view = m_action->view();
    if (!view)
        return;
    if (!view->property(FormSizeProperty).isValid())
        view->setProperty(FormSizeProperty, view->testAttribute(Qt::WA_Resized) ? view->size() : view->sizeHint());
    letNarrow(*view);
    m_actionView = view;
    m_actionViewHeight = formSize(*view).height();
    view->setParent(this);
    view->show();
}

QWidget* KTActionView::hostedView() const
{
    // A newer box for the same action may have taken it.
    return m_actionView && m_actionView->parentWidget() == this ? m_actionView.data() : nullptr;
}

int KTActionView::headerHeight() const
{
    return m_titleBar->sizeHint().height();
}

int KTActionView::actionViewHeight(int boxWidth) const
{
    const QWidget* view = hostedView();
    if (!view || m_isCollapsed)
        return 0;
    int height = m_actionViewHeight;
    const int width = boxWidth - ActionViewMargins;
    if (view->layout() && !isResizable(*view))
        height = view->hasHeightForWidth() ? view->heightForWidth(width) : view->sizeHint().height();
    else if (view->layout() && view->hasHeightForWidth())
        // Labels that wrap when narrow need the lines that they wrap to.
        height = std::max(height, view->layout()->totalMinimumHeightForWidth(width));
    return std::min(std::max({ height, smallestSize(*view).height(), 0 }), view->maximumHeight());
}

int KTActionView::footerViewHeight() const
{
    const QWidget* pane = currentFooterView();
    if (!pane || m_isCollapsed)
        return 0;
    return isShowingResultsView() ? std::max(m_resultsHeight, pane->minimumSizeHint().height())
                                  : pane->sizeHint().height();
}

int KTActionView::footerHeight() const
{
    return (m_footerBar->isHidden() ? 0 : m_footerBar->sizeHint().height()) + footerViewHeight();
}

int KTActionView::heightForWidth(int width) const
{
    return 2 * KTActionShape::VerticalMargin + headerHeight() + actionViewHeight(width) + footerHeight();
}

QSize KTActionView::sizeHint() const
{
    const QWidget* view = m_isCollapsed ? nullptr : hostedView();
    const int content = std::max(m_titleBar->sizeHint().width(), view ? smallestSize(*view).width() : 0);
    return { content + ActionViewMargins, heightForWidth(width()) };
}

QSize KTActionView::minimumSizeHint() const
{
    return sizeHint();
}

void KTActionView::layOut()
{
    const QRect frame = KTActionShape::actionFrameForBounds(rect());
    int y = frame.top();
    const auto stack = [&](QWidget* part, int height, int leftInset = 0, int rightInset = 0) {
        if (!part || part->isHidden())
            return;
        part->setGeometry(frame.left() + leftInset, y, frame.width() - leftInset - rightInset, height);
        y += height;
    };
    m_titleBar->setGeometry(frame.left(), y, frame.width(), headerHeight());
    y += headerHeight();
    const int indent = m_showWhenRunOverlays.isEmpty() ? 0 : KTActionShowWhenRunOverlayView::TabWidth;
    stack(hostedView(), actionViewHeight(width()), ActionViewInset + indent, ActionViewInset);
    stack(m_footerBar, m_footerBar->sizeHint().height());
    stack(currentFooterView(), footerViewHeight());
    updateResizeHandle();
}

void KTActionView::updateResizeHandle()
{
    if (!allowsResize()) {
        if (m_resizeHandle)
            m_resizeHandle->hide();
        return;
    }
    // It only lends its cursor to that area; the clicks fall through to the box.
    if (!m_resizeHandle) {
        m_resizeHandle = new QWidget(this);
        m_resizeHandle->setCursor(Qt::SizeVerCursor);
    }
    m_resizeHandle->setGeometry(resizeArea());
    // Raising weighs the handle against every box of the workflow; it is needed only when a part came over it.
    if (children().last() != m_resizeHandle)
        m_resizeHandle->raise();
    m_resizeHandle->show();
}

void KTActionView::heightDidChange()
{
    layOut();
    updateGeometry();
    update();
}

void KTActionView::resizeEvent(QResizeEvent*)
{
    layOut();
}

bool KTActionView::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange) {
        layOut();
        if (heightForWidth(width()) != height())
            updateGeometry();
    }
    return QWidget::event(event);
}

bool KTActionView::allowsResize() const
{
    return !m_isCollapsed && (isShowingResultsView() || (hostedView() && isResizable(*hostedView())));
}

QRect KTActionView::resizeArea() const
{
    const QRect frame = KTActionShape::actionFrameForBounds(rect());
    return { frame.left(), frame.bottom() + 1 - ResizeAreaHeight / 2, frame.width(), ResizeAreaHeight };
}

void KTActionView::moveBottomEdgeTo(int y)
{
    if (!allowsResize())
        return;
    const int distance = y + KTActionShape::VerticalMargin - heightForWidth(width());
    if (isShowingResultsView())
        m_resultsHeight = std::max(0, footerViewHeight() + distance);
    else
        m_actionViewHeight = std::max(0, actionViewHeight(width()) + distance);
    heightDidChange();
}

} // namespace kestrune
