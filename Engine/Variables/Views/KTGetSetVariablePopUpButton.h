#pragma once

#include "Engine/Variables/Views/KTVariablePopUpButton.h"

namespace kestrune {

/// The pop-up of the actions that get and set a variable. It lists all of the workflow's variables, and keeps the
/// chosen one in the ordinary parameter "variableUUID", which needs no binding. Main thread only.
class KTGetSetVariablePopUpButton : public KTVariablePopUpButton {
    Q_OBJECT
    /// Leaves out the variables whose value cannot be set.
    Q_PROPERTY(bool editableVariablesOnly MEMBER m_listsEditableVariablesOnly)

public:
    using KTVariablePopUpButton::KTVariablePopUpButton;

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override;
    QString selectedVariableUUID() const override;
    void selectVariableMenuItemWithUUID(const QString& uuid) { useVariable(uuid); }

protected:
    KTVariableList variablesToAddToMenu() const override;
    bool offersSubmenus() const override { return false; }
    void updateParameterWithValue(const QString& uuid) override;
    bool _allowDrag(const QMimeData& contents) const override;

private:
    bool offers(const KTVariable& variable) const;

    bool m_listsEditableVariablesOnly = false;
    Subscription m_parameterObservation;
};

} // namespace kestrune
