#pragma once

#include <QSplitter>

namespace kestrune {

/// Two panes, of which one can be collapsed and brought back at the size it had. With an autosave name it keeps that
/// size, and whether the pane is collapsed, in the user defaults.
class KTSplitView : public QSplitter {
    Q_OBJECT

public:
    enum class CollapsiblePane { LeftOrTop = 0, RightOrBottom = 1 };

    /// `breadth` is the collapsible pane's until the user gives it another. The other pane takes what room is left.
    KTSplitView(Qt::Orientation orientation, QWidget* first, QWidget* second, CollapsiblePane pane, int breadth,
        const QString& autosaveName = {});

    bool collapsesToRightOrBottom() const { return m_pane == 1; }
    /// The breadth that expanding gives the pane.
    int expandedPosition() const { return m_expandedPosition; }
    /// Takes only what is above zero.
    void setExpandedPosition(int breadth);

    bool isCollapsed() const { return m_isCollapsed; }
    void collapse();
    void expand();

Q_SIGNALS:
    void collapsedChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setCollapsed(bool isCollapsed);
    void placeDivider();
    QString defaultsKey(const char* format) const;

    const int m_pane;
    const QString m_autosaveName;
    int m_expandedPosition;
    bool m_isCollapsed = false;
};

} // namespace kestrune
