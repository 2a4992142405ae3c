/*
 * Keeps the application that a scripted find action searches and forms the action's name from it.
 * The definition comes from the bundle's "definition.plist" during initialisation or, failing
 * that, from a registry lookup of the "fromApplication" parameter once the settings view is
 * created. The accessors share one mutex, and the other methods go through them rather than touch
 * the member.
 */
#include "Engine/BuiltinActions/KTNewFindItemsAction.h"

#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

KT_REGISTER_ACTION(KTNewFindItemsAction, KTVantrelScriptAction)

void KTNewFindItemsAction::initWithDefinition(const Dictionary& definition, bool fromArchive)
{
    KTVantrelScriptAction::initWithDefinition(definition, fromArchive);
    const auto own = bundle();
    if (const QString path = own ? own->pathForResource("definition", "plist") : QString(); !path.isEmpty())
        setApplicationDefinition(KTApplicationDefinition::createWithDefinitionURL(QUrl::fromLocalFile(path)));
}

std::shared_ptr<KTApplicationDefinition> KTNewFindItemsAction::applicationDefinition() const
{
    // The pointer is copied under the lock, so a caller's definition stays alive when another
    // thread sets a new one.
    const std::lock_guard lock(m_definitionMutex);
    return m_applicationDefinition;
}

void KTNewFindItemsAction::setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition)
{
    const std::lock_guard lock(m_definitionMutex);
    m_applicationDefinition = std::move(definition);
}

std::unique_ptr<KTActionSettingsView> KTNewFindItemsAction::createView()
{
    auto view = KTVantrelScriptAction::createView();
    // Without a view the name is not looked up, and a definition from the bundle is never replaced
    // here.
    if (view)
        awakeFromNib();
    return view;
}

void KTNewFindItemsAction::awakeFromNib()
{
    if (const QString name = parameters()["fromApplication"].toString(); !applicationDefinition() && !name.isEmpty())
        setApplicationDefinition(KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName(name));
}

void KTNewFindItemsAction::updateNameForApplication(const QString& application, const QString& findingName)
{
    // updateName passes no finding name and so ends here, with "Find %@ Items".
    if (findingName.isEmpty() || application.isEmpty())
        return setName(KTLocalized("Find %@ Items", application));
    const auto definition = applicationDefinition();
    const auto own = definition ? definition->bundle() : nullptr;
    setName(KTLocalized("Find %@ in %@", own ? own->localizedString(findingName) : findingName, application));
}

void KTNewFindItemsAction::updateName()
{
    const auto definition = applicationDefinition();
    updateNameForApplication(
        definition ? definition->localizedApplicationName() : parameters()["fromApplication"].toString(), {});
}

} // namespace kestrune
