#pragma once

#include "Platform/Objects/Subscription.h"

#include <QTreeWidget>

#include <optional>

namespace kestrune {

class KTVariable;
class KTWorkflow;
class KTWorkflowController;

/// The window's list of its workflow's variables: each is shown as its token, beside the value it holds now.
///
/// A variable is dragged from here into a field, a pop-up, a binding or the workflow. Double click or Return opens it
/// in the variables editor, Delete removes it once the controller has asked, and variables dropped from the library
/// are added. It follows the workflow of its controller, which it does not keep alive. Main thread only.
class KTVariablesViewController : public QTreeWidget {
public:
    enum Column { NameColumn, ValueColumn };

    explicit KTVariablesViewController(std::weak_ptr<KTWorkflowController> controller, QWidget* parent = nullptr);

    std::shared_ptr<KTWorkflow> workflow() const;
    /// Lists the variables of the controller's workflow anew, keeping the selection.
    void reloadData();

    std::shared_ptr<KTVariable> selectedVariable() const;
    void selectVariable(const std::shared_ptr<KTVariable>& variable);
    /// Adding and removing are refused while the workflow runs.
    bool canChangeVariables() const;
    /// Adds a text variable and opens it in the editor.
    void addVariable();
    void removeSelectedVariable();
    /// `mouseClick` is where on the screen the user asked for it, if that was by the mouse.
    void editSelectedVariable(std::optional<QPoint> mouseClick = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::shared_ptr<KTVariable> variableOfItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* itemOfVariable(const QString& uuid) const;
    void showVariable(QTreeWidgetItem& item, const std::shared_ptr<KTVariable>& variable);
    bool takesDrop(const QDropEvent& event) const;

    const std::weak_ptr<KTWorkflowController> m_controller;
    Subscription m_notices;
};

} // namespace kestrune
