#pragma once

#include "Engine/Actions/Loading/KTDefinedAction.h"
#include "Engine/Actions/Script/KTVantrelScriptAction.h"

#include <mutex>

namespace kestrune {

/// A find action whose criteria and script are its bundle's own, as in any script action. The library gives it only
/// its application and its name, which it forms as `KTFindItemsAction` does.
class KTNewFindItemsAction : public KTVantrelScriptAction, public KTDefinedAction {
public:
    /// Takes the application from a "definition.plist" in the action's own bundle, if it has one.
    void initWithDefinition(const Dictionary& definition, bool fromArchive) override;

    std::shared_ptr<KTApplicationDefinition> applicationDefinition() const;
    void setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition) override;

    /// Finds the application that "fromApplication" names, if it has none.
    void awakeFromNib();
    void updateNameForApplication(const QString& application, const QString& findingName);
    void updateName() override;

protected:
    std::unique_ptr<KTActionSettingsView> createView() override;

private:
    mutable std::mutex m_definitionMutex;
    std::shared_ptr<KTApplicationDefinition> m_applicationDefinition;
};

} // namespace kestrune
