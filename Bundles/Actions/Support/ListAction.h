#pragma once

#include "Engine/BuiltinActions/KTGetItemsAction.h"

namespace kestrune {

/// An action whose list of items is one of its parameters, and whose work is written in C++, not as a script.
class ListAction : public KTGetItemsAction {
public:
    explicit ListAction(QString parameterKey) : m_parameterKey(std::move(parameterKey)) { }

    void updateParameters() override;
    void parametersUpdated() override;
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): passes over the script action's answer, as there is no script
    Value _emptyInput() const override { return KTBundleAction::_emptyInput(); }
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): likewise
    std::optional<AttributedText> richTextOutput() const override { return KTBundleAction::richTextOutput(); }

protected:
    std::unique_ptr<KTActionSettingsView> createView() override;

private:
    /// Not those of a run, in which variables have been replaced.
    Dictionary storedParameters() const { return definition().ensureDictionary(KTActionKey::Parameters); }

    const QString m_parameterKey;
    /// Until the list has been filled it is not to be stored.
    bool m_hasLoadedItems = false;
    Subscription m_observation;
};

} // namespace kestrune
