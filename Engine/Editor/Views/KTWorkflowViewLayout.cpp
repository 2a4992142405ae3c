// How a KTWorkflowView places its boxes, scrolls and draws.

#include "Engine/Editor/Views/KTWorkflowView.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace kestrune {

namespace {

/// A box's tab reaches this far into the notch of the next.
constexpr int overlap = 7;
/// What opens where a drop would insert.
constexpr int dropGap = 24;

// A QScrollArea keeps its widget inside a viewport, so the area is the grandparent of the view.
// Null when the view has no parent or sits in some other kind of widget.
QScrollArea* scrollAreaOf(const QWidget& view)
{
    const QWidget* viewport = view.parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

int minimumWidthOf(const QWidget& view)
{
    return std::max(view.minimumWidth(), view.minimumSizeHint().width());
}

// A box whose height depends on its width is asked for the height at the width it will get, others
// for their size hint. The result is held within the view's own minimum and maximum height.
int heightOf(const QWidget& view, int width)
{
    const int height = view.hasHeightForWidth() ? view.heightForWidth(width) : view.sizeHint().height();
    return std::clamp(height, view.minimumHeight(), view.maximumHeight());
}

} // namespace

bool KTWorkflowView::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // A resize counts only when the width differs from the one last laid out. The layout itself
    // changes the minimum size and so can resize the view; a change of height alone moves no box,
    // and reacting to it would lay out again for nothing.
    if (type == QEvent::LayoutRequest || type == QEvent::Show
        || (type == QEvent::Resize && width() != m_laidOutWidth)) {
        m_needsLayout = true;
        layOutIfNeeded();
    }
    // performPendingUpdates leaves m_boxToReveal set while the view is hidden, so the scroll is
    // taken up again here.
    if (type == QEvent::Show && m_boxToReveal)
        m_updateTimer.start();
    return QWidget::event(event);
}

void KTWorkflowView::invalidateActionLayout()
{
    // Only the step from clean to dirty starts the timer, so a run of invalidations shares one
    // layout.
    if (!std::exchange(m_needsLayout, true))
        m_updateTimer.start();
}

void KTWorkflowView::layOutIfNeeded()
{
    // The flag is cleared before any box is placed, so an invalidation that arrives during the
    // layout asks for another one and is not lost.
    if (!std::exchange(m_needsLayout, false))
        return;

    const int width = m_laidOutWidth = this->width();
    QSize needed(0, 0);
    // Gives a view the full width and then notes the least width wanted so far and the bottom edge
    // of what was just placed. The height is read back after setGeometry, so the next top follows
    // from the real size.
    const auto place = [&](QWidget& view, int top) {
        view.setGeometry(0, top, width, heightOf(view, width));
        needed = { std::max(needed.width(), minimumWidthOf(view)), top + view.height() };
    };

    if (QWidget* header = headerView())
        place(*header, 0);
    qsizetype index = 0;
    for (KTActionView* box : actionViews()) {
        // A new box stays hidden until it has its place.
        box->ensurePolished();
        // With a header 40 high the first box starts at 33; if it is 60 high it ends at 93 and the
        // second starts at 86, or at 110 when m_draggingIndex is 1. Without a header the first top
        // would be -7, hence the lower bound of 0. An index equal to the number of boxes opens no
        // gap.
        place(*box, std::max(needed.height() - overlap, 0) + (m_draggingIndex == index++ ? dropGap : 0));
        box->show();
    }
    setMinimumSize(needed);
    update();
}

void KTWorkflowView::scrollToAction(const ActionRef& action)
{
    // There is one target at a time: a later call replaces the earlier one, and a null view for
    // the action cancels it.
    m_boxToReveal = viewForAction(action);
    // A timer that already runs is left alone, since starting it again would put the update off.
    if (!m_updateTimer.isActive())
        m_updateTimer.start();
}

void KTWorkflowView::performPendingUpdates()
{
    layOutIfNeeded();
    if (!m_boxToReveal || !isVisible())
        return;
    // A change of size takes a turn to get from a control to its box, another to this view, and a third to the
    // scroll area.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Taken after the turns above, because those can still move the box, and cleared so that later
    // updates do not scroll back to it.
    if (const QWidget* box = std::exchange(m_boxToReveal, nullptr))
        scrollRectToVisible(box->geometry());
}

QRect KTWorkflowView::visibleRect() const
{
    // Scrolling gives the view a negative position, so shifting the parent's rectangle by -pos()
    // puts it in this view's coordinates: at y = -100 in a viewport 300 high, rows 100 to 399 are
    // visible.
    return parentWidget() ? rect() & parentWidget()->rect().translated(-pos()) : rect();
}

// Scrolls as little as it can. Of a rectangle that does not fit, the top is shown unless it fills the view already.
void KTWorkflowView::scrollRectToVisible(const QRect& rect)
{
    const QScrollArea* area = scrollAreaOf(*this);
    const QRect visible = visibleRect();
    if (!area || (rect.top() <= visible.top() && rect.bottom() >= visible.bottom()))
        return;
    // The smallest scroll value that shows the bottom row; bottom() is the last row inside, hence
    // the 1. With rows 100 to 399 visible, a box from 380 to 459 gives 160.
    const int lowest = rect.bottom() + 1 - visible.height();
    // A box from 50 to 89 in the same view gives a lowest value of -210, so the current 100 stands
    // until the top limits it to 50. The top is applied last and therefore wins when the rectangle
    // is too tall to fit.
    area->verticalScrollBar()->setValue(std::min(std::max(visible.top(), lowest), rect.top()));
}

KTWorkflowView::ActionViews KTWorkflowView::_visibleActionViews() const
{
    // Leaves out the outermost rows, so a box that shows just one row at the edge does not count
    // as visible.
    const QRect visible = visibleRect().adjusted(0, 1, 0, -1);
    ActionViews boxes = actionViews();
    boxes.removeIf([&](const KTActionView* box) { return !box->geometry().intersects(visible); });
    return boxes;
}

QWidget* KTWorkflowView::subviewAtPoint(QPoint point) const
{
    // The first match wins, and children() runs from the bottom of the stacking order up. That
    // decides which box answers in the strip where two overlap.
    for (QObject* child : children()) {
        auto* subview = qobject_cast<QWidget*>(child);
        if (subview && !subview->isWindow() && subview->isVisibleTo(this) && subview->geometry().contains(point))
            return subview;
    }
    return nullptr;
}

KTWorkflowView::ActionViews KTWorkflowView::objectsIntersectingRect(const QRect& rect) const
{
    ActionViews boxes = actionViews();
    boxes.removeIf([&](const KTActionView* box) { return !box->geometry().intersects(rect); });
    return boxes;
}

QRect KTWorkflowView::actionViewsFrame() const
{
    QWidget* header = headerView();
    int width = header ? header->width() : 0;
    int height = header ? header->height() : 0;
    for (const KTActionView* box : actionViews()) {
        width = std::max(width, box->width());
        // Adds up heights, not positions, so a gap opened for a drop is not counted. A header of
        // 40 and two boxes of 60 give 40 + 53 + 53 = 146, the same bottom edge as the layout
        // reaches without a gap.
        height += std::max(box->height() - overlap, 0);
    }
    // Each box reaches into what lies above it, but the first has nothing to reach into without a header.
    if (!header && !m_boxes.isEmpty())
        height += overlap;
    return { 0, 0, width, height };
}

void KTWorkflowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_boxes.isEmpty())
        drawPrompt(painter);
    if (m_rubberBand && !m_rubberBand->rect.isEmpty()) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlphaF(0.25);
        painter.setBrush(fill);
        painter.setPen(Qt::gray);
        // An outline drawn with a pen one pixel wide falls one pixel beyond the right and bottom
        // of its rectangle. Taking that off keeps it within the area that setRubberBandRect
        // repaints.
        painter.drawRect(m_rubberBand->rect.adjusted(0, 0, -1, -1));
    }
}

void KTWorkflowView::drawPrompt(QPainter& painter) const
{
    const QString prompt = formatString("  %@  ", KTLocalized("Drag actions or files here to build your workflow."));
    QRectF text(QPointF(), fontMetrics().size(Qt::TextSingleLine, prompt));
    // Centred in the part that is scrolled into view, not in the whole view.
    text.moveCenter(QRectF(visibleRect()).center());
    const bool isDark = palette().color(QPalette::Window).lightnessF() < 0.5;
    const float gray = isDark ? 0.35F : 0.7F;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(gray, gray, gray));
    painter.drawRoundedRect(text.adjusted(-5, -4, 5, 6), 12.5, 12.5);
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignCenter | Qt::TextDontClip, prompt);
    painter.restore();
}

} // namespace kestrune
