/*
 * Answers questions about people and groups from the parsed ".vcf" files below the contacts
 * folder. Lists are gathered through files(), which asks the shared cache under the lock and hands
 * back pointers that are then read with the lock free. person() asks the cache for just the file
 * that holds the identifier, while group() searches the whole list that groups() builds.
 */
#include "Platform/Stores/Contacts/ContactsFile.h"
#include "Platform/Stores/ContactsStore.h"
#include "Platform/Stores/ParsedFiles.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {
namespace {

template <class Record> std::optional<Record> find(const QList<Record>& records, const QString& identifier)
{
    const auto found = std::ranges::find(records, identifier, &Record::identifier);
    return found != records.end() ? std::optional(*found) : std::nullopt;
}

// The same name gives the same identifier at each call, "category:Friends" for "Friends", which is
// what lets group() find a category again.
ContactGroup groupForCategory(const QString& name, const QStringList& members)
{
    ContactGroup group;
    group.identifier = "category:" + name;
    group.properties[ContactProperty::GroupName] = { { {}, name } };
    group.memberIdentifiers = members;
    return group;
}

class FileContactsStore final : public ContactsStore {
public:
    QList<Person> people() override
    {
        QList<Person> people;
        for (const auto& file : files())
            people += file->people;
        return people;
    }

    std::optional<Person> person(const QString& identifier) override
    {
        const std::lock_guard lock(m_mutex);
        const auto file = m_files.holding(identifier, Locations::path(Folder::Contacts));
        return file ? find(file->people, identifier) : std::nullopt;
    }

    QList<ContactGroup> groups() override
    {
        QList<ContactGroup> groups;
        // A category that several files name becomes one group with the members of them all, and
        // the map puts these groups in order of name.
        QMap<QString, QStringList> categories;
        for (const auto& file : files()) {
            groups += file->groups;
            for (const auto& [name, members] : file->categories.asKeyValueRange())
                categories[name] += members;
        }
        for (const auto& [name, members] : categories.asKeyValueRange())
            groups.append(groupForCategory(name, members));
        return groups;
    }

    std::optional<ContactGroup> group(const QString& identifier) override { return find(groups(), identifier); }

    // A chosen identifier settles the answer: when no card has it, "me.vcf" is not tried.
    std::optional<Person> me() override
    {
        // Every program of the user's has the same own card, whatever its own domain is.
        if (const auto chosen = UserDefaults::forDomain("com.vantrel.Kestrune").value("KTOwnContactCard").asString())
            return person(*chosen);
        for (const auto& file : files()) {
            if (file->path.endsWith("/me.vcf") && !file->people.isEmpty())
                return file->people.first();
        }
        return std::nullopt;
    }

    NameOrdering defaultNameOrdering() const override
    {
        // "hu_HU" is cut at the underscore to "hu". With no preferred language the text is empty,
        // and the first name comes first.
        static const QStringList familyNameFirst { "hu", "ja", "ko", "vi", "zh" };
        return familyNameFirst.contains(Bundle::preferredLanguages().value(0).section('_', 0, 0))
            ? NameOrdering::LastNameFirst
            : NameOrdering::FirstNameFirst;
    }

private:
    QList<ParsedFiles<ContactsFile>::Pointer> files()
    {
        // The mutex is not recursive, so no caller may hold it here.
        const std::lock_guard lock(m_mutex);
        return m_files.in(foldersIn(Locations::path(Folder::Contacts)));
    }

    std::mutex m_mutex;
    ParsedFiles<ContactsFile> m_files { "vcf" };
};

} // namespace
} // namespace kestrune

KT_EXPORT_STORE(kestrune::ContactsStore, kestrune::FileContactsStore)
