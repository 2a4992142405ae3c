/*
 * Filters people or groups of the contacts application. The constructor describes both item types
 * to the base class; runWithInput() turns the criteria for the current type into a search element,
 * looks up the record of each input item in the contacts store and tests it. What is passed on is
 * the item's own specifier, not the record, in the order of the input.
 */
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/PredicateEditorSupport/_KTAddressBookItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTPredicateEditorAction.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"

namespace kestrune {

constexpr char PersonType[] = "com.vantrel.addressbook.person-object";
constexpr char GroupType[] = "com.vantrel.addressbook.group-object";

/// Keeps the people or groups of the contacts application that meet its criteria, as the contacts store finds them.
class FilterContactsAction : public _KTPredicateEditorAction {
public:
    FilterContactsAction()
    {
        const auto& factory = _KTAddressBookItemsRowTemplateFactory::sharedInstance();
        QList<ItemTypeInfo> table;
        for (const auto& [type, name] : { std::pair { PersonType, "Filter People" }, { GroupType, "Filter Groups" } }) {
            // The tag is the size of the table before the entry is added: 0 for people, 1 for
            // groups.
            table.append({ .acceptsTypes = { type },
                .formattingStringsFilename = "AddressBookItemsPredicateEditor",
                .rowTemplates = factory.rowTemplatesForItemType(type),
                .name = name,
                .itemTag = static_cast<int>(table.size()),
                .factory = &factory });
        }
        setPerItemTypeInfo(std::move(table));
    }

    Value runWithInput(const Value& input, Error* error) override
    {
        const auto criteria = predicate(error);
        if (!criteria) {
            // Criteria can be missing without an error having been set. One that predicate() did
            // set is more precise and is kept.
            if (error && !*error)
                *error
                    = KTError(KTActionFailedError, KTLocalized("The action \\U201C%@\\U201D has no criteria.", name()));
            return {};
        }
        const auto element
            = _KTAddressBookItemsRowTemplateFactory::sharedInstance().convertToSearchElementFromUIPredicate(
                *criteria, itemType());
        ContactsStore* store = KTAddressBookSoftLinking::ABAddressBook();
        const auto application = ScriptingApplication::withName("Contacts");
        // The element does the matching, the store supplies the records and the application
        // resolves the specifiers, so without one of them no item could be judged.
        if (!element || !store || !application) {
            reportError(error,
                KTError(KTActionFailedError,
                    KTLocalized(
                        "The action \\U201C%@\\U201D cannot filter items of the type %@.", name(), itemType())));
            return {};
        }

        Descriptor kept = Descriptor::list();
        // Input that is not a Descriptor counts as an empty list, so the result is then an empty
        // list and not an error.
        for (const Descriptor& item : input.as<Descriptor>().value_or(Descriptor::list()).toList()) {
            // Only a specifier refers to an object whose identifier can be asked for; other items
            // are dropped.
            if (!item.isSpecifier())
                continue;
            // The key of a person's or a group's specifier is the store's identifier.
            const QString identifier = application->objectWithSpecifier(item).propertyValue("ID  ").toString();
            // Both branches are brought to the same optional type, so that one check serves people
            // and groups. An item without a record is left out.
            const auto record = itemType() == GroupType ? std::optional<ContactRecord>(store->group(identifier))
                                                        : std::optional<ContactRecord>(store->person(identifier));
            if (record && element->matches(*record))
                kept.append(item);
        }
        return kept;
    }
};
KT_REGISTER_ACTION(FilterContactsAction, _KTPredicateEditorAction)

} // namespace kestrune
