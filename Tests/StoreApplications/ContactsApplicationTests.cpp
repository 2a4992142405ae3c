/*
 * Runs AppleScript against the Contacts application on a small address book that is written afresh
 * for each test. The first test compares queries with their expected source text or error, and the
 * second ties scripting objects to the cards in the store. The third fills in the application's
 * own find and filter templates and runs them.
 */
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Stores/ContactsStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/Locations.h"
#include "Tests/StoreApplications/ScriptTemplates.h"

namespace kestrune {
namespace {

const QString InContacts = R"(tell application "Contacts" to %1)";

class ContactsApplicationTest : public testing::Test {
protected:
    // The cards differ on purpose. Ann has no FN, so her name has to be composed from N, while Bob
    // has an FN but no email, phone or birthday. Family is a group card that names Ann by her UID,
    // and Choir exists only as a category on Ann's card. The line ends become CRLF, as the vCard
    // format asks.
    void SetUp() override
    {
        QByteArray cards = "BEGIN:VCARD\nVERSION:3.0\nUID:ann\nN:García;Ann;;;\nORG:Acme;Sales\nCATEGORIES:Choir\n"
                           "EMAIL;TYPE=HOME:ann@example.org\nEMAIL;TYPE=WORK:ann@acme.example\nTEL;TYPE=CELL:555\n"
                           "ADR;TYPE=HOME:;;1 Main St;Springfield;;12345;Utopia\nBDAY:1970-05-12\nEND:VCARD\n"
                           "BEGIN:VCARD\nVERSION:3.0\nUID:bob\nFN:Bob Stone\nN:Stone;Bob;;;\nORG:Other\nEND:VCARD\n"
                           "BEGIN:VCARD\nVERSION:4.0\nUID:family\nKIND:group\nFN:Family\nMEMBER:urn:uuid:ann\n"
                           "END:VCARD\n";
        writeFile(Locations::path(Folder::Contacts, "book/all.vcf"), cards.replace("\n", "\r\n"));
    }
};

TEST_F(ContactsApplicationTest, AnswersForPeopleAndGroups)
{
    // An email or address id is the person's id, a slash and a position counted from 1, so "ann/2"
    // is Ann's second email and "ann/3" names nothing. An absent property gives missing value,
    // whereas an absent object gives error -1728. Matching ignores case: "acme" finds "Acme". A
    // birthday without a time is given as noon.
    expectOutcomes(
        {
            { "name of every person", R"({"Ann García", "Bob Stone"})" },
            { "id of every person", R"({"ann", "bob"})" },
            { "last name of people whose organization contains \"acme\"", R"({"García"})" },
            { "department of person id \"ann\"", R"("Sales")" },
            { "birth date of person id \"ann\"", R"(date "1970-05-12 12:00:00")" },
            { "nickname of person id \"ann\"", "missing value" },
            { "value of every email of person id \"ann\"", R"({"ann@example.org", "ann@acme.example"})" },
            { "label of every email of person id \"ann\"", R"({"home", "work"})" },
            { "value of email id \"ann/2\"", R"("ann@acme.example")" },
            { "value of email id \"ann/2\" of person id \"ann\"", R"("ann@acme.example")" },
            // A person's emails are only that person's.
            { "value of email id \"ann/2\" of person id \"bob\"", "error -1728" },
            { "city of address id \"ann/1\" of person id \"bob\"", "error -1728" },
            { "value of every phone", R"({"555"})" },
            { "city of address 1 of person id \"ann\"", R"("Springfield")" },
            { "count of every email of person id \"bob\"", "0" },
            { "name of every group", R"({"Family", "Choir"})" },
            { "name of every group of person id \"ann\"", R"({"Family", "Choir"})" },
            { "name of every person of group \"Family\"", R"({"Ann García"})" },
            { "value of email id \"ann/3\"", "error -1728" },
            { "name of person id \"nobody\"", "error -1728" },
        },
        InContacts);
}

TEST_F(ContactsApplicationTest, APersonsSpecifierNamesTheCard)
{
    const auto contacts = ScriptingApplication::withBundleIdentifier("com.vantrel.AddressBook");
    ASSERT_TRUE(contacts);
    // The store is opened directly, so that the scripting objects can be checked against the cards
    // themselves.
    ContactsStore& store = *StoreModule::open(ContactsStore::moduleName).value().store<ContactsStore>();
    const QList<ScriptingObject> people = contacts->root().elements("prsn").value();
    // The group card must not count as a person. The assertion also keeps the loop from passing on
    // an empty list.
    ASSERT_EQ(people.size(), 2);
    for (const ScriptingObject& person : people) {
        // The key inside the specifier has to be the one by which the store finds the same card.
        const QString key = person.qualifiedSpecifier().descriptorForKeyword(Keyword::KeyData)->stringValue().value();
        EXPECT_EQ(person.propertyValue(PropertyCode::Name), Value(store.person(key).value().compositeName()));
    }
}

TEST_F(ContactsApplicationTest, ItsTemplatesFindAndFilter)
{
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Contacts");
    ASSERT_TRUE(definition);
    const QString findItems = definition->scripts()["find items"].toString();
    EXPECT_EQ(propertyOf("Contacts", "name",
                  runResult(formatString(findItems, "Contacts", R"(people whose last name begins with "gar")"))),
        R"({"Ann García"})");
    // Bob has no birth date, and comparing it must leave him out without an error. Ann's is from
    // 1970, so the result does not depend on the day of the run.
    EXPECT_EQ(
        propertyOf("Contacts", "name",
            runResult(formatString(findItems, "Contacts", R"(people whose birth date < (currentDate - 365 * days))"))),
        R"({"Ann García"})");

    // The input mixes two people with a group and the plain text "person". The filter has to drop
    // the last two without failing, even though the text equals the class name.
    Descriptor input = runResult(InContacts.arg("every person")).value();
    input.append(runResult(InContacts.arg("group \"Family\"")).value());
    input.append(Descriptor::text("person"));
    const QString filter = definition->scripts()["filter items"].toString();
    // The condition begins with "and" because it continues a test that is already in the loop. Ann
    // fails it, as her organization is Acme, which leaves Bob.
    EXPECT_EQ(propertyOf("Contacts", "name",
                  runResult(formatString(filter, "Contacts",
                                plainLoop("person", R"( and organization of currentItem contains "Other")")),
                      runArguments(input))),
        R"({"Bob Stone"})");
}

} // namespace
} // namespace kestrune
