#pragma once

#include "Platform/Stores/ContactRecords.h"

namespace kestrune {

/// The user's contacts: the cards in the ".vcf" files of the folders below `Folder::Contacts`. A group is a card of
/// that kind, or a category that people's cards name.
///
/// Every answer comes from the files as they are now. A damaged file is logged and skipped, and nothing is ever
/// written. There is one store, which lives in a module (see `StoreModule`). Safe on any thread.
class ContactsStore {
public:
    static constexpr char moduleName[] = "Contacts";

    enum class NameOrdering { LastNameFirst = 16, FirstNameFirst = 32 };

    virtual ~ContactsStore() = default;

    virtual QList<Person> people() = 0;
    virtual std::optional<Person> person(const QString& identifier) = 0;
    virtual QList<ContactGroup> groups() = 0;
    virtual std::optional<ContactGroup> group(const QString& identifier) = 0;

    /// The user's own card: the one whose identifier is the user default "KTOwnContactCard", else the first in a file
    /// named "me.vcf".
    virtual std::optional<Person> me() = 0;
    /// As is the custom in the user's language.
    virtual NameOrdering defaultNameOrdering() const = 0;
};

} // namespace kestrune
