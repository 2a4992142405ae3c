/*
 * Lets an application's version of a generic action be listed without loading its bundle. The
 * constructor fills the proxy's cache and icons from the generic-action loader, and the setters
 * adjust that cache afterwards. When the real action is needed, the loader specialises the generic
 * bundle, and the version and replacements in the cache are copied onto the result.
 */
#include "Engine/Actions/Loading/KTAppDefinitionProxyAction.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"

namespace kestrune {

// The base class is initialised first, so the definition is dereferenced there before it is moved
// into the member. It must not be null, and the body has to use the member, as the parameter is
// empty by then.
KTAppDefinitionProxyAction::KTAppDefinitionProxyAction(
    const QString& genericActionBundleIdentifier, std::shared_ptr<KTApplicationDefinition> applicationDefinition)
    : KTProxyAction(KTGenericActionLoader::sharedGenericActionLoader()
                        .cachingDictionaryForDefinedActionWithGenericActionBundleIdentifier(
                            genericActionBundleIdentifier, *applicationDefinition)
                        .value_or(Dictionary()))
    , m_genericActionBundleIdentifier(genericActionBundleIdentifier)
    , m_applicationDefinition(std::move(applicationDefinition))
{
    auto& loader = KTGenericActionLoader::sharedGenericActionLoader();
    m_smallIcon = loader.actionIconForDefinition(*m_applicationDefinition, false);
    m_largeIcon = loader.actionIconForDefinition(*m_applicationDefinition, true);
}

void KTAppDefinitionProxyAction::setBundleVersion(const QString& version)
{
    cacheDictionary().set(KTActionKey::BundleVersion, version.isEmpty() ? Value() : Value(version));
}

void KTAppDefinitionProxyAction::setReplacementActions(const QStringList& identifiers)
{
    cacheDictionary().set(KTActionKey::ReplacementActions, identifiers.isEmpty() ? Value() : Value(Array(identifiers)));
}

void KTAppDefinitionProxyAction::setDeprecatedNumber(const std::optional<bool>& isDeprecated)
{
    // Three states: no value removes the entry, while false is stored as an explicit answer.
    cacheDictionary().set(KTActionKey::Deprecated, isDeprecated ? Value(*isDeprecated) : Value());
}

std::shared_ptr<KTAction> KTAppDefinitionProxyAction::loadRealAction(Error*) const
{
    auto& loader = KTGenericActionLoader::sharedGenericActionLoader();
    const auto bundle = KTGenericActionLoader::genericActionBundleForIdentifier(m_genericActionBundleIdentifier);
    // An unknown identifier can give a null bundle, which the loader answers with a null action.
    auto action = loader.definedActionWithGenericActionBundle(bundle, m_applicationDefinition);
    if (!action)
        return nullptr;
    // Copied last, so a version set on the proxy after its construction wins over the one the
    // loader gave the action.
    if (const QString version = bundleVersion(); !version.isEmpty())
        action->definition().set(KTActionKey::BundleVersion, version);
    if (const QStringList replacements = replacementActions(); !replacements.isEmpty())
        action->definition().set(KTActionKey::ReplacementActions, Array(replacements));
    return action;
}

} // namespace kestrune
