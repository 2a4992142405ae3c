/*
 * Presents the contacts store to scripts as a tree of objects: an application root that holds
 * people, groups, and the emails, phones and addresses of everybody. A constant table for each
 * kind describes its objects, and small functions wrap copies of the store's records as objects of
 * those tables. The tables refer to one another by address, since people list their groups and
 * groups their members. Lists and lookups go to the store when a script asks for them, while a
 * card's own properties are read from the copied record.
 */
#include "Bundles/Applications/Support/StoreClass.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Stores/ContactsStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/ClassRegistry.h"

// The user's contacts, as the contacts store reads them: people and groups by the store's identifiers, so that a
// person's specifier names the card. A person's emails, phones and addresses are elements of their own, whose id is the
// person's and their place among the person's values: "ann/2".

namespace kestrune {
namespace {

ContactsStore& store()
{
    // Opened once, at the first call. The lambda returns null rather than throwing, so a failure
    // is remembered too: later calls throw the script failure without trying to open the module
    // again.
    static ContactsStore* const opened = [] {
        const auto module = StoreModule::open(ContactsStore::moduleName);
        return module ? module->store<ContactsStore>() : nullptr;
    }();
    if (!opened)
        throw ScriptFailure { ScriptErrorNumber::ApplicationNotFound, "The contacts store can't be loaded." };
    return *opened;
}

// Carries no data. It gives the application a record type, so that the root can be described by
// the same template as people and groups.
struct Root { };

/// One of a person's emails, phones or addresses.
struct Entry {
    // Together with `index` this makes up the id, so an entry can be found again without being
    // stored anywhere.
    QString personIdentifier;
    /// From 1, among the values of the property.
    qsizetype index = 0;
    // The label, and a value that is plain for emails and phones but keyed by parts for addresses.
    LabeledValue value;
};

// A nil value becomes the scripting "missing value", so a card without, say, a nickname still
// answers the property.
Descriptor valueOrMissing(const Value& value)
{
    return value.isNil() ? Descriptor::missingValue() : Descriptor::fromValue(value);
}

/// A property that the card may have, read as its first value.
template <class Record> typename StoreClass<Record>::Property cardProperty(FourCharCode code, const char* property)
{
    // The lambda keeps the pointer, not a copy of the text, so `property` must live as long as the
    // class table does.
    return { code, [property](const Record& record) { return std::optional(valueOrMissing(record.value(property))); } };
}

// Emails, phones and addresses

struct EntryClass {
    // Ties a class of entries to the property of the card from which its values are read.
    const StoreClass<Entry>& storeClass;
    const char* property;
};

// For one part of an address, such as the city. As in `cardProperty`, `key` is kept as a pointer
// and must outlive the table.
StoreClass<Entry>::Property entryField(FourCharCode code, const char* key)
{
    return { code, [key](const Entry& entry) { return std::optional(valueOrMissing(entry.value.value[key])); } };
}

// Builds the table for one kind of entry. The kinds differ in code and in the properties passed
// in; the id and the label are the same for all three.
StoreClass<Entry>::Definition entryDefinition(FourCharCode code, QList<StoreClass<Entry>::Property> properties)
{
    // `properties` is the function's own copy, so the label is added without touching the caller's
    // list.
    properties.prepend(
        { "labl", [](const Entry& entry) { return std::optional(Descriptor::text(entry.value.label)); } });
    return {
        .code = code,
        .id =
            [](const Entry& entry) {
                // The inverse of the parsing in `entryWithIdentifier`; the separator and the count
                // from 1 must change in both places together.
                return Descriptor::text(entry.personIdentifier + u'/' + QString::number(entry.index));
            },
        .properties = properties,
    };
}

const StoreClass<Entry> emailClass(entryDefinition(
    "emai", { { "vlue", [](const Entry& entry) { return std::optional(valueOrMissing(entry.value.value)); } } }));
const StoreClass<Entry> phoneClass(entryDefinition(
    "phon", { { "vlue", [](const Entry& entry) { return std::optional(valueOrMissing(entry.value.value)); } } }));
const StoreClass<Entry> addressClass(entryDefinition("addr",
    { entryField("strt", ContactKey::Street), entryField("city", ContactKey::City),
        entryField("stat", ContactKey::State), entryField("zipc", ContactKey::Zip),
        entryField("cntr", ContactKey::Country) }));

// The tables of people and of the application pick these by position, 0 to 2, and their lambdas
// keep references to the elements, so the array must stay alive and keep its size and order in
// step with them.
const EntryClass entryClasses[] = {
    { emailClass, ContactProperty::Email },
    { phoneClass, ContactProperty::Phone },
    { addressClass, ContactProperty::Address },
};

// A card without the property gives an empty list. The index is the place among the current
// values, so after a value is removed from the card, the same id can mean the value that followed
// it.
ScriptableObject::List entriesOf(const Person& person, const EntryClass& kind)
{
    ScriptableObject::List entries;
    const QList<LabeledValue> values = person.properties.value(kind.property);
    for (qsizetype index = 0; index < values.size(); ++index)
        entries.append(
            kind.storeClass.object(std::make_shared<const Entry>(person.identifier, index + 1, values[index])));
    return entries;
}

/// Only one of that person, when one is given.
ScriptableObject::Pointer entryWithIdentifier(
    const Descriptor& id, const EntryClass& kind, const QString* personIdentifier = nullptr)
{
    const QString text = id.stringValue().value_or(QString());
    // The last slash separates the two parts, so a person's identifier may itself contain slashes:
    // "a/b/2" is the second value of "a/b".
    const qsizetype slash = text.lastIndexOf(u'/');
    bool isNumber = false;
    const qsizetype index = text.mid(slash + 1).toLongLong(&isNumber);
    const QString owner = text.left(slash);
    // Without a slash the position is -1, and with an empty owner it is 0; both are refused before
    // the store is asked, as is a text after the slash that is not a number.
    if (slash <= 0 || !isNumber || (personIdentifier && owner != *personIdentifier))
        return nullptr;
    const auto person = store().person(owner);
    // For "ann/2" this takes list position 1. An index out of range, such as "ann/0" or one past
    // the last value, gives null, just as an unknown person does.
    return person ? entriesOf(*person, kind).value(index - 1) : nullptr;
}

/// The elements of one of the three classes of a person, or those of everybody.
template <class Owner> typename StoreClass<Owner>::Elements entryElements(const EntryClass& kind, auto people)
{
    // `people` maps the owner to the persons whose entries count: the person alone, or all in the
    // store. `kind` is captured by reference and so must be an element of `entryClasses`, not a
    // temporary.
    return {
        &kind.storeClass,
        [&kind, people](const Owner& owner) {
            ScriptableObject::List entries;
            for (const Person& person : people(owner))
                entries += entriesOf(person, kind);
            return entries;
        },
        [&kind](const Owner& owner, const Descriptor& id) {
            // Decided at compile time, because `Root` has no identifier. Asked of the person
            // "ann", the id "bob/1" gives null; asked of the application, it finds the entry.
            if constexpr (std::same_as<Owner, Person>)
                return entryWithIdentifier(id, kind, &owner.identifier);
            else
                return entryWithIdentifier(id, kind);
        },
    };
}

// People and groups

extern const StoreClass<ContactGroup> groupClass;

// Each object gets its own shared copy of the record, so it stays valid after the list passed in
// is gone.
ScriptableObject::List groupObjects(const QList<ContactGroup>& groups)
{
    ScriptableObject::List objects;
    for (const ContactGroup& group : groups)
        objects.append(groupClass.object(std::make_shared<const ContactGroup>(group)));
    return objects;
}

// Lets `entryElements` treat a single person as a list of one.
QList<Person> itself(const Person& person)
{
    return { person };
}

// NOLINTNEXTLINE(cppcoreguidelines-interfaces-global-init): takes groupClass's address alone, read after all are made
const StoreClass<Person> personClass({
    .code = "prsn",
    .id = [](const Person& person) { return Descriptor::text(person.identifier); },
    .properties = {
        { PropertyCode::Name, [](const Person& person) { return std::optional(Descriptor::text(person.compositeName())); } },
        cardProperty<Person>("frst", ContactProperty::FirstName),
        cardProperty<Person>("midn", ContactProperty::MiddleName),
        cardProperty<Person>("last", ContactProperty::LastName),
        cardProperty<Person>("nknm", ContactProperty::Nickname),
        cardProperty<Person>("prfx", ContactProperty::NamePrefix),
        cardProperty<Person>("sufx", ContactProperty::NameSuffix),
        cardProperty<Person>("orgn", ContactProperty::Organization),
        cardProperty<Person>("dept", ContactProperty::Department),
        cardProperty<Person>("jobt", ContactProperty::JobTitle),
        cardProperty<Person>("note", ContactProperty::Note),
        cardProperty<Person>("bday", ContactProperty::Birthday),
        cardProperty<Person>("hmpg", ContactProperty::HomePage),
        cardProperty<Person>("crdt", ContactProperty::CreationDate),
        cardProperty<Person>("mddt", ContactProperty::ModificationDate),
    },
    .elements = {
        entryElements<Person>(entryClasses[0], itself),
        entryElements<Person>(entryClasses[1], itself),
        entryElements<Person>(entryClasses[2], itself),
        { &groupClass,
            [](const Person& person) {
                // Membership is recorded in the groups alone, so the person's groups are found by
                // going through all groups and dropping those that don't list the identifier.
                QList<ContactGroup> groups = store().groups();
                groups.removeIf([&](const ContactGroup& group) { return !group.memberIdentifiers.contains(person.identifier); });
                return groupObjects(groups);
            } },
    },
});

ScriptableObject::List personObjects(const QList<Person>& people)
{
    ScriptableObject::List objects;
    for (const Person& person : people)
        objects.append(personClass.object(std::make_shared<const Person>(person)));
    return objects;
}

// An identifier the store doesn't know gives null rather than an error.
ScriptableObject::Pointer personWithIdentifier(const Descriptor& id)
{
    const auto person = store().person(id.stringValue().value_or(QString()));
    return person ? personClass.object(std::make_shared<const Person>(*person)) : nullptr;
}

const StoreClass<ContactGroup> groupClass({
    .code = "grup",
    .id = [](const ContactGroup& group) { return Descriptor::text(group.identifier); },
    .properties = { { PropertyCode::Name, [](const ContactGroup& group) { return std::optional(Descriptor::text(group.name())); } } },
    .elements = {
        { &personClass,
            [](const ContactGroup& group) {
                QList<Person> members;
                for (const QString& identifier : group.memberIdentifiers) {
                    // A member for whom the store has no person is left out, so the list can be
                    // shorter than the group's identifiers.
                    if (const auto person = store().person(identifier))
                        members.append(*person);
                }
                return personObjects(members);
            } },
    },
});

// The unused parameter gives this the same form as `itself`, as `entryElements` calls it with the
// owner.
QList<Person> everybody(const Root&)
{
    return store().people();
}

// The top of the tree. People and groups are looked up by id directly in the store, without
// building the full list first; entries go through the owner's part of their id.
const StoreClass<Root> applicationClass({
    .code = ClassCode::Application,
    .elements = {
        { &personClass, [](const Root&) { return personObjects(store().people()); },
            [](const Root&, const Descriptor& id) { return personWithIdentifier(id); } },
        { &groupClass, [](const Root&) { return groupObjects(store().groups()); },
            [](const Root&, const Descriptor& id) {
                const auto group = store().group(id.stringValue().value_or(QString()));
                return group ? groupClass.object(std::make_shared<const ContactGroup>(*group)) : nullptr;
            } },
        entryElements<Root>(entryClasses[0], everybody),
        entryElements<Root>(entryClasses[1], everybody),
        entryElements<Root>(entryClasses[2], everybody),
    },
});

} // namespace

class ContactsApplication : public ScriptableApplication {
public:
    // A fresh root at each call costs little, as it holds nothing; the shared state is the store
    // behind `store()`.
    ScriptableObject::Pointer rootObject() override { return applicationClass.object(std::make_shared<const Root>()); }
};
KT_REGISTER_CLASS(ContactsApplication, ScriptableApplication)

} // namespace kestrune
