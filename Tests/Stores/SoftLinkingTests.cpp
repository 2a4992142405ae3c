/*
 * Checks that store modules are loaded on first use, that a missing module gives null and a
 * reported failure, and that older names lead to the same types and stores. What is loaded belongs
 * to the whole process, so the tests about loading do their work only in a fresh one. A web
 * archive test at the end reads a page's address from a property list.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/FreshSandboxes.h"
#include "Tests/Support/Testing.h"

#include <QFile>

namespace kestrune {
namespace {

bool isLoaded(const char* library)
{
    // Linux lists the mapped files of the running process here, so a library shows up once it is
    // loaded.
    QFile maps("/proc/self/maps");
    return maps.open(QFile::ReadOnly) && maps.readAll().contains(library);
}

TEST(SoftLinking, LoadsAStoreOnlyWhenItIsAskedFor)
{
    if (!runsInAFreshProcess())
        return;
    // Plain calendar values work without the module; only asking for the store loads it.
    EXPECT_EQ(Value(Calendar { "a", "Home" })["title"], Value("Home"));
    EXPECT_FALSE(KTEventKitSoftLinking::isLinked());
    EXPECT_FALSE(isLoaded("/libical."));

    EXPECT_EQ(KTEventKitSoftLinking::EKEventStore(), KTCalendarStoreSoftLinking::CalCalendarStore());
    EXPECT_TRUE(KTEventKitSoftLinking::isLinked());
    EXPECT_TRUE(isLoaded("/libical."));
    EXPECT_FALSE(isLoaded("/Contacts.so"));
    EXPECT_EQ(KTEventKitSoftLinking::framework().symbol("noSuchFunction"), nullptr);
}

TEST(SoftLinking, ReportsAMissingModule)
{
    if (!runsInAFreshProcess())
        return;
    QStringList failures;
    const auto handler = replaceAssertionHandler([&](const QString& message, auto) { failures.append(message); });
    // With the System folder pointing at an empty place, no module can be found until cancel()
    // below puts the real one back.
    auto emptySystem = Locations::replace(Folder::System, scratchPath());

    EXPECT_EQ(KTAddressBookSoftLinking::ABAddressBook(), nullptr);
    // One that needs no module opens wherever the modules are, and answers nothing.
    EXPECT_FALSE(KTSyncoraSyncSoftLinking::isLinked());
    EXPECT_EQ(KTSyncoraSyncSoftLinking::SYCPrefsCenter(), nullptr);
    EXPECT_TRUE(KTSyncoraSyncSoftLinking::isLinked());
    EXPECT_EQ(failures, QStringList { "Loading AddressBook" });

    emptySystem.cancel();
    // The failure is not remembered: the same call succeeds once the modules can be found again.
    EXPECT_NE(KTAddressBookSoftLinking::ABAddressBook(), nullptr);
}

TEST(SoftLinking, GivesTheContactsSearchElementsByTheirOlderName)
{
    using SearchElement = KTAddressBookSoftLinking::ABSearchElement;
    const SearchElement element { KTAddressBookSoftLinking::kABFirstNameProperty, {}, {}, "Ada",
        ContactComparison::PrefixMatchCaseInsensitive };
    Person person;
    person.properties[ContactProperty::FirstName] = { { {}, "adam" } };
    EXPECT_TRUE(element.matches(person));
    person.properties[ContactProperty::FirstName] = { { {}, "Eve" } };
    EXPECT_FALSE(element.matches(person));
}

TEST(WebArchive, KnowsTheAddressOfItsPage)
{
    const Dictionary page { { "WebMainResource", Dictionary { { "WebResourceURL", "https://example.org/" } } } };
    EXPECT_EQ(WebArchive::fromData(PropertyList::encode(page).value()).value().mainResourceUrl(),
        QUrl("https://example.org/"));
    EXPECT_FALSE(WebArchive::fromData("<html>"));
}

} // namespace
} // namespace kestrune
