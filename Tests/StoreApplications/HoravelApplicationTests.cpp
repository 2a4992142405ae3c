/*
 * Checks how the calendar application answers scripts, the scripting bridge and the generated
 * action templates, with iCalendar files on disk as its data. A listener empties the calendars
 * folder before a test here starts, then the fixture or the test itself writes files, so no test
 * may count on what another left. Questions go in as script text, or as specifiers through
 * ScriptingApplication, and the answers are compared as source text or as values. The fixture
 * counts its event times from today, apart from one old event, so that filters on the current date
 * hold whenever the tests run.
 */
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Stores/CalendarStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/Locations.h"
#include "Tests/StoreApplications/ScriptTemplates.h"

#include <QDir>

namespace kestrune {
namespace {

// The expression under test takes the place of %1. The last test passes a block of several lines
// instead, because its script has a repeat loop, which a one-line tell cannot hold.
const QString InCalendar = R"(tell application "Calendar" to %1)";

/// Each test finds the calendars that it writes and no others, also when the program runs them all.
class EmptiesTheCalendars : public testing::EmptyTestEventListener {
    // GoogleTest calls this before it constructs the test object, so the folder is emptied before
    // SetUp writes to it. Emptying it later would delete the test's own files.
    void OnTestStart(const testing::TestInfo& test) override
    {
        // The prefix matches both suites used here, HoravelApplicationTest and HoravelApplication,
        // and leaves the folder alone for suites with other names.
        if (std::string_view(test.test_suite_name()).starts_with("HoravelApplication"))
            QDir(Locations::path(Folder::Calendars)).removeRecursively();
    }
};
// The constant exists for its initialiser, which registers the listener before main runs any test.
// Append takes ownership of the listener, so nothing here deletes it.
const bool calendarsAreEmptied = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EmptiesTheCalendars);
    return true;
}();

/// Today, or as many days away, at that hour.
QByteArray at(int days, int hour)
{
    // The date is the local one, but the hour is in UTC. On 14 May 2024, at(1, 10) gives
    // "20240515T100000Z".
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, 0), Qt::UTC).toString("yyyyMMddThhmmssZ").toUtf8();
}

QByteArray event(const QByteArray& uid, const QByteArray& summary, const QByteArray& lines)
{
    // The lines come without a final line break, since one is added here. The breaks stay plain
    // until writeCalendar turns them into CRLF.
    return "BEGIN:VEVENT\nUID:" + uid + "\nSUMMARY:" + summary + '\n' + lines + "\nEND:VEVENT\n";
}

// The folder becomes the calendar's uid and the title its name, as the first test's answers show.
// The items must end with a line break, or END:VCALENDAR would run on from the last of them.
void writeCalendar(const QString& folder, const QByteArray& title, QByteArray items)
{
    writeFile(Locations::path(Folder::Calendars, folder + "/displayname"), title);
    items = "BEGIN:VCALENDAR\nVERSION:2.0\n" + items + "END:VCALENDAR\n";
    // iCalendar lines end in CRLF. The replacement comes last so that it reaches the wrapper and
    // the items alike; items that already had CRLF would end up with a doubled carriage return.
    writeFile(Locations::path(Folder::Calendars, folder + "/items.ics"), items.replace("\n", "\r\n"));
}

// The module is opened at the first call and the same store serves later ones, so it stays open
// while the folder beneath it is emptied and refilled between tests.
CalendarStore& store()
{
    static CalendarStore* const store = StoreModule::open(CalendarStore::moduleName).value().store<CalendarStore>();
    return *store;
}

/// A calendar at home, with a daily event, one tomorrow, an old one and a to-do; and one at work.
class HoravelApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The standup began three days ago and repeats daily, the dentist is tomorrow, and the
        // trip has dates without times, which makes it an all-day event. They are written out of
        // date order, so that the answers show the sorting.
        writeCalendar("home", "Home",
            event("standup", "Standup", "DTSTART:" + at(-3, 9) + "\nDURATION:PT15M\nRRULE:FREQ=DAILY")
                + event("dentist", "Dentist", "DTSTART:" + at(1, 10) + "\nDTEND:" + at(1, 11) + "\nLOCATION:Main St")
                + event("trip", "Trip", "DTSTART;VALUE=DATE:20140514\nDTEND;VALUE=DATE:20140516")
                + "BEGIN:VTODO\nUID:rent\nSUMMARY:Pay rent\nDUE:" + at(1, 0) + "\nPRIORITY:1\nEND:VTODO\n");
        writeCalendar("work", "Work",
            event("review", "Review",
                "DTSTART:" + at(0, 14) + "\nDURATION:PT1H\nATTENDEE;CN=Ann:mailto:ann@example.org"));
    }
};

TEST_F(HoravelApplicationTest, AnswersForCalendarsEventsAndToDos)
{
    // Events come calendar by calendar and by start within one: Review is today and Dentist
    // tomorrow, yet Review is last because its calendar is. An event asked of the wrong calendar,
    // or one that does not exist, gives -1728, the script error for an object that cannot be
    // found.
    expectOutcomes(
        {
            { "name of every calendar", R"({"Home", "Work"})" },
            { "uid of every calendar", R"({"home", "work"})" },
            { "summary of every event of calendar \"Home\"", R"({"Trip", "Standup", "Dentist"})" },
            { "summary of every event", R"({"Trip", "Standup", "Dentist", "Review"})" },
            { "summary of every todo", R"({"Pay rent"})" },
            { "priority of todo 1 of calendar \"Home\"", "high priority" },
            { "recurrence of event id \"standup\"", R"("FREQ=DAILY")" },
            { "recurrence of event id \"dentist\"", "missing value" },
            { "location of event id \"dentist\"", R"("Main St")" },
            { "allday event of event id \"trip\"", "true" },
            { "attendee names of event id \"review\"", R"({"Ann"})" },
            { "name of calendar of event id \"review\"", R"("Work")" },
            { "summary of events of calendar \"Home\" whose start date < (current date)", R"({"Trip", "Standup"})" },
            { "summary of event id \"review\" of calendar \"Home\"", "error -1728" },
            { "summary of event id \"none\"", "error -1728" },
        },
        InCalendar);
}

TEST_F(HoravelApplicationTest, IsReachedThroughTheBridgeByTheStoresIdentifiers)
{
    const auto calendar = ScriptingApplication::withBundleIdentifier("com.vantrel.Horavel");
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->name(), "Horavel");
    ScriptingObject root = calendar->root();
    EXPECT_EQ(root.elements("wres").value().size(), 2);

    // The store's own identifier for the event is the yardstick: the route through the calendar
    // and the route straight from the root must both end at it.
    const CalendarEvent standup = store().event("standup").value();
    const ScriptingObject found = root.elementWithID("wres", Descriptor::text("home"))
                                      .elementWithID("wrev", Descriptor::text("standup"))
                                      .get()
                                      .value();
    EXPECT_EQ(found.qualifiedSpecifier(),
        root.elementWithID("wrev", Descriptor::text(standup.identifier)).qualifiedSpecifier());
    EXPECT_EQ(found.propertyValue(PropertyCode::ID), Value(standup.identifier));
    // The UID alone, which no other calendar holds, reaches it too.
    EXPECT_EQ(root.elementWithID("wrev", Descriptor::text("standup")).get().value().propertyValue(PropertyCode::ID),
        Value(standup.identifier));
    EXPECT_EQ(found.propertyValue("wr1s"), Value(standup.startDate));
    EXPECT_EQ(found.propertyValue("wr15"), Value("FREQ=DAILY"));
    EXPECT_EQ(found.propertyValue("wr11"), Value("Standup"));

    // A specifier that is made without asking the application, with the identifier as plain text.
    const Descriptor made = Descriptor::specifier("wret", KeyForm::ID, Descriptor::plainText("rent"));
    // The object is asked for a property directly, with no get() before it, so the property
    // request itself has to resolve the specifier.
    EXPECT_EQ(calendar->objectWithSpecifier(made).propertyValue("wr11"), Value("Pay rent"));
    EXPECT_EQ(
        root.elementWithID("wres", Descriptor::text("work")).get()->propertyValue(PropertyCode::Name), Value("Work"));

    // The UID exists, but in the other calendar, so a lookup through a container must not fall
    // back on the rest of the store.
    Error error;
    EXPECT_FALSE(root.elementWithID("wres", Descriptor::text("work"))
                     .elementWithID("wrev", Descriptor::text("standup"))
                     .get(&error));
    EXPECT_EQ(error.code(), ScriptErrorNumber::NoSuchObject);
    // A calendar is had by its folder's name, but a path that leads elsewhere finds nothing.
    EXPECT_FALSE(root.elementWithID("wres", Descriptor::text("../home")).get());
}

TEST_F(HoravelApplicationTest, ShowsAnEventThatWasJustAdded)
{
    const Calendar added = store().addCalendar("Kestrune").value();
    CalendarEvent alarm;
    alarm.calendarIdentifier = added.identifier;
    alarm.title = "Wake up";
    alarm.startDate = alarm.endDate = QDateTime::currentDateTimeUtc();
    // The stored copy is kept because the search below needs its identifier, which is not set in
    // alarm here.
    const CalendarEvent stored = store().addEvent(alarm).value();

    // What installing a calendar alarm asks of the application.
    const auto calendar = ScriptingApplication::withBundleIdentifier("com.vantrel.Horavel");
    Error error;
    // The calendar is found by name and the event by identifier, straight after the store added
    // them, with no reload in between.
    const auto found = calendar->root()
                           .elementNamed("wres", "Kestrune")
                           .elementWithID("wrev", Descriptor::fromValue(stored.identifier))
                           .get(&error);
    ASSERT_TRUE(found) << error;
    EXPECT_TRUE(calendar->root().sendEvent(Descriptor::event("misc", "actv"), &error));
    EXPECT_TRUE(found->sendEvent(Descriptor::event("wrbt", "aec3"), &error));
    // This has to come before the next call, which fails on purpose and fills the same error.
    EXPECT_FALSE(error) << error;
    EXPECT_FALSE(found->sendEvent(Descriptor::event("wrbt", "none"), &error));
    EXPECT_EQ(error.code(), ScriptErrorNumber::NotUnderstood);
}

QString calendarScript(const char* key)
{
    // Without a definition the script is empty text, which spares the callers a null check.
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Horavel");
    return definition ? definition->scripts()[key].toString() : QString();
}

TEST_F(HoravelApplicationTest, ItsTemplatesFindAndFilter)
{
    const auto summaries = [](const QString& source) { return propertyOf("Horavel", "summary", runResult(source)); };
    // The window runs for eight days from currentDate. Review is expected whatever the hour of the
    // run, so currentDate has to be the start of today. Standup stays out although it repeats
    // inside the window, because its start date is three days back.
    EXPECT_EQ(
        summaries(formatString(calendarScript("find every item"), "Horavel", "calendar",
            "events of i whose start date is greater than or equal to currentDate and start date < (currentDate + "
            "7 * days + 24 * hours)")),
        R"({"Dentist", "Review"})");
    EXPECT_EQ(summaries(formatString(calendarScript("find every item"), "Horavel", "calendar",
                  R"(todos of i whose summary contains "rent")")),
        R"({"Pay rent"})");
    EXPECT_EQ(summaries(formatString(calendarScript("find every item"), "Horavel", "calendar",
                  "todos of i whose priority is high priority")),
        R"({"Pay rent"})");
    EXPECT_EQ(summaries(formatString(calendarScript("find items"), "Horavel", R"(events of calendar "Work" )")),
        R"({"Review"})");
    EXPECT_EQ(
        propertyOf("Horavel", "name",
            runResult(formatString(calendarScript("find items"), "Horavel", R"(calendars whose name is "Home")"))),
        R"({"Home"})");

    // The input mixes four events, a to-do and a number, so the filter has to pass over items of
    // another class and one that is no object of the application.
    Descriptor input = runResult(InCalendar.arg("every event")).value();
    for (const Descriptor& todo : runResult(InCalendar.arg("every todo")).value().items())
        input.append(todo);
    input.append(Descriptor::integer(3));
    const auto kept = [&](const QString& loop) {
        return propertyOf("Horavel", "summary",
            runResult(formatString(calendarScript("filter items"), "Horavel", loop), runArguments(input)));
    };
    EXPECT_EQ(kept(plainLoop("event", R"( and calendar of currentItem is calendar "Home")")),
        R"({"Trip", "Standup", "Dentist"})");
    EXPECT_EQ(kept(plainLoop("event", " and location of currentItem contains \"Main\"")), R"({"Dentist"})");
    EXPECT_EQ(kept(plainLoop("todo", R"( and priority of currentItem is "high priority")")), R"({"Pay rent"})");
    // 24 * hours is 86400 seconds, so the two offsets cancel out and the due date is compared with
    // currentDate itself. The rent, due tomorrow, passes.
    EXPECT_EQ(kept(plainLoop("todo", " and due date of currentItem > (currentDate + 24 * hours + -86400)")),
        R"({"Pay rent"})");
}

/// An invitation in two calendars and its update, and a series whose change is kept in a file of its own.
TEST(HoravelApplication, TellsApartTheEventsThatShareAnIdentifier)
{
    // This is a plain TEST, so the fixture's calendars are absent. No displayname is written
    // either, which is why the name of the calendar is expected to be its folder, "work".
    const auto write = [](const QString& path, const QByteArray& lines) {
        QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\n" + lines + "\nEND:VEVENT\nEND:VCALENDAR\n";
        writeFile(Locations::path(Folder::Calendars, path), text.replace("\n", "\r\n"));
    };
    write("home/invite.ics", "UID:invite\nSEQUENCE:1\nDTSTART:20170321T120000Z\nSUMMARY:Invite");
    // It has the same UID as the file before it and a higher SEQUENCE, so this version answers to
    // plain "invite" in its calendar, while the older one is called "invite.ics/invite".
    write("home/invite-moved.ics", "UID:invite\nSEQUENCE:2\nDTSTART:20170321T140000Z\nSUMMARY:Invite (moved)");
    write("work/invite.ics", "UID:invite\nSEQUENCE:1\nDTSTART:20170321T120000Z\nSUMMARY:Invite at work");
    write("home/daily.ics", "UID:daily\nDTSTART:20170320T090000Z\nRRULE:FREQ=DAILY;COUNT=5\nSUMMARY:Daily");
    // RECURRENCE-ID names the occurrence of 22 March that moves from 09:00 to 10:00. It is an
    // event of its own, found as "daily/20170322T090000Z".
    write("home/daily-later.ics",
        "UID:daily\nRECURRENCE-ID:20170322T090000Z\nDTSTART:20170322T100000Z\nSUMMARY:Daily, later");

    // Asks for each event again by the uid it gave. If two events gave the same uid, a summary
    // would come twice or the lookup would fail, and the list would differ from the plain one.
    const char* eachByItsReference = "set found to {}\n"
                                     "repeat with e in every event\n"
                                     "set found to found & {summary of event id (uid of e)}\n"
                                     "end repeat\n"
                                     "return found";
    // Some expected texts need the raw string delimiter x, because the quote after "(moved)" would
    // otherwise end the literal early.
    expectOutcomes(
        {
            { "summary of every event",
                R"x({"Daily", "Invite", "Invite (moved)", "Daily, later", "Invite at work"})x" },
            { eachByItsReference, R"x({"Daily", "Invite", "Invite (moved)", "Daily, later", "Invite at work"})x" },
            { "count of (every event whose summary begins with \"Invite\")", "3" },
            { "recurrence of every event whose summary begins with \"Daily\"",
                R"({"FREQ=DAILY;COUNT=5", missing value})" },
            { "summary of every event of calendar id \"work\"", R"({"Invite at work"})" },
            { "name of calendar of every event whose summary is \"Invite at work\"", R"({"work"})" },
            { "uid of every event of calendar id \"work\"", R"({"work/invite"})" },
            // In its calendar, an item is had by its UID as the file gives it, whatever other calendars hold; that
            // is the current version's, and an older one's name says its file.
            { "summary of event id \"invite\" of calendar id \"work\"", R"("Invite at work")" },
            { "summary of event id \"invite\" of calendar id \"home\"", R"x("Invite (moved)")x" },
            { "summary of event id \"invite.ics/invite\" of calendar id \"home\"", R"("Invite")" },
            { "summary of event id \"daily/20170322T090000Z\" of calendar id \"home\"", R"("Daily, later")" },
            { "summary of event id \"home/invite\" of calendar id \"home\"", R"x("Invite (moved)")x" },
            { "summary of event id \"home/invite\" of calendar id \"work\"", "error -1728" },
            // The UID alone could be either.
            { "summary of event id \"invite\"", "error -1728" },
        },
        "tell application \"Calendar\"\n%1\nend tell");
}

} // namespace
} // namespace kestrune
