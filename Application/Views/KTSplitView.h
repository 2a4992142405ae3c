#pragma once

#include "Platform/System/Image.h"

#include <QPointer>
#include <QSplitter>

namespace kestrune {

/// Two panes, of which one can be collapsed and brought back at the size it had. With an autosave name it keeps that
/// size, and whether the pane is collapsed, in the user defaults. Its divider is the style's, a thin grey line, or a
/// thick bar with a grip in its middle.
///
/// Owned by the widget it is placed in. Main thread only.
class KTSplitView : public QSplitter {
    Q_OBJECT

public:
    enum class CollapsiblePane { LeftOrTop = 0, RightOrBottom = 1 };
    enum class DividerStyle { Thick = 1, Thin = 2, PaneSplitter = 3 };

    /// `breadth` is the collapsible pane's until the user gives it another. The other pane takes what room is left.
    KTSplitView(Qt::Orientation orientation, QWidget* first, QWidget* second, CollapsiblePane pane, int breadth,
        const QString& autosaveName = {});

    bool collapsesToRightOrBottom() const { return m_pane == 1; }
    /// The breadth that expanding gives the pane.
    int expandedPosition() const { return m_expandedPosition; }
    /// Takes only what is above zero.
    void setExpandedPosition(int breadth);

    bool isCollapsed() const { return m_isCollapsed; }
    /// While `collapse` is under way: for the pane, and whoever hears of its change, to tell a collapse from a resize.
    /// Collapsing is immediate, so this is false at any other time.
    bool isCollapsing() const { return m_isCollapsing; }
    /// Remembers the pane's breadth first, so that expanding gives it back.
    void collapse();
    void expand();

    /// The far edge of the pane at the index: its right edge, or its bottom one.
    int positionOfDividerAtIndex(int index) const;
    /// Remembers the breadth that this leaves the collapsible pane, unless it leaves none.
    void setPosition(int position, int index);

    DividerStyle dividerStyle() const { return m_dividerStyle; }
    void setDividerStyle(DividerStyle style);
    /// The thick divider is drawn from pictures of ours.
    bool usesCustomDivider() const { return m_dividerStyle == DividerStyle::Thick; }
    int dividerThickness() const;
    /// Transparent but for the thin style.
    QColor dividerColor() const;

    /// Holds the pane at its present breadth while the split view is resized, until it is disengaged. The view must be
    /// one of the two panes.
    void engageBreadthConstraintForSubview(QWidget* view);
    void disengageBreadthConstraint();
    bool hasBreadthConstraint() const { return m_constrainedView != nullptr; }

Q_SIGNALS:
    void collapsedChanged();

protected:
    QSplitterHandle* createHandle() override;
    void showEvent(QShowEvent* event) override;

private:
    class Handle;

    void setCollapsed(bool isCollapsed);
    void placeDivider();
    int extent() const;
    void drawDividerInRect(QPainter& painter, QRect rect) const;
    QString defaultsKey(const char* format) const;

    const int m_pane;
    const QString m_autosaveName;
    int m_expandedPosition;
    bool m_isCollapsed = false;
    bool m_isCollapsing = false;
    DividerStyle m_dividerStyle = DividerStyle::PaneSplitter;
    Image m_splitterBackground;
    Image m_splitterDimple;
    /// The pane held at its breadth, and the limits it had before.
    QPointer<QWidget> m_constrainedView;
    QSize m_unconstrainedMinimum;
    QSize m_unconstrainedMaximum;
};

} // namespace kestrune
