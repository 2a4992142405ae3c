#pragma once

#include "Platform/Objects/Error.h"

/// The user's spoken commands, each of which opens a file. They are kept in the Preferences folder, in
/// "com.vantrel.speech.commands.plist", for a speech recogniser to act on; nothing here listens.
///
/// A command is described by a dictionary of properties with the keys below. Used on the main thread.
namespace kestrune::DictationCommands {

inline constexpr char TitleKey[] = "CustomTitle";
inline constexpr char IdentifierKey[] = "CustomIdentifier";
inline constexpr char EnabledKey[] = "CustomEnabled";
inline constexpr char ModifyDateKey[] = "CustomModifyDate";

/// A distributed notification, posted when a command has been stored.
inline constexpr char ChangedNotification[] = "com.vantrel.speech.CustomCommandChanged";

/// Whether there is a command with the identifier among the properties.
bool isRegistered(const Dictionary& properties);
/// What that command opens; empty when there is no such command.
QUrl url(const Dictionary& properties);

/// With `store`, makes the command or changes it, so that it opens the URL; one without an identifier gets a new one.
/// Answers the command's properties as they are then stored, or those given when none such opens the URL. Nothing,
/// with an error, when the commands cannot be read or written.
std::optional<Dictionary> synchronize(const Dictionary& properties, const QUrl& url, bool store, Error* error);

} // namespace kestrune::DictationCommands
