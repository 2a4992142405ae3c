/*
 * Keeps a list of file names and appends those that exist to the input when run. Names are
 * shortened with a tilde on their way into the list and expanded again for each use. The add
 * button's message and drops both pass through the same step, which filters and shortens the
 * paths.
 */
#include "Bundles/Actions/Support/FileListAction.h"

#include "Engine/Core/KTFramework.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Icons.h"
#include "Platform/System/Pasteboard.h"

namespace kestrune {

FileListAction::FileListAction(QString parameterKey, std::function<bool(const QString&)> accepts)
    : ListAction(parameterKey)
    , m_parameterKey(std::move(parameterKey))
    , m_accepts(std::move(accepts))
{
}

Value FileListAction::runWithInput(const Value& input, Error*)
{
    Array output(input.toList());
    for (const QString& name : fileNames()) {
        // By the bytes of the name, which may not be UTF-8.
        const QString path = FileNames::absolutePath(Files::expandTilde(name));
        // An empty name counts as missing, whatever its path would resolve to. A missing file only
        // causes a warning, and the run goes on.
        if (!name.isEmpty() && FileNames::status(path, true))
            output.append(path);
        else
            logMessageWithLevel(KTLogLevelWarn, "%@", KTLocalized("\\U201C%@\\U201D does not exist.", name));
    }
    return output;
}

std::optional<Value> FileListAction::performMessage(const QString& message, const Value& argument)
{
    if (message != KTActionMessage::AddFileNames)
        return ListAction::performMessage(message, argument);
    // Duplicates are found in the shortened form, and the first of them stays in place: "~/a" and
    // "~/b" with "~/b" and "~/c" added become "~/a", "~/b", "~/c".
    QStringList names = fileNames() + namesForPaths(argument);
    names.removeDuplicates();
    parameters().set(m_parameterKey, Array(names));
    _parametersUpdated();
    return Value();
}

QStringList FileListAction::itemsPasteboardTypes() const
{
    return { PasteboardType::Filenames };
}

Array FileListAction::itemsFromPasteboard(const QMimeData& pasteboard, const QStringList&)
{
    return Array(namesForPaths(Pasteboard::propertyList(pasteboard, PasteboardType::Filenames)));
}

Image FileListAction::iconOfItem(const Value& item) const
{
    return Icons::forFile(Files::expandTilde(item.toString()));
}

QStringList FileListAction::namesForPaths(const Value& paths) const
{
    QStringList names;
    for (const QString& path : paths.toStringList()) {
        // The filter must see the full path, before shortening, since a filter that looks at the
        // file itself could not find it under a tilde.
        if (!m_accepts || m_accepts(path))
            names.append(Files::abbreviateWithTilde(path));
    }
    return names;
}

} // namespace kestrune
