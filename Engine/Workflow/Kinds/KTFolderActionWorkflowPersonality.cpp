#include "Engine/Workflow/Kinds/KTFolderActionWorkflowPersonality.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/Kinds/KTFolderActionWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTInstallation.h"
#include "Platform/Desktop/FolderActions.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

namespace kestrune {
namespace {

KTFolderActionWorkflowMetaData* metaDataOf(const KTWorkflow& document)
{
    return KTRequireMetaData<KTFolderActionWorkflowMetaData>(
        document._workflowMetaData().get(), "Folder Action workflow received non-Folder action metaData!");
}

/// Empty for no path.
QString absolutePath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(Files::expandTilde(path)).absoluteFilePath());
}

} // namespace

std::shared_ptr<KTWorkflowMetaData> KTFolderActionWorkflowPersonality::defaultWorkflowMetaData()
{
    return std::make_shared<KTFolderActionWorkflowMetaData>(sharedFrom(this));
}

std::optional<KTPluginHeader> KTFolderActionWorkflowPersonality::pluginHeaderViewController() const
{
    return KTPluginHeader { KTPluginHeader::Controller::Plain, "KTFolderActionWorkflowHeaderView" };
}

std::optional<Dictionary> KTFolderActionWorkflowPersonality::infoPlistForWorkflowMetaData(
    const KTWorkflowMetaData&, Error*) const
{
    return Dictionary { { "KTFolderAction", "KTAddingFolderItems" } };
}

bool KTFolderActionWorkflowPersonality::canSaveDocument(const KTWorkflow& document, Error* error) const
{
    const auto* metaData = metaDataOf(document);
    return (metaData && !metaData->folderActionFolderPath().isEmpty())
        || fail(error, KTError(KTGeneralError, {}, {}, KTLocalized("Choose a folder for the folder action.")));
}

bool KTFolderActionWorkflowPersonality::finishSavingDocument(
    KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error) const
{
    const QString workflow = KTStandardizedFileURL(url).toLocalFile();
    const QString ownFolder = KTStandardizedFileURL(parentDirectoryURLCreatingIfNecessary(false)).toLocalFile();
    if (operation != KTSaveOperation::SaveAs || Files::parent(workflow) != ownFolder)
        return true;
    auto* metaData = metaDataOf(document);
    if (!metaData)
        return false;

    const QString folder = absolutePath(metaData->folderActionFolderPath());
    const QString previous = absolutePath(metaData->savedFolderActionFolderPath());
    if (!folder.isEmpty()) {
        if (!previous.isEmpty() && previous != folder && !FolderActions::detach(workflow, previous))
            Log::message(
                "Failed to remove folder action for %@.  Script is %@", Files::lastComponent(previous), workflow);
        metaData->setSavedFolderActionFolderPath(folder);
    }

    Error failure;
    if (FolderActions::attach(workflow, folder, &failure) && FolderActions::setEnabled(true, &failure))
        return true;
    const QString description = KTLocalized(
        "Failed to attach workflow to \\U201C%@\\U201D as a folder action.", Files::lastComponent(folder));
    return fail(error, KTError(KTGeneralError, description, failure.description()));
}

QString KTFolderActionWorkflowPersonality::infoStringForCompleteInstallationWithMetaData(
    const KTWorkflowMetaData& metaData) const
{
    const auto* own = KTRequireMetaData<const KTFolderActionWorkflowMetaData>(
        &metaData, "Folder Action workflow personality got non-Folder action metaData!");
    if (!own)
        return {};
    return KTLocalized("The folder action is installed and attached to \\U201C%@.\\U201D",
        Files::expandTilde(own->folderActionFolderPath()));
}

} // namespace kestrune
