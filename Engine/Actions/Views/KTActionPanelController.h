#pragma once

#include "Engine/Variables/Views/KTVariableEditing.h"
#include "Platform/Objects/Dictionary.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace kestrune {

class KTBundleAction;
class KTVariablesEditorController;

/// Asks the user for the settings of an action that is about to run, and waits. From any thread. True when the user
/// chose to continue; the action then has its run-time parameters. Stopping the action takes the panel away.
bool KTRunActionPanel(const std::shared_ptr<KTBundleAction>& action);

/// The show-when-run panel, for one showing. It shows the view of a copy of the action, in which variables are
/// replaced by their values. Its controls edit variables in a sheet on the panel. Main thread only.
class KTActionPanelController : public QDialog, public KTVariableEditing {
public:
    /// Null when the action has no view to show.
    static std::unique_ptr<KTActionPanelController> create(const std::shared_ptr<KTBundleAction>& action);
    ~KTActionPanelController() override;

    const std::shared_ptr<KTBundleAction>& action() const { return m_action; }
    const std::shared_ptr<KTBundleAction>& panelAction() const { return m_panelAction; }

    /// "Continue": hands what the panel shows to the running action for its run. What the user changed stays the
    /// action's setting; the rest keeps its own, with its variables.
    void accept() override;

    /// Shows the variables editor as a sheet on the panel. Done commits the edit and Cancel drops it; either ends the
    /// sheet. Does nothing while an edit is shown.
    void editVariable(
        const std::shared_ptr<KTVariable>& variable, QWidget* control, std::optional<QPoint> mouseClick) override;
    /// Made on first use.
    KTVariablesEditorController& variablesEditorController();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    KTActionPanelController(std::shared_ptr<KTBundleAction> action, std::shared_ptr<KTBundleAction> panelAction);

    const std::shared_ptr<KTBundleAction> m_action;
    const std::shared_ptr<KTBundleAction> m_panelAction;
    std::unique_ptr<KTVariablesEditorController> m_variablesEditorController;
    QPointer<QDialog> m_variablesEditorSheet;
    /// The panel action's parameters as the panel first showed them.
    Dictionary m_shownParameters;
};

} // namespace kestrune
