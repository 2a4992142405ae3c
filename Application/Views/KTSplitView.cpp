#include "Application/Views/KTSplitView.h"

#include "Platform/Objects/Format.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {
namespace {

constexpr char PositionKeyFormat[] = "NSSplitView %@ Expanded Position";
constexpr char CollapsedKeyFormat[] = "NSSplitView %@ Collapsed";

} // namespace

KTSplitView::KTSplitView(Qt::Orientation orientation, QWidget* first, QWidget* second, CollapsiblePane pane,
    int breadth, const QString& autosaveName)
    : QSplitter(orientation)
    , m_pane(int(pane))
    , m_autosaveName(autosaveName)
    , m_expandedPosition(breadth)
{
    addWidget(first);
    addWidget(second);
    setCollapsible(1 - m_pane, false);
    setStretchFactor(1 - m_pane, 1);

    if (!autosaveName.isEmpty()) {
        const auto& defaults = UserDefaults::standard();
        if (const double saved = defaults.value(defaultsKey(PositionKeyFormat)).toReal(); saved >= 1)
            m_expandedPosition = int(std::min<double>(saved, QWIDGETSIZE_MAX));
        m_isCollapsed = defaults.value(defaultsKey(CollapsedKeyFormat)).toBool();
    }
    connect(this, &QSplitter::splitterMoved, this, [this] {
        setExpandedPosition(sizes().at(m_pane));
        setCollapsed(sizes().at(m_pane) == 0);
    });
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

void KTSplitView::collapse()
{
    setCollapsed(true);
    placeDivider();
}

void KTSplitView::expand()
{
    setCollapsed(false);
    placeDivider();
}

void KTSplitView::setCollapsed(bool isCollapsed)
{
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

void KTSplitView::placeDivider()
{
    const int room = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
    QList<int> breadths(2);
    breadths[m_pane] = m_isCollapsed ? 0 : m_expandedPosition;
    breadths[1 - m_pane] = std::max(room - breadths[m_pane], 1);
    setSizes(breadths);
}

} // namespace kestrune
