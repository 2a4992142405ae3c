#include "Engine/Workflow/Kinds/KTDictationCommandWorkflowPersonality.h"

#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Workflow/Kinds/KTDictationCommandWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTInstallation.h"
#include "Platform/Desktop/DistributedNotifications.h"

namespace kestrune {
namespace {

using Dictation = KTDictationServicesSoftLinking;

KTDictationCommandWorkflowMetaData* metaDataOf(const KTWorkflow& document)
{
    return KTRequireMetaData<KTDictationCommandWorkflowMetaData>(
        document._workflowMetaData().get(), "Dictation Command workflow received non-Dictation Command metaData!");
}

bool isRegisteredElsewhere(const Dictionary& properties, const QUrl& url)
{
    if (!Dictation::SODictationCommandPropertiesRegistered(properties))
        return false;
    const QUrl registered = Dictation::SODictationGetURLForOpenFileCommandProperties(properties);
    return !registered.isEmpty() && KTStandardizedFileURL(registered) != url;
}

} // namespace

std::shared_ptr<KTWorkflowMetaData> KTDictationCommandWorkflowPersonality::defaultWorkflowMetaData()
{
    return KTDictationCommandWorkflowMetaData::create(sharedFrom(this));
}

std::optional<KTPluginHeader> KTDictationCommandWorkflowPersonality::pluginHeaderViewController() const
{
    return KTPluginHeader { KTPluginHeader::Controller::Plain, "KTDictationCommandWorkflowHeaderView" };
}

Image KTDictationCommandWorkflowPersonality::imageRepresentation() const
{
    return KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed("Vocalle", "png", KTImageSize::Large);
}

bool KTDictationCommandWorkflowPersonality::canSaveDocument(const KTWorkflow& document, Error* error) const
{
    const auto* metaData = metaDataOf(document);
    return (metaData && !metaData->dictationCommandTitle().isEmpty())
        || fail(error, KTError(KTGeneralError, {}, {}, KTLocalized("Choose a title for the Dictation Command.")));
}

bool KTDictationCommandWorkflowPersonality::finishSavingDocument(
    KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error) const
{
    if (operation >= KTSaveOperation::Autosave)
        return true;
    auto* metaData = metaDataOf(document);
    if (!metaData)
        return false;

    DistributedNotifications::post("com.vantrel.speech.SRPrefGlobalCommandsNotification");
    const QUrl location = KTStandardizedFileURL(url);
    Dictionary properties = metaData->commandProperties();
    if (operation != KTSaveOperation::Save)
        properties.remove(Dictation::kSODictationCustomCommandIdentifierKey);
    if (isRegisteredElsewhere(properties, location))
        return fail(error, KTError(KTGeneralError, {}, {}, "The location of this Dictation Command has changed."));

    const auto registered
        = Dictation::SODictationSynchronizeOpenFileCommandProperties(properties, location, true, error);
    if (registered)
        metaData->setCommandProperties(*registered, location);
    return registered.has_value();
}

} // namespace kestrune
