#include "Engine/Core/KTFramework.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/UserDefaults.h"

#include <QFileInfo>
#include <mutex>

namespace kestrune {
namespace {

QString findApplicationStub()
{
    if (QString path = KTPathInDebugDirectory("Application Stub.app"); !path.isEmpty()) {
        Log::message("Using Kestrune Application Stub at %@ from UserDefaults", path);
        return path;
    }
    auto editor = Bundle::withIdentifier(KTKestruneBundleIdentifier);
    if (!editor)
        editor = Bundle::atPath(Locations::path(Folder::SystemApplications, "Kestrune.app"));
    return editor ? editor->pathForResource("Application Stub", "app") : QString();
}

/// The value as a text that comes out of a later formatting unchanged.
QString literalInFormat(const Value& value)
{
    return value.description().replace("%", "%%");
}

} // namespace

std::shared_ptr<Bundle> _KTKestruneFrameworkBundle()
{
    // Kept for as long as it is there, and looked for again once it is gone.
    static std::mutex mutex;
    static auto& found = *new std::shared_ptr<Bundle>;
    std::shared_ptr<Bundle> bundle;
    {
        const std::lock_guard lock(mutex);
        if (!found || !QFileInfo::exists(found->path()))
            found = Bundle::atPath(Locations::path(Folder::SystemLibrary, "Frameworks/Kestrune.framework"));
        bundle = found;
    }
    if (!bundle)
        assertionFailure("Can't find KestruneFramework resources.");
    return bundle;
}

QString _KTKestruneFrameworkString(const QString& table, const QString& key)
{
    const bool isQuoted = table.size() >= 2 && table.startsWith(u'"') && table.endsWith(u'"');
    const auto bundle = _KTKestruneFrameworkBundle();
    return bundle ? bundle->localizedString(key, isQuoted ? table.sliced(1).chopped(1) : table) : key;
}

QString KTLocalizedStringWithTemplate(const QString& messageTemplate, const Value& item, const Value& argument)
{
    const auto host = Bundle::mainBundle();
    if (item.isNil())
        return host->localizedString(formatString(messageTemplate, argument)).remove("%[").remove("]@");

    // The host's table knows the message with the argument as it is. Only then is the argument made safe for the
    // second pass, wherever it stands in the translation.
    const QString quotedItem = "\\U201C%@\\U201D";
    const QString key = formatString(messageTemplate, argument, quotedItem);
    QString text = host->localizedString(key);
    if (text == key)
        text = formatString(messageTemplate, literalInFormat(argument), _KTKestruneFrameworkString({}, quotedItem));
    else if (argument.description().contains(u'%'))
        text.replace(argument.description(), literalInFormat(argument));
    return formatString(text.remove("%1$[").remove("]@"), item);
}

std::shared_ptr<Bundle> _KTKestruneApplicationStubBundle()
{
    // Looked for each time: the debug folder and the System folder can change while the process runs.
    return Bundle::atPath(findApplicationStub());
}

QString KTPathInDebugDirectory(const QString& name)
{
    const QString folder = UserDefaults::standard().value("KTDebugDirectory").toString();
    if (folder.isEmpty())
        return {};
    const QString path = Files::join(Files::expandTilde(folder), name);
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace kestrune
