#pragma once

#include "Engine/Actions/Views/KTParameterControl.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QTreeView>

namespace kestrune {

class KTGetItemsAction;

/// Shows the list of a `KTGetItemsAction`, and lets the user add to it, reorder it and remove from it. It takes the
/// commands "addItems" and "removeItems" of the buttons in its form, and enables the outlet "removeButton" while rows
/// are selected.
class KTGetItemsTableView : public QTreeView, public KTParameterControl, public Responder {
public:
    explicit KTGetItemsTableView(QWidget* parent = nullptr);

    void attachToAction(const std::shared_ptr<KTBundleAction>& owner) override;
    std::optional<Command> commandNamed(const QString& name) override;

    /// Shows the action's add panel as a sheet.
    void addItems();
    void removeSelectedItems();
    void startDrag(Qt::DropActions allowed) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpColumns(const KTGetItemsAction& action);
    void connectButtons();
    QList<qsizetype> selectedRows() const;
    Qt::DropAction draggingStatus(const QDropEvent& event) const;
    /// The row before which a drop at the point inserts.
    int gapAt(QPoint point) const;
    void showGap(std::optional<int> row);

    std::weak_ptr<KTGetItemsAction> m_action;
    QList<qsizetype> m_draggedIndexes;
    std::optional<int> m_shownGap;
    Subscription m_placeInChain;
};

} // namespace kestrune
