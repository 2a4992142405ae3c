/*
 * Turns the unique identifiers of people and groups into list items, each a name with an archived
 * object specifier. Identifiers arrive in a drop or in an AddItemsWithUIDs message, and both
 * routes end in the same lookup. The contacts store supplies the names, while the application's
 * scripting dictionary supplies the class codes that the specifiers need. The base class keeps the
 * list and adds its objects to the input at run time.
 */
#include "Bundles/Actions/Support/ObjectListAction.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/Pasteboard.h"

namespace kestrune {

/// Passes on the people and groups that were dropped from the contacts application, which offers their unique
/// identifiers. Those are the contacts store's, so the list is named from the store.
class GetSpecifiedAddressBookItemsAction : public ObjectListAction {
public:
    GetSpecifiedAddressBookItemsAction()
        : ObjectListAction("Contacts", { kABPeopleUIDsPboardType, kABGroupsUIDsPboardType })
    {
    }

    std::optional<Value> performMessage(const QString& message, const Value& argument) override
    {
        if (message != KTActionMessage::AddItemsWithUIDs)
            return ObjectListAction::performMessage(message, argument);
        appendItems(itemsWithUIDs(argument.toStringList()));
        return Value();
    }

    Array itemsFromPasteboard(const QMimeData& pasteboard, const QStringList& types) override
    {
        return itemsWithUIDs(
            Pasteboard::propertyList(pasteboard, Pasteboard::availableType(pasteboard, types)).toStringList());
    }

private:
    /// Those of people and groups that the store has, as objects of the application's classes.
    Array itemsWithUIDs(const QStringList& identifiers) const
    {
        // Without identifiers the store is not asked for, and without a store the application is
        // not looked up; either way the answer is an empty list.
        ContactsStore* store = identifiers.isEmpty() ? nullptr : KTAddressBookSoftLinking::ABAddressBook();
        const auto contacts = store ? ScriptingApplication::withName(application()) : nullptr;
        if (!contacts)
            return {};
        // A class that the dictionary lacks gives an empty code, which switches off the lookup for
        // that kind below.
        const auto codeOf = [&](const char* className) {
            const auto* found = contacts->dictionary().classNamed(className);
            return found ? found->code : FourCharCode();
        };
        const FourCharCode personClass = codeOf("person");
        const FourCharCode groupClass = codeOf("group");

        Array items;
        for (const QString& identifier : identifiers) {
            const auto person = personClass ? store->person(identifier) : std::nullopt;
            // Groups are searched only when no person matched, so an identifier gives at most one
            // item, and none if neither search finds it.
            const auto group = groupClass && !person ? store->group(identifier) : std::nullopt;
            if (!person && !group)
                continue;
            // The object is addressed by its identifier and not by its name, so two people of the
            // same name stay distinct.
            const Descriptor object = Descriptor::specifier(person ? personClass : groupClass, KeyForm::ID,
                Descriptor::text(identifier), Descriptor::application(contacts->name()));
            items.append(Dictionary {
                { "name", person ? person->compositeName() : group->name() }, { "object", object.archivedState() } });
        }
        return items;
    }
};
KT_REGISTER_ACTION(GetSpecifiedAddressBookItemsAction, KTGetItemsAction)

} // namespace kestrune
