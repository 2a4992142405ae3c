/*
 * Reads a bundle's Info.plist into two dictionaries: the definition from which an action is set
 * up, and the smaller record that the cache keeps. Both are first filled with the declared values
 * and then handed to the same three generators, which write translated applications, categories
 * and keywords into them. The generators take the dictionary by value and return nothing, so they
 * rely on copies of a `Dictionary` sharing their entries. Names are resolved through the bundle,
 * the framework's texts and the installed applications.
 */
#include "Engine/Actions/KTActionKeys.h"
#include "Engine/Actions/Loading/KTActionInfoKeys.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Locations.h"

// What the loader reads out of a bundle without loading it.

namespace kestrune {

namespace {

/// The bundle's own translation of a category, a keyword or an application's name.
QString translation(const Bundle& bundle, const QString& text, const QString& fallback)
{
    // A text is its own key: the keyword "Resize" is looked up under "Resize". A value that is
    // missing or not a string gives the fallback.
    return bundle.infoValue(text).asString().value_or(fallback);
}

/// A dictionary of the Info.plist, with the entries translated for which the bundle has a text.
Dictionary translatedDictionary(const Bundle& bundle, const QString& key)
{
    const Dictionary dictionary = bundle.infoValue(key).toDictionary();
    // Writes into `dictionary` although it is const, since the handle is constant and not its
    // entries. A bundle's text under the same key replaces the declared value.
    overwriteEntriesFromDictionary(dictionary, bundle.localizedInfoDictionary());
    return dictionary;
}

Dictionary translatedWarning(const Bundle& bundle)
{
    Dictionary warning = translatedDictionary(bundle, KTInfoKey::Warning);
    // "Level" is set again from the declared warning, because a localized text that happens to
    // have that key would have replaced it. `validateWarningActionsForAction` reads it as a
    // number.
    warning.set("Level", bundle.infoValue(KTInfoKey::Warning)["Level"]);
    return warning;
}

QString localizedApplicationName(const Bundle& bundle, const QString& name)
{
    if (name == u"System")
        return _KTKestruneFrameworkString("LibraryCategory", name);

    // The framework's text wins, then the display name of the installed application, then the
    // bundle's own text. A framework text equal to the name counts as no translation. The result
    // is empty when all three fail, and the caller then drops the name.
    const QString bundlesText = translation(bundle, name, {});
    if (QString text = _KTKestruneFrameworkString({}, name); text != name && text != bundlesText)
        return text;
    const auto application = Applications::withName(name);
    return application ? application->displayName : bundlesText;
}

/// The parameters in the form in which a script receives them.
Dictionary argumentsForParameters(const Dictionary& parameters)
{
    Dictionary arguments;
    for (const auto& [name, value] : parameters) {
        // The size before the insertion serves as the key, so the first parameter is "0", the
        // second "1", and "uuid" repeats it. The default is copied deeply, so that changing an
        // argument's nested value leaves the parameters alone.
        const QString position = QString::number(arguments.size());
        arguments.set(position,
            Dictionary { { "name", name }, { "default value", value.deepCopy() }, { "uuid", position },
                { "required", "0" }, { "type", "0" } });
    }
    return arguments;
}

QString pathOfApplication(const QString& name)
{
    const auto application = Applications::withName(name);
    return application ? application->path : QString();
}

QString pathOfNamedIcon(const Bundle& actionBundle, const QString& name)
{
    if (name.isEmpty())
        return {};
    // Both pointers must outlive the loop, as the candidates hold only bare ones. Either may be
    // null, and its candidates are then skipped.
    const auto library = _KTKestruneFrameworkBundle();
    const auto coreTypes = Bundle::atPath(Locations::path(Folder::SystemLibrary, "CoreServices/CoreTypes.bundle"));
    // For "Mail" the order is "MailLarge" and "Mail" in the action's bundle, the same two in the
    // framework, and "Mail" in CoreTypes. Only then is an application of that name taken, so the
    // result can be the path of an application instead of a picture.
    const std::pair<const Bundle*, QString> candidates[] = { { &actionBundle, name + "Large" }, { &actionBundle, name },
        { library.get(), name + "Large" }, { library.get(), name }, { coreTypes.get(), name } };

    for (const auto& [bundle, resource] : candidates) {
        if (QString path = bundle ? bundle->pathForImageResource(resource) : QString(); !path.isEmpty())
            return path;
    }
    return pathOfApplication(name);
}

} // namespace

std::optional<Dictionary> KTActionLoader::definitionForActionWithBundle(const Bundle& bundle)
{
    const Dictionary info = bundle.infoDictionary();
    if (info.isEmpty())
        return std::nullopt;

    // A bundle that names no nib is taken to use "main". If it has no such file the path is stored
    // as nil.
    const QString nibName = info.value(KTInfoKey::MainNibFile, "main").toString();
    Dictionary definition {
        { KTActionKey::BundlePath, bundle.path() },
        { KTActionKey::BundleIdentifier, nilIfEmpty(bundle.identifier()) },
        { KTActionKey::UserDescription, "" },
        { KTActionKey::Name, bundle.infoValue(KTInfoKey::Name) },
        { KTActionKey::NibPath, nilIfEmpty(bundle.pathForResource(nibName, "nib")) },
        { KTActionKey::CanShowWhenRun, info.value(KTInfoKey::CanShowWhenRun, false).toBool() },
        { KTActionKey::CanShowSelectedItemsWhenRun, info.value(KTInfoKey::CanShowSelectedItemsWhenRun, true).toBool() },
    };
    for (const QString& key : { KTActionKey::ReplacementActions, KTActionKey::BundleVersion, KTActionKey::Accepts,
             KTActionKey::Provides, KTActionKey::AtRunProvides, KTActionKey::Assistant, KTActionKey::RequiredResources,
             KTActionKey::GenericAction })
        definition.set(key, info[key]);
    // Made a boolean, and set only when declared, so that a definition without the key stays
    // without it.
    if (info.containsKey(KTActionKey::Deprecated))
        definition.set(KTActionKey::Deprecated, info[KTActionKey::Deprecated].toBool());

    // Without declared defaults, neither the parameters nor the arguments are set here. The
    // arguments are built from the translated parameters, so both show the same values.
    if (info.containsKey(KTInfoKey::DefaultParameters)) {
        const Dictionary parameters = translatedDictionary(bundle, KTInfoKey::DefaultParameters);
        definition.set(KTActionKey::Parameters, parameters);
        definition.set(KTActionKey::Arguments, argumentsForParameters(parameters));
    }

    // Must come before the copy below, which takes the application names that this call stores.
    generateLocalizedApplicationNamesForDefinition(definition, bundle);
    generateLocalizedCategoryNamesForDefinition(definition, bundle);
    generateLocalizedKeywordsForDefinition(definition, bundle);
    // A proxy reads its applications under the one key, and an action under the other.
    definition.set(KTActionKey::Application, definition[KTInfoKey::Application].deepCopy());
    return definition;
}

std::optional<Dictionary> KTActionLoader::cachingDictionaryForActionBundle(const Bundle& bundle)
{
    if (bundle.infoValue(KTInfoKey::Name).isNil())
        return std::nullopt;

    Dictionary dictionary {
        { KTActionKey::BundleIdentifier, nilIfEmpty(bundle.identifier()) },
        { KTCachingKey::BundlePath, bundle.path() },
        { KTCachingKey::IconPath, nilIfEmpty(resolvedIconURLForActionBundle(bundle).toLocalFile()) },
        { KTCachingKey::Warning, translatedWarning(bundle) },
    };
    // The declared values go in first, because the generators below replace some of them. In the
    // other order the untranslated applications would overwrite the translated ones.
    for (const QString& key : { KTInfoKey::Name, KTInfoKey::Application, KTInfoKey::Category, KTActionKey::Accepts,
             KTInfoKey::PrincipalClass, KTActionKey::Provides, KTInfoKey::Copyright, KTInfoKey::ShortVersion,
             KTInfoKey::Description, KTActionKey::Deprecated, KTActionKey::ReplacementActions, KTInfoKey::Keywords,
             KTActionKey::RequiredResources, KTActionKey::GenericAction, KTActionKey::BundleVersion,
             KTInfoKey::DefaultParameters, KTInfoKey::IconName })
        dictionary.set(key, bundle.infoValue(key));
    // A description of any other type stays as declared.
    if (dictionary[KTInfoKey::Description].isDictionary())
        dictionary.set(KTInfoKey::Description, translatedDictionary(bundle, KTInfoKey::Description));

    generateLocalizedApplicationNamesForDefinition(dictionary, bundle);
    generateLocalizedCategoryNamesForDefinition(dictionary, bundle);
    generateLocalizedKeywordsForDefinition(dictionary, bundle);
    return dictionary;
}

void KTActionLoader::generateLocalizedApplicationNamesForDefinition(Dictionary definition, const Bundle& bundle)
{
    // Reads the bundle and not the dictionary, so the result does not depend on what the caller
    // stored before. A missing entry becomes an empty list; a type other than string or array
    // leaves the dictionary untouched.
    const Value declared = bundle.infoValue(KTInfoKey::Application);
    if (declared.isNil())
        definition.set(KTInfoKey::Application, Array());
    if (!declared.isString() && !declared.isArray())
        return;

    QStringList names;
    for (const QString& name : declared.toStringList())
        names.append(localizedApplicationName(bundle, name));
    // Drops the names that could not be resolved; in Qt a null string equals an empty one. If none
    // is left the list becomes "Unknown", while the declared names stay available under
    // `UnlocalizedApplications`.
    names.removeAll(QString());
    definition.set(KTActionKey::UnlocalizedApplications, Array(declared.toStringList()));
    definition.set(KTInfoKey::Application, names.isEmpty() ? Array { KTLocalized("Unknown") } : Array(names));
}

void KTActionLoader::generateLocalizedCategoryNamesForDefinition(Dictionary definition, const Bundle& bundle)
{
    const Value declared = bundle.infoValue(KTInfoKey::Category);
    // A missing category passes, so the key is still set; an unusable type leaves it as it was.
    if (!declared.isNil() && !declared.isString() && !declared.isArray())
        return;

    Array categories;
    for (const QString& category : declared.toStringList())
        categories.append(translation(bundle, category, category));
    definition.set(KTActionKey::Category, categories);
}

void KTActionLoader::generateLocalizedKeywordsForDefinition(Dictionary definition, const Bundle& bundle)
{
    const Value declared = bundle.infoValue(KTInfoKey::Keywords);
    Array keywords;
    // "RelvoName" is kept word for word even if the bundle has a text for it. A bundle that
    // declares no keywords gets one empty keyword, not an empty list.
    for (const QString& keyword : declared.toStringList())
        keywords.append(keyword == u"RelvoName" ? keyword : translation(bundle, keyword, keyword));
    definition.set(KTActionKey::Keywords, declared.isNil() ? Array { "" } : keywords);
}

QUrl KTActionLoader::resolvedIconURLForActionBundle(const Bundle& bundle)
{
    const auto firstName = [&](const QString& key) { return bundle.infoValue(key).toStringList().value(0); };

    // Only the first name of a list is used, and an empty list gives an empty name. The fallbacks
    // are the first declared application and then the framework's "ActionLarge"; when all fail the
    // URL is empty, which the cache stores as nil.
    QString path = pathOfNamedIcon(bundle, firstName(KTInfoKey::IconName));
    if (path.isEmpty())
        path = pathOfApplication(firstName(KTInfoKey::Application));
    if (const auto library = _KTKestruneFrameworkBundle(); path.isEmpty() && library)
        path = library->pathForImageResource("ActionLarge");
    return QUrl::fromLocalFile(path);
}

} // namespace kestrune
