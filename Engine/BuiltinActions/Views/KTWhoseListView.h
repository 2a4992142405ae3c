#pragma once

#include "Engine/Actions/Views/KTParameterControl.h"
#include "Platform/Objects/Subscription.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

namespace kestrune {

class KTFindItemsAction;
class KTWhoseItemView;
class KTWhoseViewItem;

/// Stacks rows one above the other, the first at the top, and is exactly as tall as they are. Each row is preceded
/// by the heading height and 2 points, and all but the first by the gutter too; it is inset by the left margin and 2
/// points, and followed by 2 points. A row that is collapsed keeps its place but takes no room and is not shown.
///
/// In the form of a find or filter action it shows the action's rows of criteria, a `KTWhoseItemView` for each, with
/// no heading, margin or gutter. Main thread only.
class KTWhoseListView : public QWidget, public KTParameterControl {
public:
    explicit KTWhoseListView(QWidget* parent = nullptr);
    ~KTWhoseListView() override;

    double headingHeight() const { return m_headingHeight; }
    void setHeadingHeight(double height);
    double subviewLeftMargin() const { return m_subviewLeftMargin; }
    void setSubviewLeftMargin(double margin);
    double gutterThickness() const { return m_gutterThickness; }
    void setGutterThickness(double thickness);

    qsizetype numberOfSubviews() const { return m_rows.size(); }
    QWidget* subviewAtIndex(qsizetype index) const { return m_rows.value(index); }
    /// -1 for a widget that is not a row.
    qsizetype indexOfSubview(const QWidget* row) const;
    /// Before the row at the index, so that it takes that index; after all of them for the number of rows.
    void insertSubview(QWidget* row, qsizetype index);
    void addSubview(QWidget* row);
    void removeSubviewAtIndex(qsizetype index);

    bool isSubviewExpanded(const QWidget* row) const { return m_expandedSubviews.contains(row); }
    void expandSubview(QWidget* row);
    /// Takes the keyboard from a widget in the row first, and does nothing if it cannot.
    void collapseSubview(QWidget* row);

    /// Layout waits until it is enabled as often as it was disabled.
    void disableSubviewLayout();
    void reenableSubviewLayout();
    void layoutSubviews() { _layoutSubviewsFromIndex(0); }

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override;
    /// The row that shows the action's row, or null.
    KTWhoseItemView* viewForItem(const KTWhoseViewItem& item) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _layoutSubviewsFromIndex(qsizetype from, qsizetype to, const QWidget* ignoring);
    void _layoutSubviewsFromIndex(qsizetype from) { _layoutSubviewsFromIndex(from, m_rows.size() - 1, nullptr); }
    void _layoutSubviewsIfNeeded();
    void willRemoveSubview(QWidget* row);
    void subviewFrameChanged(QWidget* row);
    void showRowsOfAction();
    /// Gives the pop-ups of the properties, and those of the qualifiers, of every row the width of the widest.
    void alignColumns();

    QList<QPointer<QWidget>> m_rows;
    QSet<const QWidget*> m_expandedSubviews;
    double m_headingHeight = 20.0;
    double m_subviewLeftMargin = 16.0;
    double m_gutterThickness = 12.0;
    bool m_ignoreSubviewFrameChanges = false;
    bool m_isDeallocating = false;
    bool m_ignoreSubviewAdditionAndRemoval = false;
    unsigned m_layoutSuspensionCount = 0;
    std::optional<qsizetype> m_pendingLayoutStart;
    int m_contentHeight = 0;

    std::weak_ptr<KTFindItemsAction> m_action;
    Subscription m_rowsObservation;
};

} // namespace kestrune
