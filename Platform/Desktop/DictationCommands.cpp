/*
 * Keeps spoken commands in a shared preferences file, as a dictionary from identifier to
 * properties. The lookups go by the identifier among the given properties and read the file anew
 * each time. Synchronizing can write first; it posts the notification only once that write has
 * succeeded, then reads the file back, so that its answer comes from what is stored.
 */
#include "Platform/Desktop/DictationCommands.h"

#include "Platform/Desktop/DistributedNotifications.h"
#include "Platform/Desktop/PreferencesFile.h"
#include "Platform/System/Clock.h"

#include <QUuid>

namespace kestrune::DictationCommands {
namespace {

constexpr char UrlKey[] = "CustomURL";

/// The commands by identifier.
PreferencesFile file()
{
    return PreferencesFile("com.vantrel.speech.commands");
}

Value storedCommand(const Dictionary& properties)
{
    // A file that cannot be read counts as empty here, so both callers answer as if there were no
    // such command.
    return file().read().value_or(Dictionary())[properties[IdentifierKey].toString()];
}

/// A document has one command, even when it is installed again without the identifier that it was given.
void replaceCommand(Dictionary& commands, const Dictionary& command)
{
    for (const QString& identifier : commands.keys()) {
        // If A already opens the URL and the new command is B, A goes and only B stays.
        if (commands[identifier][UrlKey] == command[UrlKey])
            commands.remove(identifier);
    }
    commands.set(command[IdentifierKey].toString(), command);
}

} // namespace

bool isRegistered(const Dictionary& properties)
{
    return storedCommand(properties).isDictionary();
}

QUrl url(const Dictionary& properties)
{
    return QUrl(storedCommand(properties)[UrlKey].toString());
}

std::optional<Dictionary> synchronize(const Dictionary& properties, const QUrl& url, bool store, Error* error)
{
    QString identifier = properties[IdentifierKey].toString();
    if (store) {
        if (identifier.isEmpty())
            identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const Dictionary command { { IdentifierKey, identifier }, { TitleKey, properties[TitleKey] },
            { EnabledKey, properties[EnabledKey] }, { ModifyDateKey, Clock::current()->now() },
            { UrlKey, url.toString(QUrl::FullyEncoded) } };
        // The edit works on content that is read under the file's lock, not on an earlier copy.
        if (!file().change([&](Dictionary& commands) { replaceCommand(commands, command); }, error))
            return std::nullopt;
        DistributedNotifications::post(ChangedNotification);
    }

    const auto commands = file().read(error);
    if (!commands)
        return std::nullopt;
    // A copy of a document has the identifier of its original, but is not that command.
    const Value command = (*commands)[identifier];
    return command.isDictionary() && QUrl(command[UrlKey].toString()) == url ? command.toDictionary() : properties;
}

} // namespace kestrune::DictationCommands
