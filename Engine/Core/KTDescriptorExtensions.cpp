/*
 * Inspects and rewrites descriptors, above all object specifiers: chains in which each specifier
 * holds its container under the From keyword, out to an application. Two recursive helpers do the
 * chain work; one finds the last specifier and its container, the other copies the chain with null
 * in place of that container. The functions that find an application's path or name rest on the
 * first, and the one that makes a specifier relative uses both.
 */
#include "Engine/Core/KTDescriptorExtensions.h"

#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <algorithm>
#include <filesystem>

namespace kestrune {

namespace {

// Two aliases are compared through the file system, and a path that cannot be resolved makes them
// unequal. Any other pair is compared by its data alone, without looking at the types.
bool areEqualItems(const Descriptor& first, const Descriptor& second)
{
    if (!first.isAlias() || !second.isAlias())
        return first.data() == second.data();
    std::error_code unresolved;
    return std::filesystem::equivalent(first.filePath().toStdString(), second.filePath().toStdString(), unresolved);
}

/// The last specifier of a chain, and what it names as its container.
struct ChainEnd {
    Descriptor specifier;
    Descriptor container;

    /// An application that is given by name is the key of the last specifier.
    Descriptor key() const { return specifier.descriptorForKeyword(Keyword::KeyData).value_or(Descriptor()); }
};

// For a word of a document of an application, the word's container is the document, which has a
// container of its own, so the search goes on from there. The application has none, so the result
// is the document as specifier and the application as container.
ChainEnd endOfChain(const Descriptor& specifier)
{
    const Descriptor container = specifier.descriptorForKeyword(Keyword::From).value_or(Descriptor());
    if (!container.descriptorForKeyword(Keyword::From))
        return { specifier, container };
    return container.isSpecifier() ? endOfChain(container) : ChainEnd { container, container };
}

// Rebuilds the chain from the inside out: in a word of a document of an application, the document
// gets null as its container, and the word gets that changed document. The parameter is a copy,
// which is what gets modified.
Descriptor withNullAtEndOfChain(Descriptor specifier)
{
    const auto container = specifier.descriptorForKeyword(Keyword::From);
    const bool goesOn = specifier.isSpecifier() && container && container->descriptorForKeyword(Keyword::From);
    specifier.setDescriptor(Keyword::From, goesOn ? withNullAtEndOfChain(*container) : Descriptor());
    return specifier;
}

} // namespace

QString descriptorTypeString(const Descriptor& descriptor)
{
    return '\'' + descriptor.type().toString() + '\'';
}

bool isText(const Descriptor& descriptor)
{
    // A list without items is no text, although all_of alone would accept it.
    const QList<Descriptor> items = descriptor.items();
    return descriptor.isString() || (!items.isEmpty() && std::ranges::all_of(items, isText));
}

bool containsRecords(const Descriptor& descriptor)
{
    return descriptor.isRecord() || std::ranges::any_of(descriptor.items(), containsRecords);
}

bool _isEqualToVantrelEventDescriptor(const std::optional<Descriptor>& first, const std::optional<Descriptor>& second)
{
    if (!first || !second)
        return !first && !second;
    // A single item is the same as a list of it. Lists without items have nothing to be equal in.
    const QList<Descriptor> items = first->toList();
    return !items.isEmpty() && std::ranges::equal(items, second->toList(), areEqualItems);
}

std::optional<Descriptor> AEDescListOfAliases(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};

    Descriptor aliases = Descriptor::list();
    for (const QString& path : paths) {
        const auto alias = Descriptor::alias(path);
        // One path without an alias discards the whole list, so a caller never gets a shorter list
        // than it asked for.
        if (!alias) {
            Log::message("No Path");
            return {};
        }
        aliases.append(*alias);
    }
    return aliases;
}

QString KTPathFromAliasDescriptor(const Descriptor& alias)
{
    return alias.toValue().toString();
}

QString _applicationPath(const Descriptor& descriptor)
{
    // The string value of a process serial number is its application's name. Only a name: a specifier is data from
    // anywhere, and a path would lead to any bundle, whose code is loaded to answer for the object.
    const QString name = descriptor.stringValue().value_or(QString());
    const auto application = Files::isPlainName(name) ? Applications::withName(name) : std::nullopt;
    return application ? application->path : QString();
}

std::optional<Descriptor> descriptorCopyWithNullApplicationFromPath(const Descriptor& specifier, QString* path)
{
    // Returns before the path is written, so the caller's string keeps its former value for a
    // descriptor of another type.
    if (!specifier.isSpecifier())
        return {};

    if (path) {
        const ChainEnd end = endOfChain(specifier);
        *path = _applicationPath(end.container);
        // An application can be named in two places. The outermost container is tried first, and
        // the key of the last specifier only when that gives no installed application.
        if (path->isEmpty())
            *path = _applicationPath(end.key());
    }
    // The chain is cut even when no path was found; callers that need the application must check
    // for an empty path.
    return withNullAtEndOfChain(specifier);
}

Descriptor objectDescriptorByRemovingApplicationPSN(const Descriptor& specifier)
{
    const auto container = specifier.descriptorForKeyword(Keyword::From);
    if (!container)
        return specifier;

    // Unlike the copy with null at its end, this replaces only a container of the application
    // type. A chain that ends in anything else keeps its end.
    const bool isProcess = container->type() == DescriptorType::Application;
    Descriptor copy = specifier;
    copy.setDescriptor(Keyword::From, isProcess ? Descriptor() : objectDescriptorByRemovingApplicationPSN(*container));
    return copy;
}

QString applicationName(const Descriptor& specifier)
{
    if (!specifier.isSpecifier())
        return {};

    const ChainEnd end = endOfChain(specifier);
    // With null as the outermost container, the name is taken from the key as written, without a
    // check that such an application is installed. Otherwise it comes from the installed bundle's
    // path, where "/Applications/Notes.app" gives "Notes".
    if (end.container.isNull())
        return end.key().stringValue().value_or(QString());
    return Files::removingExtension(Files::lastComponent(_applicationPath(end.container)));
}

std::optional<ScriptingObject> KTSBObjectFromObjectDescriptor(
    const Descriptor& specifier, ScriptingApplication& application, Error* error)
{
    if (!specifier.isSpecifier())
        return {};
    // The request goes to the application that was passed in, whichever process the specifier
    // itself names.
    return application.objectWithSpecifier(objectDescriptorByRemovingApplicationPSN(specifier)).get(error);
}

} // namespace kestrune
