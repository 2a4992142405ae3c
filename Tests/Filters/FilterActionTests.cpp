/*
 * Runs the installed filter actions from end to end: media, mail or contact files are written to
 * disk, a script asks the application for its items, and the action keeps those that meet a
 * criterion. The helper `kept` carries out that path and reduces the outcome to one string, so
 * that names and errors can be compared alike. Files have to be in place before `kept` is called,
 * and where a test redirects a folder, it does so before writing into it.
 */
#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Scripting/Script.h"
#include "Platform/System/Locations.h"
#include "Tests/Filters/FilterTesting.h"
#include "Tests/StoreApplications/MediaFiles.h"

#include <QDir>

namespace kestrune {
namespace {

using Stored = _KTPredicateUtilities;
using enum PredicateOperator;

// Ignoring case and diacritics lets "library" find "Library" and "jose" find "José" in the tests
// below.
Predicate text(const QString& keyPath, PredicateOperator type, const QString& value)
{
    return Predicate::compare(keyPath, type, value, IgnoringCaseAndDiacritics);
}

/// Runs the installed filter with the criteria, as the editor made them, on every item that the script finds, and
/// answers the names (or another property) of those that it keeps, or its error.
QString kept(const char* identifier, const QString& itemType, const Predicate& criteria, const QString& items,
    FourCharCode property = "pnam")
{
    // The application's name is taken from between the first pair of quotation marks: `every track
    // of application "Melvary"` gives Melvary. A query without quotation marks would leave the
    // name empty.
    const QString application = items.section(u'"', 1, 1);
    Error error;
    // A failed script is reported as "no input", so it cannot be mistaken for a filter that kept
    // nothing.
    const auto input = Script(QString(R"(tell application "%1" to %2)").arg(application, items)).execute(&error);
    if (!input)
        return "no input: " + error.description();

    // A copy is configured, so the parameters set here do not stay on the action that the registry
    // hands out. The identifier has to be a registered one, because the result is used without a
    // check.
    const auto filter
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier)->realAction()->copy();
    filter->parameters().set("itemType", itemType);
    // The predicate is passed in its archived form, and both parameters have to be set before the
    // action runs.
    filter->parameters().set("predicate", *criteria.archive());
    // Run alone, the action is given the items as they are, which a workflow would first narrow to the item type.
    const Value output = filter->runWithInput(*input, &error);
    // The error is looked at before the output, which would otherwise read as an empty list.
    if (error)
        return "error: " + error.description();

    const auto scripting = ScriptingApplication::withName(application);
    QStringList names;
    // Output that is not a descriptor counts as no items and gives an empty string.
    for (const Descriptor& item : output.as<Descriptor>().value_or(Descriptor()).toList())
        names.append(scripting->objectWithSpecifier(item).propertyValue(property).toString());
    return names.join(u'|');
}

TEST(FilterActions, KeepTheTracksThatMeetTheCriteria)
{
    // The folder is replaced before the files are written, and the subscription is held in a
    // variable until the test ends.
    const Subscription folder = Locations::replace(Folder::Music, scratchPath("Music"));
    // The tracks are made to differ where the criteria look: rating (80, 40 and 100), year,
    // artist, genre and, for Green alone, the compilation mark.
    writeMP3(scratchPath("Music/Blue.mp3"), { "Blue", "Ann Lee", "Colours", "Jazz", 1999, 1, 2, 80, false });
    writeMP3(scratchPath("Music/Red.mp3"), { "Red", "Bob", "Colours", "Rock", 2001, 2, 2, 40, false });
    writeFLAC(scratchPath("Music/Green.flac"), { "Green", "Ann Lee", "", "Blues", 2001, 0, 0, 100, true });

    constexpr char Music[] = "com.vantrel.Kestrune.FilterMusic";
    constexpr char Tracks[] = "com.vantrel.melvary.track-object";
    const QString every = R"(every track of application "Melvary")";
    // The 3 is not compared with the written number as it stands, since 40 is greater than 3 and
    // Red is still left out.
    EXPECT_EQ(kept(Music, Tracks, Predicate::compare("rating", Greater, 3), every), "Blue|Green");
    // Green is kept for its genre, "Blues", and Blue for its title.
    EXPECT_EQ(kept(Music, Tracks, text("anyContent", Contains, "blue"), every), "Blue|Green");
    // Either condition alone would keep a second track: Blue has the artist but is from 1999, and
    // Red is from 2001 but by Bob.
    EXPECT_EQ(
        kept(Music, Tracks,
            Predicate::allOf({ text("artist", Equal, "ann lee"), Predicate::compare("year", Equal, 2001) }), every),
        "Green");
    EXPECT_EQ(kept(Music, Tracks, Predicate::compare("compilation", Equal, 1), every), "Green");
    // Tracks that were just written have no date of playing, so the result does not depend on the
    // day the test runs.
    EXPECT_EQ(kept(Music, Tracks, Stored::isTodayPredicateWithKeyPath("playedDate"), every), "");
    EXPECT_EQ(kept(Music, "com.vantrel.melvary.playlist-object", text("name", Equal, "library"),
                  R"(every playlist of application "Melvary")"),
        "Library");
    // The kind is compared as a number, so the four characters go through `code` first.
    EXPECT_EQ(kept(Music, "com.vantrel.melvary.source-object", Predicate::compare("kind", Equal, code("kLib")),
                  R"(every source of application "Melvary")"),
        "Library");
}

TEST(FilterActions, KeepTheMessagesThatMeetTheCriteria)
{
    // A Maildir consists of the folders cur, new and tmp, and a subfolder such as .Sent is a
    // Maildir of its own inside the account's.
    for (const char* maildir : { "Work", "Work/.Sent" }) {
        for (const char* part : { "cur", "new", "tmp" })
            QDir().mkpath(Locations::path(Folder::Mail, QString(maildir) + '/' + part));
    }
    writeFile(Locations::path(Folder::Mail, "Work/accountinfo"), "Name: Office\nType: POP\n");
    // Messages differ in subject and body alone. Giving both to one call of `arg` replaces them in
    // a single pass, so a "%2" within a subject would stay as it is.
    const auto message = [](const char* path, const char* subject, const char* body) {
        writeFile(Locations::path(Folder::Mail, path),
            QString("From: Ann <ann@example.org>\r\nSubject: %1\r\nDate: Wed, 14 May 2014 09:30:00 +0200\r\n\r\n%2\r\n")
                .arg(subject, body)
                .toUtf8());
    };
    // In Maildir names the letters after ":2," are flags: F is flagged, S is seen and R is replied
    // to. This message is therefore both read and flagged.
    message("Work/cur/1.a:2,FS", "Budget", "Numbers.");
    message("Work/cur/2.b:2,S", "Lunch", "About the budget.");
    message("Work/.Sent/cur/3.c:2,RS", "Re: Lunch", "Yes.");
    // A message in "new" carries no flags, which makes it the unread one.
    message("Work/new/4.d", "News", "Nothing.");

    constexpr char Mail[] = "com.vantrel.Kestrune.FilterMailItems";
    constexpr char Messages[] = "com.vantrel.mail.message-object";
    const QString every = R"(every message of application "Mail")";
    // Messages are reported by subject, through the property code that `kept` otherwise leaves at
    // its default.
    const auto subjects = [&](const Predicate& criteria) { return kept(Mail, Messages, criteria, every, "subj"); };
    // Budget matches by its subject and Lunch by its body, "About the budget."
    EXPECT_EQ(subjects(text("anyContent", Contains, "budget")), "Budget|Lunch");
    EXPECT_EQ(subjects(Predicate::compare("flaggedStatus", Equal, 1)), "Budget");
    EXPECT_EQ(subjects(Predicate::compare("readStatus", Equal, 0)), "News");
    EXPECT_EQ(subjects(Predicate::compare("wasRepliedTo", Equal, 1)), "Re: Lunch");
    EXPECT_EQ(subjects(text("subject", BeginsWith, "re:")), "Re: Lunch");
    // The account file says POP, so the first code finds the account and the second, below, finds
    // none.
    EXPECT_EQ(kept(Mail, "com.vantrel.mail.account-object", Predicate::compare("accountType", Equal, code("etpo")),
                  R"(every account of application "Mail")"),
        "Office");
    EXPECT_EQ(kept(Mail, "com.vantrel.mail.account-object", Predicate::compare("accountType", Equal, code("etim")),
                  R"(every account of application "Mail")"),
        "");
}

TEST(FilterActions, KeepThePhotosThatMeetTheCriteriaOfBothSources)
{
    const Subscription folder = Locations::replace(Folder::Pictures, scratchPath("Pictures"));
    // Ratings and widths are crossed on purpose: Wide has 4 and 1200, Narrow 5 and 600, Dull 2 and
    // 1600. Each criterion alone keeps two pictures, and together they leave one.
    writeJPEG(scratchPath("Pictures/Wide.jpg"), { "Wide", "", {}, 4, {} }, 1200, 600);
    writeJPEG(scratchPath("Pictures/Narrow.jpg"), { "Narrow", "", {}, 5, {} }, 600, 1200);
    writeJPEG(scratchPath("Pictures/Dull.jpg"), { "Dull", "", {}, 2, {} }, 1600, 900);

    constexpr char Photos[] = "com.vantrel.Kestrune.FilterPhotos";
    const QString every = R"(every photo of application "Lumisto")";
    const auto rated = Predicate::compare("rating", Greater, 3);
    const auto wide = Predicate::compare("width", Greater, 1000);
    EXPECT_EQ(kept(Photos, "com.vantrel.lumisto.photo-object", rated, every), "Narrow|Wide");
    EXPECT_EQ(kept(Photos, "com.vantrel.lumisto.photo-object", wide, every), "Dull|Wide");
    EXPECT_EQ(kept(Photos, "com.vantrel.lumisto.photo-object", Predicate::allOf({ rated, wide }), every), "Wide");
    // An unknown property makes the action fail with a reason, instead of keeping nothing or
    // everything.
    EXPECT_EQ(kept(Photos, "com.vantrel.lumisto.photo-object", Predicate::compare("colour", Equal, 1), every),
        "error: The photos can’t be filtered by these criteria.");
    // The fragment comes from the middle of "Library", so this is a test of containing and not of
    // beginning.
    EXPECT_EQ(kept(Photos, "com.vantrel.lumisto.album-object", text("name", Contains, "brar"),
                  R"(every album of application "Lumisto")"),
        "Library");
}

TEST(FilterActions, KeepThePeopleThatMeetTheCriteria)
{
    // Birthdays are compared without their year by way of their distance from today, so today is
    // fixed.
    const ManualClock clock;
    // Bob shares the surname without its accent, and his birthday is one day after Ann's. Ann's
    // category is what gives the Contacts application a group to find.
    const QByteArray cards
        = "BEGIN:VCARD\nVERSION:3.0\nUID:jose\nN:García;José;;;\nBDAY:1970-05-12\nEND:VCARD\n"
          "BEGIN:VCARD\nVERSION:3.0\nUID:ann\nN:Lee;Ann;;;\nBDAY:1990-05-12\nCATEGORIES:Choir\nEND:VCARD\n"
          "BEGIN:VCARD\nVERSION:3.0\nUID:bob\nN:Garcia;Bob;;;\nBDAY:1990-05-13\nEND:VCARD\n";
    // vCard lines end in CR LF, so the plain line feeds of the literal are replaced before
    // writing.
    writeFile(Locations::path(Folder::Contacts, "book/all.vcf"), QByteArray(cards).replace("\n", "\r\n"));

    constexpr char Contacts[] = "com.vantrel.Kestrune.FilterContacts";
    constexpr char People[] = "com.vantrel.addressbook.person-object";
    const QString every = R"(every person of application "Contacts")";
    // Both words have to be found, which excludes Bob, although "garcia" alone keeps him too.
    EXPECT_EQ(kept(Contacts, People, text("KTName", Contains, "jose garcia"), every), "José García");
    EXPECT_EQ(kept(Contacts, People, text("KTName", Contains, "garcia"), every), "José García|Bob Garcia");
    // The years 1970 and 1990 both match, and the 13th does not.
    EXPECT_EQ(kept(Contacts, People, Stored::predicateWithKeyPathIsOnDate("birthday", at("2014-05-12")), every),
        "José García|Ann Lee");
    // No group was written as such: "Choir" exists through the category on Ann's card.
    EXPECT_EQ(kept(Contacts, "com.vantrel.addressbook.group-object", text("name", Equal, "choir"),
                  R"(every group of application "Contacts")"),
        "Choir");
}

} // namespace
} // namespace kestrune
