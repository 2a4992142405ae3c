/*
 * Stores one switch for all folder actions and, by folder path, the workflows attached to each
 * folder. Every edit takes the same way: it changes the dictionary within the preferences file's
 * lock, and the notification goes out only after the write has succeeded. Paths are cleaned before
 * they are stored or compared, so that "/a/b/" and "/a//b" meet in one entry.
 */
#include "Platform/Desktop/FolderActions.h"

#include "Platform/Desktop/DistributedNotifications.h"
#include "Platform/Desktop/PreferencesFile.h"

#include <QDir>

namespace kestrune::FolderActions {
namespace {

constexpr char Domain[] = "com.vantrel.FolderActions";
constexpr char EnabledKey[] = "Enabled";
constexpr char FoldersKey[] = "Folders";

bool change(const std::function<void(Dictionary&)>& edit, Error* error)
{
    if (!PreferencesFile(Domain).change(edit, error))
        return false;
    DistributedNotifications::post(ChangedNotification);
    return true;
}

bool changeWorkflows(const QString& folder, const std::function<void(QStringList&)>& edit, Error* error)
{
    const QString key = QDir::cleanPath(folder);
    const auto editFolder = [&](Dictionary& preferences) {
        Dictionary folders = preferences.ensureDictionary(FoldersKey);
        QStringList workflows = folders[key].toStringList();
        edit(workflows);
        folders.set(key, workflows.isEmpty() ? Value() : Array(workflows));
    };
    return change(editFolder, error);
}

} // namespace

std::optional<Attachments> activeAttachments(Error* error)
{
    const auto preferences = PreferencesFile(Domain).read(error);
    if (!preferences)
        return std::nullopt;

    Attachments attachments;
    if ((*preferences)[EnabledKey].toBool()) {
        for (const auto& [folder, workflows] : (*preferences)[FoldersKey].toDictionary())
            attachments.insert(folder, workflows.toStringList());
    }
    return attachments;
}

bool setEnabled(bool isEnabled, Error* error)
{
    // Only the switch changes. The attachments stay in the file while it is off.
    return change([&](Dictionary& preferences) { preferences.set(EnabledKey, isEnabled); }, error);
}

bool attach(const QString& workflow, const QString& folder, Error* error)
{
    // Detaching has no such check, so a workflow can still be detached from a folder that has
    // since been deleted.
    if (!QFileInfo(folder).isDir())
        return fail(error, Error::fromErrno(ENOTDIR, "Nothing can be attached to " + folder + "."));
    const auto add = [path = QDir::cleanPath(workflow)](QStringList& workflows) {
        if (!workflows.contains(path))
            workflows.append(path);
    };
    return changeWorkflows(folder, add, error);
}

bool detach(const QString& workflow, const QString& folder, Error* error)
{
    // When there is nothing to remove, the file is still written and the notification posted.
    return changeWorkflows(
        folder, [&](QStringList& workflows) { workflows.removeAll(QDir::cleanPath(workflow)); }, error);
}

} // namespace kestrune::FolderActions
