#pragma once

#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Platform/System/Image.h"

namespace kestrune {

class KTApplicationDefinition;

/// Stands for one application's version of a generic action (find, filter or get selected items), as its definition
/// declares it. It answers from what the generic-action loader gathers, and loads its action through that loader.
///
/// Made and used on the main thread, as the application's definition is.
class KTAppDefinitionProxyAction : public KTProxyAction {
public:
    KTAppDefinitionProxyAction(
        const QString& genericActionBundleIdentifier, std::shared_ptr<KTApplicationDefinition> applicationDefinition);

    const QString& genericActionBundleIdentifier() const { return m_genericActionBundleIdentifier; }
    const std::shared_ptr<KTApplicationDefinition>& applicationDefinition() const { return m_applicationDefinition; }

    /// Each writes the cache; an empty value removes the entry. The real action gets the version and the
    /// replacements when it is loaded.
    void setBundleVersion(const QString& version);
    void setReplacementActions(const QStringList& identifiers);
    void setDeprecatedNumber(const std::optional<bool>& isDeprecated);
    void _setIsDeprecated(bool isDeprecated) { setDeprecatedNumber(isDeprecated); }

    Image icon() const override { return m_smallIcon; }
    Image largeIcon() const override { return m_largeIcon; }

protected:
    std::shared_ptr<KTAction> loadRealAction(Error* error) const override;

private:
    const QString m_genericActionBundleIdentifier;
    const std::shared_ptr<KTApplicationDefinition> m_applicationDefinition;
    Image m_largeIcon;
    Image m_smallIcon;
};

} // namespace kestrune
