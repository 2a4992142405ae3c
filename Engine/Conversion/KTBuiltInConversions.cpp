/*
 * Keeps the built-in conversions as two constant tables whose rows pair a class name with an input
 * type, an output type and the function that converts. The same rows serve two uses: at start-up
 * every row becomes a class of its own in the class registry, and on request a row becomes a fresh
 * action. Only the first table feeds the list of actions, while lookup by name covers both.
 * Calendar conversions come from their own source and follow these rows in the list as well as in
 * the lookup.
 */
#include "Engine/Conversion/KTBuiltInConversions.h"

#include "Engine/Conversion/Actions/KTBuiltInConversionAction.h"
#include "Engine/Conversion/Actions/KTValueConversions.h"
#include "Engine/Conversion/Calendar/KTCalendarConversions.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

namespace {

using Recipe = KTBuiltInConversionAction::Recipe;
using namespace KTValueConversions;
using namespace TypeId;

// Row order matters: KTBuiltInConversionActions hands the actions out in this order, and a
// conversion table keeps the order it is given, so moving a row can change which of two equally
// short routes is found. From ScriptAlias, for instance, the string row comes before the path and
// URL rows. No two rows join the same pair of types, though one function may serve several rows,
// as textsToURLs does for ScriptURL and ScriptAlias.
constexpr Recipe ListedRecipes[] {
    { "KTConvertAliasToString", ScriptAlias, CocoaString, descriptorToValue },
    { "KTConvertAliasToPath", ScriptAlias, CocoaPath, aliasesToPaths },
    { "KTConvertVantrelScriptTextObjectToAlias", ScriptText, ScriptAlias, textsToAliases },
    { "KTConvertVantrelScriptURLToURL", ScriptURL, CocoaURL, textsToURLs },
    { "KTConvertVantrelScriptObjectToURL", ScriptObject, CocoaURL, objectsToURLs },
    { "KTConvertAliasToURL", ScriptAlias, CocoaURL, textsToURLs },
    { "KTConvertVantrelScriptObjectToString", ScriptObject, CocoaString, descriptorToValue,
        "Convert an VantrelScript object to an NSString" },
    { "KTConvertVantrelScriptObjectToVantrelScriptTextObject", ScriptObject, ScriptText, objectsToTexts,
        "Convert an VantrelScript object to an VantrelScript text object" },
    { "KTConvertVantrelScriptTextObjectToVantrelScriptURLObject", ScriptText, ScriptURL, textsToURLTexts,
        "Convert an VantrelScript text object to an VantrelScript url object" },
    { "KTConvertURLToVantrelScriptTextObject", CocoaURL, ScriptText, someURLsToTexts,
        "Convert a Cocoa URL to a VantrelScript text object" },
    { "KTConvertStringToPath", CocoaString, CocoaPath, stringsToPaths, "Convert a Cocoa string to an Cocoa path" },
    { "KTConvertPathToPublicItem", CocoaPath, Item, stringsToPaths, "Convert an Cocoa path to a public.item" },
    { "KTConvertURLToString", CocoaURL, CocoaString, urlsToStrings,
        "Convert com.vantrel.cocoa.url to a com.vantrel.cocoa.string" },
    { "KTConvertURLToAlias", CocoaURL, ScriptAlias, urlsToAliases,
        "Convert com.vantrel.cocoa.url to a com.vantrel.vantrelscript.alias-object" },
    { "KTConvertStringToURL", CocoaString, CocoaURL, stringsToURLs,
        "Convert com.vantrel.cocoa.string to a com.vantrel.cocoa.url" },
    { "KTConvertPathToAlias", CocoaPath, ScriptAlias, stringsToAliases },
    { "KTConvertCocoaStringToVantrelScriptAliasObject", CocoaString, ScriptAlias, stringsToAliases },
    { "KTConvertStringToVantrelScriptTextObject", CocoaString, ScriptText, valueToDescriptor,
        "Convert cocoa string to vantrelscript text", Recipe::NotLocalized },
    { "KTConvertURLToVantrelScriptURL", CocoaURL, ScriptURL, urlsToTexts },
    { "KTConvertPathToVantrelScriptTextObject", CocoaPath, ScriptText, pathsToTexts,
        "Convert cocoa path to vantrelscript text", Recipe::NotLocalized },
    { "KTConvertPublicItemToCocoaPath", Item, CocoaPath, itemsToPaths,
        "Convert an public.item to a com.vantrel.cocoa.path" },
    { "KTConvertPublicItemToBeaconryItem", Item, BeaconryItem, unchanged },
    { "KTConvertVantrelScriptObjectToVantrelScriptDataObject", ScriptObject, ScriptData, unchanged },
    { "KTConvertURLToPath", CocoaURL, CocoaPath, urlsToPaths, "Convert a Cocoa URL to a Cocoa path" },
    { "KTConvertStringToAttributedString", CocoaString, CocoaAttributedString, stringsToAttributedStrings,
        "Convert a Cocoa string to a Cocoa attributed string" },
    { "KTConvertAttributedStringToString", CocoaAttributedString, CocoaString, attributedStringsToStrings },
};

/// No search finds these. They are for code that asks for them by name.
constexpr Recipe UnlistedRecipes[] {
    { "KTConvertPathToVantrelScriptObject", CocoaPath, ScriptObject, stringsToAliases },
    { "KTConvertURLToVantrelScriptObject", CocoaURL, ScriptObject, urlsToTexts,
        "Convert a NSURL to an VantrelScript object" },
    { "KTConvertStringToVantrelScriptObject", CocoaString, ScriptObject, nullptr,
        "Convert a NSString to an VantrelScript object" },
    { "KTConvertPathToURL", nullptr, nullptr, stringsToURLs },
    { "KTConvertVantrelScriptTextObjectToString", nullptr, nullptr, descriptorToValue },
    { "KTEmptyConversion", nullptr, nullptr, unchanged },
};

/// One of the table's rows as a class of its own, so that a conversion bundle can name it as its principal class.
template <const auto& recipes, std::size_t index> class NamedConversion final : public KTBuiltInConversionAction {
public:
    // The row is part of the type, through the table reference and the index, so the constructor
    // needs no arguments and the registry can create the class by name alone.
    NamedConversion() : KTBuiltInConversionAction(recipes[index]) { }

    // Makes the same instantiation again, so a blank action keeps both its class and its row.
    std::shared_ptr<KTAction> createBlankInstance() const override { return std::make_shared<NamedConversion>(); }
};

// Folds over the comma operator, which adds the classes in row order. For a table of three rows
// the indexes are 0, 1 and 2, and NamedConversion is instantiated once for each.
template <const auto& recipes, std::size_t... indexes> bool registerNames(std::index_sequence<indexes...>)
{
    (ClassRegistry::add(
         ClassInfo::of<NamedConversion<recipes, indexes>, KTBuiltInConversionAction>(recipes[indexes].className)),
        ...);
    // Has to be true, since the && in the initializer below would otherwise skip the second table.
    return true;
}

// Nothing reads this value; its initializer is there for the registration it performs while static
// objects are set up. A static initializer in another file may run earlier and not find these
// names yet.
[[maybe_unused]] const bool areNamesRegistered
    = registerNames<ListedRecipes>(std::make_index_sequence<std::size(ListedRecipes)>())
    && registerNames<UnlistedRecipes>(std::make_index_sequence<std::size(UnlistedRecipes)>());

} // namespace

QList<std::shared_ptr<KTAction>> KTBuiltInConversionActions()
{
    QList<std::shared_ptr<KTAction>> actions;
    for (const Recipe& recipe : ListedRecipes)
        actions.append(KTBuiltInConversionAction::create(recipe));
    return actions + KTCalendarConversions::all();
}

std::shared_ptr<KTAction> KTBuiltInConversionActionNamed(const QString& className)
{
    // The two arrays differ in length and therefore in type; as spans they fit into one list and
    // share the loop.
    for (const std::span<const Recipe> recipes : { std::span<const Recipe>(ListedRecipes), { UnlistedRecipes } }) {
        for (const Recipe& recipe : recipes) {
            // The whole name must match, including case. Unlisted rows are found here too, so
            // KTEmptyConversion gives an action although the list above leaves it out.
            if (className == recipe.className)
                return KTBuiltInConversionAction::create(recipe);
        }
    }
    // Reached only when neither table has the name, so a row here hides a calendar conversion of
    // the same name.
    return KTCalendarConversions::named(className);
}

} // namespace kestrune
