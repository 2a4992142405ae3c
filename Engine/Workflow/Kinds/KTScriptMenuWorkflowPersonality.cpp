#include "Engine/Workflow/Kinds/KTScriptMenuWorkflowPersonality.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Desktop/MenuExtras.h"
#include "Platform/System/Locations.h"

namespace kestrune {

bool KTScriptMenuWorkflowPersonality::finishSavingDocument(
    KTWorkflow&, KTSaveOperation operation, const QUrl&, Error* error) const
{
    if (operation != KTSaveOperation::SaveAs)
        return true;

    const auto isInstalled = MenuExtras::isInstalled("com.vantrel.scriptmenu");
    if (!isInstalled)
        return fail(error, KTError(KTGeneralError, KTLocalized("Unable to detect Script Menu menu extra")));
    if (*isInstalled)
        return true;

    const QString path = Locations::resolve("/System/Library/CoreServices/Menu Extras/Script Menu.menu");
    const auto menu = Bundle::atPath(path);
    if (!menu)
        return fail(error, KTError(KTGeneralError, KTLocalized("Could not find Script Menu at %@", path)));

    Error failure;
    return MenuExtras::install(*menu, &failure)
        || fail(
            error, KTError(KTGeneralError, KTLocalized("Unable to install the Script Menu"), failure.description()));
}

} // namespace kestrune
