/*
 * Shows two panes, one of which can shrink to nothing and come back at a remembered breadth. Two
 * fields drive this, the collapsed flag and that breadth: a drag, a collapse, an expansion and a
 * set position all change them through the same two setters, which also write the user defaults
 * when there is an autosave name. Collapsing, expanding and showing the view then turn the fields
 * into pane sizes in one place. The handle between the panes asks the split view for its style and
 * lets it draw the thin and thick ones.
 */
#include "Application/Views/KTSplitView.h"

#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>

namespace kestrune {
namespace {

constexpr char PositionKeyFormat[] = "NSSplitView %@ Expanded Position";
constexpr char CollapsedKeyFormat[] = "NSSplitView %@ Collapsed";

Image splitterImage(const char* name)
{
    return KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed(name, "tiff", KTImageSize::Natural);
}

} // namespace

class KTSplitView::Handle : public QSplitterHandle {
public:
    Handle(Qt::Orientation orientation, KTSplitView& splitView) : QSplitterHandle(orientation, &splitView) { }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const auto& splitView = static_cast<const KTSplitView&>(*splitter());
        if (splitView.dividerStyle() == DividerStyle::PaneSplitter)
            return QSplitterHandle::paintEvent(event);
        QPainter painter(this);
        splitView.drawDividerInRect(painter, rect());
    }
};

KTSplitView::KTSplitView(Qt::Orientation orientation, QWidget* first, QWidget* second, CollapsiblePane pane,
    int breadth, const QString& autosaveName)
    : QSplitter(orientation)
    , m_pane(int(pane))
    , m_autosaveName(autosaveName)
    , m_expandedPosition(breadth)
{
    // QSplitter makes a handle for an added widget through createHandle. In this constructor's
    // body that call already reaches the override here, so the handles are of the class above.
    addWidget(first);
    addWidget(second);
    // With the collapsible pane at index 1, the other is 1 - 1 = 0. That one can't be dragged
    // shut, and its stretch factor gives it the room that a resize adds or takes.
    setCollapsible(1 - m_pane, false);
    setStretchFactor(1 - m_pane, 1);

    if (!autosaveName.isEmpty()) {
        const auto& defaults = UserDefaults::standard();
        // A missing value reads as 0 and leaves the constructor's breadth in place. The limit is
        // applied while the number is still a double, since converting one too large for an int is
        // undefined.
        if (const double saved = defaults.value(defaultsKey(PositionKeyFormat)).toReal(); saved >= 1)
            m_expandedPosition = int(std::min<double>(saved, QWIDGETSIZE_MAX));
        // Set directly, so that restoring the state neither emits the signal nor writes the value
        // back.
        m_isCollapsed = defaults.value(defaultsKey(CollapsedKeyFormat)).toBool();
    }
    // A pane dragged shut measures 0, which setExpandedPosition ignores, so the last breadth above
    // zero is still there to expand to.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        setExpandedPosition(sizes().at(m_pane));
        setCollapsed(sizes().at(m_pane) == 0);
    });
}

QSplitterHandle* KTSplitView::createHandle()
{
    return new Handle(orientation(), *this);
}

QString KTSplitView::defaultsKey(const char* format) const
{
    return formatString(format, m_autosaveName);
}

void KTSplitView::setExpandedPosition(int breadth)
{
    if (breadth <= 0)
        return;
    m_expandedPosition = breadth;
    if (!m_autosaveName.isEmpty())
        UserDefaults::standard().set(defaultsKey(PositionKeyFormat), breadth);
}

// Collapsing and expanding

// A pane that has been laid out, at a size the user never dragged it to, comes back at that size.
void KTSplitView::collapse()
{
    // Stays true until the function returns, so it covers both the collapsedChanged signal and the
    // resizing below.
    const QScopedValueRollback collapsing(m_isCollapsing, true);
    // A collapsed pane measures 0 and a hidden one may not have been laid out, so in both cases
    // the remembered breadth stands.
    if (!m_isCollapsed && isVisible())
        setExpandedPosition(sizes().at(m_pane));
    setCollapsed(true);
    placeDivider();
}

void KTSplitView::expand()
{
    // The flag comes first because placeDivider reads it. Listeners to collapsedChanged therefore
    // run while the panes still have their old sizes.
    setCollapsed(false);
    placeDivider();
}

void KTSplitView::setCollapsed(bool isCollapsed)
{
    // A drag reports many moves. Only a real change of state gets past here to be saved and
    // announced.
    if (std::exchange(m_isCollapsed, isCollapsed) == isCollapsed)
        return;
    if (!m_autosaveName.isEmpty())
        UserDefaults::standard().set(defaultsKey(CollapsedKeyFormat), isCollapsed);
    Q_EMIT collapsedChanged();
}

void KTSplitView::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    placeDivider();
}

int KTSplitView::extent() const
{
    return orientation() == Qt::Horizontal ? width() : height();
}

void KTSplitView::placeDivider()
{
    // With an extent of 500, a handle of 10 and a breadth of 200, the panes get 200 and 290;
    // collapsed, they get 0 and 490. A remembered breadth of 600 would leave -110 for the other
    // pane, which is raised to 1.
    const int room = extent() - handleWidth();
    QList<int> breadths(2);
    breadths[m_pane] = m_isCollapsed ? 0 : m_expandedPosition;
    breadths[1 - m_pane] = std::max(room - breadths[m_pane], 1);
    setSizes(breadths);
}

// The divider

int KTSplitView::positionOfDividerAtIndex(int index) const
{
    const QWidget* pane = widget(index);
    if (!pane)
        return 0;
    // QRect's right and bottom are the last point inside: a pane at 0 with a width of 200 has its
    // right at 199 and its edge at 200.
    return orientation() == Qt::Horizontal ? pane->geometry().right() + 1 : pane->geometry().bottom() + 1;
}

void KTSplitView::setPosition(int position, int index)
{
    // The position counts from the left or top. For a pane on the far side, an extent of 500, a
    // handle of 10 and a position of 300 leave 500 - 10 - 300 = 190.
    setExpandedPosition(collapsesToRightOrBottom() ? extent() - handleWidth() - position : position);
    // QSplitter's handle 0 lies before the first widget and is hidden, so the divider after pane 0
    // is handle 1.
    moveSplitter(position, index + 1);
    setCollapsed(sizes().at(m_pane) == 0);
}

void KTSplitView::setDividerStyle(DividerStyle style)
{
    // The pictures are fetched when the thick style is first chosen, and before the handle width
    // is set, because that width is the bar's height.
    if (style == DividerStyle::Thick && m_splitterBackground.isNull()) {
        m_splitterDimple = splitterImage("splitterDimple");
        m_splitterBackground = splitterImage("splitterBar");
    }
    m_dividerStyle = style;
    setHandleWidth(dividerThickness());
    // Two styles can have the same thickness, in which case setting the width alone need not
    // repaint the handles.
    for (int index = 0; index < count(); ++index)
        handle(index)->update();
}

int KTSplitView::dividerThickness() const
{
    switch (m_dividerStyle) {
    case DividerStyle::Thick:
        return std::max(displaySize(m_splitterBackground).height(), 1);
    case DividerStyle::Thin:
        return 1;
    case DividerStyle::PaneSplitter:
        break;
    }
    return style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this);
}

QColor KTSplitView::dividerColor() const
{
    return m_dividerStyle == DividerStyle::Thin ? QColor::fromRgbF(0.6f, 0.6f, 0.6f) : QColor(Qt::transparent);
}

// The bar spans the divider at its own thickness; the grip sits in its middle, on a whole point. Side by side panes
// have the bar stood on its end.
void KTSplitView::drawDividerInRect(QPainter& painter, QRect rect) const
{
    if (!usesCustomDivider())
        return painter.fillRect(rect, dividerColor());
    if (orientation() == Qt::Horizontal) {
        // Moves the origin to the top right corner and turns the axes clockwise, so that x runs
        // down and y runs left. A handle 10 wide and 300 high is then drawn as a rectangle 300
        // wide and 10 high. The added point is there because QRect's right is one short of the
        // edge.
        painter.translate(rect.topRight() + QPoint(1, 0));
        painter.rotate(90);
        rect = QRect(0, 0, rect.height(), rect.width());
    }

    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize barSize = displaySize(m_splitterBackground);
    painter.drawPixmap(
        QRect(rect.topLeft(), QSize(rect.width(), barSize.height())), pixmapFor(m_splitterBackground, barSize, ratio));
    const QSize dimpleSize = displaySize(m_splitterDimple);
    // Rounds to the nearest whole point: a width of 301 and a grip of 10 give 145.5, which becomes
    // 146.
    const int x = rect.x() + int(std::floor((rect.width() - dimpleSize.width()) * 0.5 + 0.5));
    painter.drawPixmap(QPoint(x, rect.y()), pixmapFor(m_splitterDimple, dimpleSize, ratio));
}

// The breadth constraint

void KTSplitView::engageBreadthConstraintForSubview(QWidget* view)
{
    // A second call while a pane is held changes nothing; otherwise the fixed size could be saved
    // as the pane's own limits. The pointer clears itself if the pane is destroyed, after which
    // another can be held.
    if (m_constrainedView)
        return;
    if (!view || indexOf(view) < 0)
        return assertionFailure("attempting to constrain subview that isn't a child view.");

    m_constrainedView = view;
    m_unconstrainedMinimum = view->minimumSize();
    m_unconstrainedMaximum = view->maximumSize();
    if (orientation() == Qt::Horizontal)
        view->setFixedWidth(view->width());
    else
        view->setFixedHeight(view->height());
}

void KTSplitView::disengageBreadthConstraint()
{
    if (!m_constrainedView)
        return;
    m_constrainedView->setMinimumSize(m_unconstrainedMinimum);
    m_constrainedView->setMaximumSize(m_unconstrainedMaximum);
    m_constrainedView = nullptr;
}

} // namespace kestrune
