/*
 * Loads a generic action and then has it name itself, and picks its icon from the first
 * unlocalised application.
 */
#include "Engine/BuiltinActions/KTGenericAction.h"

#include "Engine/Actions/Loading/KTDefinedAction.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

KT_REGISTER_ACTION(KTGenericAction, KTVantrelScriptAction)

void KTGenericAction::initWithDefinition(const Dictionary& definition, bool fromArchive)
{
    KTVantrelScriptAction::initWithDefinition(definition, fromArchive);
    // A cross-cast, since only some subclasses, such as KTFindItemsAction, also derive from
    // KTDefinedAction. It follows the base call so that the name can draw on loaded parameters.
    if (auto* defined = dynamic_cast<KTDefinedAction*>(this))
        defined->updateName();
}

QString KTGenericAction::iconPath() const
{
    // `value(0)` gives an empty string for an empty list, which skips the registry lookup.
    const QString application = unlocalizedApplications().value(0);
    if (QString path
        = application.isEmpty() ? QString() : KTApplicationRegistry::imagePathKeyForApplicationWithName(application);
        !path.isEmpty())
        return path;
    const auto library = _KTKestruneFrameworkBundle();
    return library ? library->pathForImageResource("ActionLarge") : QString();
}

} // namespace kestrune
