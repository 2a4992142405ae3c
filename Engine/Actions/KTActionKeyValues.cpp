// The properties of a KTAction by key, for bindings and observers.

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/PropertyTable.h"

namespace kestrune {

// Keys that the table lacks, such as "name", are left to the base class, so a subclass property
// can be added here without repeating the inherited ones.
Value KTAction::valueForKey(const QString& key) const
{
    // Built once, on the first call, and shared by all actions. That works because the entries are
    // functions that take the action as an argument: the table holds no values, and each request
    // reads the current one. The last two entries read the definition directly.
    static const PropertyTable<KTAction> properties {
        { "definition", propertyGetter<&KTAction::definition> },
        { "UUID", propertyGetter<&KTAction::UUID> },
        { "comment", propertyGetter<&KTAction::comment> },
        { "summary", propertyGetter<&KTAction::summary> },
        { "userDescription", propertyGetter<&KTAction::userDescription> },
        { "isDisabled", propertyGetter<&KTAction::isDisabled> },
        { "ignoresInput", propertyGetter<&KTAction::ignoresInput> },
        { "showWhenRun", propertyGetter<&KTAction::showWhenRun> },
        { "canShowWhenRun", propertyGetter<&KTAction::canShowWhenRun> },
        { "canShowSelectedItemsWhenRun", propertyGetter<&KTAction::canShowSelectedItemsWhenRun> },
        { "showOnlySelectedItemsWhenRun", propertyGetter<&KTAction::showOnlySelectedItemsWhenRun> },
        { "selectedShowWhenRunItemNames", propertyGetter<&KTAction::selectedShowWhenRunItemNames> },
        { "hasOptions", propertyGetter<&KTAction::hasOptions> },
        { "hasBeenRun", propertyGetter<&KTAction::hasBeenRun> },
        { "selectedInputType", propertyGetter<&KTAction::selectedInputType> },
        { "selectedOutputType", propertyGetter<&KTAction::selectedOutputType> },
        { "progressValue", propertyGetter<&KTAction::progressValue> },
        { "isStopped", propertyGetter<&KTAction::isStopped> },
        { "output", propertyGetter<&KTAction::output> },
        { "parameters", [](const KTAction& action) { return action.definition()[KTActionKey::Parameters]; } },
        { "parameterProperties",
            [](const KTAction& action) { return action.definition()[KTActionKey::ParameterProperties]; } },
    };
    const auto getter = properties.value(key);
    return getter ? getter(*this) : KTAbstractAction::valueForKey(key);
}

// Each accepted key goes through the ordinary setter, so a change made by key has the same effects
// as a direct call. The keys are fewer than those that can be read: "UUID", "summary" and
// "output", for example, answer false here and change nothing. Unlike valueForKey, this does not
// turn to the base class for other keys.
bool KTAction::setValueForKey(const QString& key, const Value& value)
{
    if (key == "name")
        setName(value.asString());
    else if (key == "comment")
        setComment(value.toString());
    else if (key == "userDescription")
        setUserDescription(value.toString());
    else if (key == "isDisabled")
        setDisabled(value.toBool());
    else if (key == "ignoresInput")
        setIgnoresInput(value.toBool());
    else if (key == "showWhenRun")
        setShowWhenRun(value.toBool());
    else if (key == "showOnlySelectedItemsWhenRun")
        setShowOnlySelectedItemsWhenRun(value.toBool());
    else if (key == "selectedShowWhenRunItemNames")
        setSelectedShowWhenRunItemNames(value.toStringList());
    else if (key == "selectedInputType")
        setSelectedInputType(value.toString());
    else if (key == "selectedOutputType")
        setSelectedOutputType(value.toString());
    else if (key == "parameters" && value.isDictionary())
        setParameters(value.toDictionary());
    else
        return false;
    // True means that the key was accepted, not that the value had a fitting type or differed from
    // the old one. Only "parameters" checks the type first: given a string, it ends in the branch
    // above and the parameters stay as they are.
    return true;
}

// Names the definition entries that a property is derived from, so that a change to an entry also
// counts as a change to the property.
QList<KeyPath> KTAction::keyPathsAffecting(const QString& key) const
{
    // Property names are on the left and definition keys on the right, and the two often differ:
    // "isDisabled" is kept under "Disabled". A property computed from several entries must list
    // them all. "name", for instance, also depends on the comment's entry, so editing the comment
    // affects both properties.
    static const QHash<QString, QStringList> definitionKeys {
        { "UUID", { KTActionKey::UUID } },
        { "name", { KTActionKey::Name, KTActionKey::Comment } },
        { "comment", { KTActionKey::Comment } },
        { "summary", { KTActionKey::Summary } },
        { "userDescription", { KTActionKey::UserDescription } },
        { "categories", { KTActionKey::Category } },
        { "applications", { KTActionKey::Application } },
        { "keywords", { KTActionKey::Keywords } },
        { "useCount", { KTActionKey::UseCount } },
        { "dateAdded", { KTActionKey::DateAdded } },
        { "acceptsDictionary", { KTActionKey::Accepts } },
        { "providesDictionary", { KTActionKey::Provides } },
        { "canIgnoreInput", { KTActionKey::Accepts, KTActionKey::Provides } },
        { "hasOptions", { KTActionKey::Accepts, KTActionKey::Provides, KTActionKey::CanShowWhenRun } },
        { "isDisabled", { KTActionKey::Disabled } },
        { "ignoresInput", { KTActionKey::IgnoresInput } },
        { "showWhenRun", { KTActionKey::ShowWhenRun } },
        { "canShowWhenRun", { KTActionKey::CanShowWhenRun } },
        { "canShowSelectedItemsWhenRun", { KTActionKey::CanShowSelectedItemsWhenRun } },
        { "showOnlySelectedItemsWhenRun", { KTActionKey::ShowOnlySelectedItemsWhenRun } },
        { "selectedShowWhenRunItemNames", { KTActionKey::SelectedShowWhenRunItemNames } },
        { "hasBeenRun", { KTActionKey::HasBeenRun } },
        { "parameters", { KTActionKey::Parameters } },
        { "parameterProperties", { KTActionKey::ParameterProperties } },
    };
    QList<KeyPath> paths;
    // A key without a row, such as "output", gives an empty list here and so no paths; setOutput
    // announces that one itself. "comment" gives a single path, from "definition" to
    // "ActionNameComment".
    for (const QString& definitionKey : definitionKeys.value(key))
        paths.append(KeyPath::fromKeys({ "definition", definitionKey }));
    return paths;
}

} // namespace kestrune
