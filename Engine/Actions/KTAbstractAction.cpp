/*
 * Derives what an action tells of itself from its two type declarations, its description texts and
 * its versions. Questions about input and output go through `_acceptsTypes` and `_providesTypes`,
 * which treat an action that declares types on neither side as one that takes and gives any type.
 * Names of types and of other actions come from the shared registries. The relevance, whether it
 * shows, and the conversion path are the state that is changed here. Reading by key goes through
 * one table of getters.
 */
#include "Engine/Actions/KTAbstractAction.h"

#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Actions/PropertyTable.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

namespace {

// A missing declaration reads as a null value, so callers treat it like one that lacks the key.
Value entryOf(const std::optional<Dictionary>& declaration, const QString& key)
{
    return declaration ? (*declaration)[key] : Value();
}

QStringList typesOf(const std::optional<Dictionary>& declaration)
{
    return entryOf(declaration, KTTypeKey::Types).toStringList();
}

QString nameOfType(const QString& type)
{
    return KTApplicationRegistry::sharedApplicationRegistry().nameForDefinedType(type);
}

// Types without a known name are left out, and a name that several types share appears once, at
// its first place.
QStringList knownNamesOfTypes(const QStringList& types)
{
    QStringList names;
    for (const QString& type : types) {
        if (const QString name = nameOfType(type); !name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

/// What has no name stands for itself.
QStringList namesOrIdentifiers(QStringList identifiers, QString (*nameOf)(const QString&))
{
    for (QString& identifier : identifiers) {
        if (const QString name = nameOf(identifier); !name.isEmpty())
            identifier = name;
    }
    return identifiers;
}

QString nameOfInstalledAction(const QString& identifier)
{
    const auto action = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier);
    return action ? action->name() : QString();
}

// Replacements count only while the action is deprecated, even if it lists some.
QStringList replacementNames(const KTAbstractAction& action)
{
    const QStringList identifiers = action.isDeprecated() ? action.replacementActions() : QStringList();
    if (identifiers.isEmpty())
        return {};
    return KTActionRegistry::sharedActionRegistry().actionNamesWithBundleIdentifiers(identifiers);
}

const PropertyTable<KTAbstractAction>& properties()
{
    using Action = KTAbstractAction;
    // Built at the first call and shared by all actions. `valueForKey` and `handlesKey` both read
    // it, so a property added here is known to both.
    static const PropertyTable<Action> table {
        { "name", propertyGetter<&Action::name> },
        { "bundleIdentifier", propertyGetter<&Action::bundleIdentifier> },
        { "bundlePath", propertyGetter<&Action::bundlePath> },
        { "categories", propertyGetter<&Action::categories> },
        { "applications", propertyGetter<&Action::applications> },
        { "unlocalizedApplications", propertyGetter<&Action::unlocalizedApplications> },
        { "keywords", propertyGetter<&Action::keywords> },
        { "inputTypeNames", propertyGetter<&Action::inputTypeNames> },
        { "outputTypeNames", propertyGetter<&Action::outputTypeNames> },
        { "acceptsDictionary", propertyGetter<&Action::acceptsDictionary> },
        { "providesDictionary", propertyGetter<&Action::providesDictionary> },
        { "requiredResources", propertyGetter<&Action::requiredResources> },
        { "warningDictionary", propertyGetter<&Action::warningDictionary> },
        { "descriptionDictionary", propertyGetter<&Action::descriptionDictionary> },
        { "parameters", propertyGetter<&Action::parameters> },
        { "version", propertyGetter<&Action::version> },
        { "bundleVersion", propertyGetter<&Action::bundleVersion> },
        { "isDeprecated", propertyGetter<&Action::isDeprecated> },
        { "isGenericAction", propertyGetter<&Action::isGenericAction> },
        { "isCustomAction", propertyGetter<&Action::isCustomAction> },
        { "canIgnoreInput", propertyGetter<&Action::canIgnoreInput> },
        { "dateAdded", propertyGetter<&Action::dateAdded> },
        { "useCount", propertyGetter<&Action::useCount> },
        { "icon", propertyGetter<&Action::icon> },
        { "largeIcon", propertyGetter<&Action::largeIcon> },
        { "relevance", propertyGetter<&Action::relevance> },
        { "showsRelevance", propertyGetter<&Action::showsRelevance> },
        { "isLeaf", propertyGetter<&Action::isLeaf> },
    };
    return table;
}

} // namespace

// A declaration that lists no types counts the same as no declaration.
bool KTAbstractAction::_isPassThroughAction() const
{
    return typesOf(acceptsDictionary()).isEmpty() && typesOf(providesDictionary()).isEmpty();
}

// The other side is read only when this one declares nothing: each is a search of the definition, and connecting a
// chain of many actions asks these questions of every one of them.
QStringList KTAbstractAction::_acceptsTypes() const
{
    // An empty list here means "takes no input" only if the other side declares types. Accepting
    // nothing and providing text gives an empty list; nothing on either side gives KTAnyType.
    const QStringList types = typesOf(acceptsDictionary());
    return types.isEmpty() && typesOf(providesDictionary()).isEmpty() ? QStringList(KTAnyType) : types;
}

QStringList KTAbstractAction::_providesTypes() const
{
    const QStringList types = typesOf(providesDictionary());
    return types.isEmpty() && typesOf(acceptsDictionary()).isEmpty() ? QStringList(KTAnyType) : types;
}

// False only for an action that declares output types but no input types.
bool KTAbstractAction::acceptsInput() const
{
    return !_acceptsTypes().isEmpty();
}

bool KTAbstractAction::providesOutput() const
{
    return !_providesTypes().isEmpty();
}

bool KTAbstractAction::hasGenericInputType() const
{
    return _acceptsTypes().contains(KTAnyType);
}

bool KTAbstractAction::hasGenericOutputType() const
{
    return _providesTypes().contains(KTAnyType);
}

bool KTAbstractAction::canIgnoreInput() const
{
    const std::optional<Dictionary> accepts = acceptsDictionary();
    // The last test covers a declaration that is present but lists no types, provided that the
    // output lists none either.
    return !accepts || (*accepts)[KTTypeKey::Optional].toBool() || _isPassThroughAction();
}

QString KTAbstractAction::acceptsContainer() const
{
    return entryOf(acceptsDictionary(), KTTypeKey::Container).toString();
}

QString KTAbstractAction::providesContainer() const
{
    return entryOf(providesDictionary(), KTTypeKey::Container).toString();
}

QStringList KTAbstractAction::inputTypeNames() const
{
    return knownNamesOfTypes(_acceptsTypes());
}

QStringList KTAbstractAction::outputTypeNames() const
{
    return knownNamesOfTypes(_providesTypes());
}

// Gives the empty string for an action that is not deprecated, and general advice when no
// replacement has a known name. One name is put into the sentence itself; several become a list
// below it.
QString KTAbstractAction::deprecatedReplacementActionsStringAsHTML(bool asHTML) const
{
    if (!isDeprecated())
        return {};
    const QStringList names = replacementNames(*this);
    if (names.isEmpty())
        return KTLocalized("Contact the developer of this action for a newer version.");

    if (names.size() == 1) {
        const QString advice
            = KTLocalized("Replace the action with the current version of \\U201C%@\\U201D in the library.",
                asHTML ? names.first().toHtmlEscaped() : names.first());
        return asHTML ? "  " + advice : advice;
    }

    const QString advice = KTLocalized("Use the current versions of the following actions instead:");
    QString list;
    // Names are escaped only for HTML, where an ampersand in one would otherwise be read as
    // markup. The list items are left unclosed, which HTML allows.
    for (const QString& name : names)
        list += asHTML ? formatString("<li>%@", name.toHtmlEscaped()) : formatString("\t%@\n", name);
    return formatString(asHTML ? "  %@<br><ul>%@</ul>" : "%@\n\n%@", advice, list);
}

// Types and related actions without a known name are shown by their identifiers here, whereas
// `inputTypeNames` and `outputTypeNames` drop such types.
KTDescriptionViewItem KTAbstractAction::_descriptionViewItem() const
{
    const Dictionary texts = descriptionDictionary();
    return {
        .image = largeIcon(),
        .name = name(),
        .summary = texts["KTDSummary"].toString(),
        .input = texts["KTDInput"].toString(),
        .alert = texts["KTDAlert"].toString(),
        .note = texts["KTDNote"].toString(),
        .options = texts["KTDOptions"].toString(),
        .requirements = texts["KTDRequires"].toString(),
        .output = texts["KTDResult"].toString(),
        .version = describedVersion(),
        .website = texts["KTDWebsite"].toString(),
        .copyright = copyrightString(),
        .replacementItemNames = replacementNames(*this),
        .relatedItemNames = namesOrIdentifiers(texts["KTDRelatedActions"].toStringList(), nameOfInstalledAction),
        .inputTypes = namesOrIdentifiers(_acceptsTypes(), nameOfType),
        .outputTypes = namesOrIdentifiers(_providesTypes(), nameOfType),
        .isDeprecated = isDeprecated(),
    };
}

QString KTAbstractAction::describedVersion() const
{
    // The bundle's version goes first; the action's own stands in only when that is empty.
    const QString ofBundle = bundleVersion();
    return ofBundle.isEmpty() ? version() : ofBundle;
}

bool KTAbstractAction::containsSearchValue(const QString& text, unsigned mask) const
{
    QStringList places;
    if (mask & KTSearchName)
        places += name();
    if (mask & KTSearchApplications)
        places += applications();
    if (mask & KTSearchKeywords)
        places += keywords();
    // Each word must be found, but not all in the same place: "resize photo" matches an action
    // with "resize" in its name and "photo" among its keywords, if the mask has both. Text without
    // words matches every action.
    return std::ranges::all_of(text.split(u' ', Qt::SkipEmptyParts),
        [&](const QString& word) { return firstRangeOfString(places, word).isFound(); });
}

// Every word must equal a whole keyword, case included. An empty list matches nothing, unlike an
// empty text in `containsSearchValue`.
bool KTAbstractAction::containsKeywords(const QStringList& words) const
{
    const QStringList own = keywords();
    return !words.isEmpty() && std::ranges::all_of(words, [&](const QString& word) { return own.contains(word); });
}

// One shared category is enough, and an empty list on either side matches nothing.
bool KTAbstractAction::containsCategories(const QStringList& wanted) const
{
    return std::ranges::any_of(categories(), [&](const QString& category) { return wanted.contains(category); });
}

void KTAbstractAction::setRelevance(qint64 relevance)
{
    // Held in a variable so that it lives across the assignment and ends with the scope, when the
    // new value is already in place.
    const auto change = changing("relevance");
    m_relevance = relevance;
}

void KTAbstractAction::setShowsRelevance(bool showsRelevance)
{
    const auto change = changing("showsRelevance");
    m_showsRelevance = showsRelevance;
}

KTAbstractActionList KTAbstractAction::conversionPath() const
{
    KTAbstractActionList path;
    // The steps are held weakly, so a path keeps no action alive. Those that are gone are skipped,
    // and the result may be shorter than the path that was set.
    for (const auto& step : m_conversionPath) {
        if (const auto action = step.lock())
            path.append(action);
    }
    return path;
}

void KTAbstractAction::setConversionPath(const KTAbstractActionList& path)
{
    m_conversionPath = { path.begin(), path.end() };
}

// Takes over the predecessor's path and puts this action at its end. A first action without a path
// gives the second the path first, second; a third added after the second gets first, second,
// third. An action already on the path is not added again. The predecessor must not be null.
void KTAbstractAction::addToConversionPath(const std::shared_ptr<KTAbstractAction>& predecessor)
{
    KTAbstractActionList path = predecessor->conversionPath();
    if (path.isEmpty())
        path.append(predecessor);
    if (!path.contains(sharedFrom(this)))
        path.append(sharedFrom(this));
    setConversionPath(path);
}

Value KTAbstractAction::valueForKey(const QString& key) const
{
    // An unknown key finds no getter and gives a null value; `handlesKey` tells that apart from a
    // known property whose value is null.
    const auto getter = properties().value(key);
    return getter ? getter(*this) : Value();
}

bool KTAbstractAction::handlesKey(const QString& key)
{
    return properties().contains(key);
}

} // namespace kestrune
