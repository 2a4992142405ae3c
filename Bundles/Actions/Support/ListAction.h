#pragma once

#include "Engine/BuiltinActions/KTGetItemsAction.h"

namespace kestrune {

/// An action whose list of items is one of its parameters, and whose work is written in C++, not as a script.
class ListAction : public KTGetItemsAction {
public:
    explicit ListAction(QString parameterKey) : m_parameterKey(std::move(parameterKey)) { }

    void updateParameters() override;
    void parametersUpdated() override;
    Value _emptyInput() const override { return KTBundleAction::_emptyInput(); }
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
