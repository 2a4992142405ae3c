/*
 * Narrows script objects in one of two ways, chosen by the provided type. For the script
 * language's own types, each item is coerced here, and an application is asked only for the files
 * behind its objects. For application types, both identifiers are parsed into application and
 * kind, a script is built from them, and it runs once for each item. Results are joined in input
 * order, and one item may give none or several.
 */
#include "Engine/Conversion/Actions/KTConvertVantrelScriptObjectToSubtype.h"

#include "Engine/Actions/Script/KTScriptExtensions.h"
#include "Engine/Conversion/Actions/KTValueConversions.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Platform/System/Applications.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QRegularExpression>

namespace kestrune {

KT_REGISTER_ACTION(KTConvertVantrelScriptObjectToSubtype, KTAutoConversionAction)

namespace {

using Items = QList<Descriptor>;

/// Takes the quoted application, the class that has a file, and how to get at the file of the object itself and
/// of one of its elements.
constexpr char AliasScript[] = R"(on run (theObject)
	tell application %1$@
		if class of theObject is %2$@ then
			return ((%3$@) as alias) as list
		else
			set stuffToReturn to {}
			set theObjectsStuff to every %2$@ of theObject
			repeat with i from 1 to (count of theObjectsStuff)
				copy (%4$@) as alias to the end of stuffToReturn
			end repeat
			return stuffToReturn
		end if
	end tell
end run)";

// Used where the object already fits the wanted type and only has to come back as a result.
constexpr char IdentityScript[] = R"(on run (theObject)
	return theObject
end run)";

/// Takes the quoted application and the wanted class.
constexpr char ContainerScript[] = R"(on run (theObject)
	tell application %1$@
		set the output to {}
		if the class of theObject is not list then
			try
				if the class of theObject is %2$@ then
					copy theObject to the end of the output
				else
					set theContainer to every %2$@ of theObject
					repeat with i from 1 to (count of theContainer)
						copy (item i of theContainer) to the end of the output
					end repeat
				end if
			end try
		else
			repeat with i from 1 to count of theObject
				set anObject to item i of theObject
				try
					if the class of anObject is %2$@ then
						copy anObject to the end of the output
					else
						set theContainer to every %2$@ of anObject
						repeat with i from 1 to (count of theContainer)
							copy (item i of theContainer) to the end of the output
						end repeat
					end if
				end try
			end repeat
		end if
		return output
	end tell
end run)";

/// Nothing when the script fails.
Items resultsOfScript(const Script& script, const Descriptor& item)
{
    // The item travels as the argument of the run handler, so its contents never become part of
    // the script's source.
    const auto result = _kt_executeVantrelEventOnMainThread(script, Descriptor::runEvent(item));
    return result ? result->toList() : Items();
}

// The script language's own types.

Items filesOfApplicationObject(const Descriptor& specifier)
{
    const QString application = applicationName(specifier);
    // Fills AliasScript in the order of its placeholders: application, class, file of the object
    // itself, file of one element. Only the application name comes from the data, and it is
    // quoted.
    const auto run = [&](const char* className, const char* wholeObject, const char* oneElement) {
        const QString name = quotedForScript(application);
        return resultsOfScript(Script(formatString(AliasScript, name, className, wholeObject, oneElement)), specifier);
    };

    if (application == "Melvary")
        return run("file track", "location of theObject", "location of (item i of theObjectsStuff)");
    if (application == "Lumisto") {
        return run("photo", "(image path of theObject) as POSIX file",
            "(image path of (item i of theObjectsStuff)) as POSIX file");
    }
    return {};
}

// An alias passes as it is, a string is converted as a path, and a specifier is resolved by its
// application. Anything else gives nothing.
Items asAliases(const Descriptor& item)
{
    if (item.isAlias())
        return { item };
    if (item.isString())
        return KTValueConversions::textsToAliases(item).as<Descriptor>().value_or(Descriptor()).items();
    return item.isSpecifier() ? filesOfApplicationObject(item) : Items();
}

Items asText(const Descriptor& item)
{
    if (const auto text = item.coercedTo(DescriptorType::Text))
        return { *text };
    // The second attempt, for an item that the descriptor cannot coerce to text but whose value is
    // a string.
    const auto text = item.toValue().asString();
    return text ? Items { Descriptor::text(*text) } : Items();
}

// Text and URL have to match exactly, while alias and data match by prefix, so their subtypes are
// included. Data lets each item through unchanged; an unlisted type gives nothing.
Items narrowedToScriptType(const Descriptor& item, const QString& type)
{
    if (type == TypeId::ScriptText || type == TypeId::ScriptURL)
        return asText(item);
    if (type.startsWith(TypeId::ScriptAlias))
        return asAliases(item);
    return type.startsWith(TypeId::ScriptData) ? Items { item } : Items();
}

// The types of applications.

/// What "com.vantrel.melvary.track-object" says: the application "melvary" and the kind "track".
struct ApplicationType {
    QString application;
    QString kind;

    /// Nothing for an identifier of another form, and for an application that is not installed.
    static std::optional<ApplicationType> parse(const QString& identifier)
    {
        const QStringList parts = identifier.split('.');
        // The count is checked first, because the tests after it read the third and fourth parts.
        if (parts.size() < 4 || parts[2] == "vantrelscript" || !parts[3].contains('-'))
            return {};
        // The identifier writes the name as one word, but the installed application is looked up
        // with the space.
        const QString application = QString(parts[2]).replace("addressbook", "address book");
        if (!Applications::withName(application))
            return {};
        // The kind is what stands before the first hyphen: "track-object" gives "track".
        return ApplicationType { application, parts[3].section('-', 0, 0) };
    }

    QString className() const
    {
        static const QHash<QString, QString> musicClasses { { "track", "file track" },
            { "playlist", "user playlist" } };
        // A kind without an entry is its own class name, so "track" becomes "file track" in
        // "melvary" and stays "track" elsewhere.
        return application == "melvary" ? musicClasses.value(kind, kind) : kind;
    }
};

/// A class name stands in the source unquoted, and any bundle can declare a type.
bool isPlainWords(const QString& text)
{
    // Words separated by single spaces, each starting with a letter: "file track" passes, while a
    // quote, a line break or an empty string does not. The closing anchor refuses a trailing line
    // break as well.
    static const QRegularExpression words(R"(\A[A-Za-z]\w*( [A-Za-z]\w*)*\z)");
    return words.match(text).hasMatch();
}

std::optional<QString> narrowingScriptSource(const QString& parentType, const QString& childType)
{
    const auto parent = ApplicationType::parse(parentType);
    const auto child = ApplicationType::parse(childType);
    if (!parent || !child)
        return {};
    // Widening to "item", or staying with the same kind, needs no search for elements.
    if (child->kind == "item" || child->kind == parent->kind)
        return IdentityScript;
    // Beyond that, only "item" can be narrowed: from "item" to "track" gives ContainerScript, and
    // from "playlist" to "track" gives nothing.
    if (parent->kind != "item" || !isPlainWords(child->kind))
        return {};
    return formatString(ContainerScript, quotedForScript(child->application), child->className());
}

} // namespace

Value KTConvertVantrelScriptObjectToSubtype::runWithInput(const Value& input, Error*)
{
    const Items items = input.as<Descriptor>().value_or(Descriptor::list()).toList();
    // Input that is not a descriptor ends here too, as an empty list.
    if (items.isEmpty())
        return Descriptor::list();

    Items output;
    const QString childType = _providesTypes().value(0);
    if (childType.startsWith("com.vantrel.vantrelscript")) {
        for (const Descriptor& item : items)
            output += narrowedToScriptType(item, childType);
        return Descriptor::list(output);
    }

    // What cannot be narrowed is left for the next action to judge.
    const auto source = narrowingScriptSource(_acceptsTypes().value(0), childType);
    // No script means the input goes on whole, unlike a script that fails, which drops just its
    // own item.
    if (!source)
        return input;
    const Script script(*source);
    for (const Descriptor& item : items)
        output += resultsOfScript(script, item);
    return Descriptor::list(output);
}

} // namespace kestrune
