#pragma once

#include "Engine/Variables/KTVariable.h"
#include "Platform/Widgets/PopUpButton.h"

namespace kestrune {

class KTAction;
class KTWorkflow;

/// The pop-up in one row of the bindings outline. It offers "None", the workflow's editable variables and a command
/// that makes a storage variable, and follows the row's entry. It does not keep the action alive. Main thread only.
class KTBindingsPopUpButtonCell : public PopUpButton {
    Q_OBJECT

public:
    /// `entry` is one of the action's parameter properties.
    KTBindingsPopUpButtonCell(std::weak_ptr<KTAction> action, const Dictionary& entry, QWidget* parent = nullptr);

    /// In the workflow's order.
    KTVariableList allowedVariables() const;
    void createVariablesSection();
    /// The empty string unbinds.
    void useVariable(const QString& uuid);
    void makeNewVariable();

protected:
    void popUpButtonWillPopUp() override { createVariablesSection(); }

private:
    std::shared_ptr<KTWorkflow> workflow() const;
    QString boundVariableUUID() const;
    void addVariable(const std::shared_ptr<KTVariable>& variable);
    void removeVariableWithUUID(const QString& uuid);

    const std::weak_ptr<KTAction> m_boundAction;
    Dictionary m_entry;
    Subscription m_entryObservation;
    Subscription m_notices;
};

} // namespace kestrune
