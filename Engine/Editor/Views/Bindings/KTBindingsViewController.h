#pragma once

#include <QTreeWidget>

#include <memory>

namespace kestrune {

class KTAction;
class KTBindingsPopUpButtonCell;

/// The outline in which the user binds an action's input, result and parameters to variables, which receive those
/// values when the action has run. A variable is picked from a row's pop-up or dropped on the row.
///
/// A host puts it into its window and gives it the selected action, which it does not keep alive. Main thread only.
class KTBindingsViewController : public QTreeWidget {
    Q_OBJECT

public:
    enum Column { NameColumn, VariableNameColumn };

    explicit KTBindingsViewController(QWidget* parent = nullptr);

    std::shared_ptr<KTAction> action() const { return m_action.lock(); }
    /// Null empties the outline.
    void setAction(const std::shared_ptr<KTAction>& action);

    /// Null for a group's row.
    KTBindingsPopUpButtonCell* cellForItem(QTreeWidgetItem* item) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// The cell in a holder that keeps the layout's spacing above and below it.
    QWidget* spaced(KTBindingsPopUpButtonCell* cell) const;
    /// Answers the event, and gives the row that would take the drop, or null.
    QTreeWidgetItem* validateDrop(QDropEvent& event) const;

    std::weak_ptr<KTAction> m_action;
};

} // namespace kestrune
