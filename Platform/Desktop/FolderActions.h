#pragma once

#include "Platform/Objects/Error.h"

#include <QMap>

/// Which workflows are attached to which folders, kept in the Preferences folder in "com.vantrel.FolderActions.plist".
/// `kestrune watch` runs them. Paths are absolute. Safe on any thread.
namespace kestrune::FolderActions {

/// A distributed notification, posted after each change.
inline constexpr char ChangedNotification[] = "com.vantrel.FolderActionsChanged";

/// The paths of the workflows, by the path of their folder.
using Attachments = QMap<QString, QStringList>;

/// None while folder actions are turned off. Nothing when they cannot be read.
std::optional<Attachments> activeAttachments(Error* error = nullptr);

/// For all folders at once.
bool setEnabled(bool isEnabled, Error* error = nullptr);
/// A workflow is attached to a folder at most once. Fails when there is no such folder.
bool attach(const QString& workflow, const QString& folder, Error* error = nullptr);
/// Succeeds also when the workflow was not attached.
bool detach(const QString& workflow, const QString& folder, Error* error = nullptr);

} // namespace kestrune::FolderActions
