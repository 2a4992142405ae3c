/*
 * Writes iCalendar files into the calendars folder and checks what the store makes of them:
 * fields, recurrence, identifiers, alarms and damaged files, and also the events and tasks that
 * the store writes itself. A folder is a calendar, and an .ics file in it may hold several items.
 * A listener empties the calendars folder before each test of the suite, so the tests can reuse
 * names such as "c" and the UID "e". Expected times are mostly given in UTC, whatever zone the
 * file uses.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/Objects/Archive.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Support/Testing.h"

#include <QDir>
#include <QFile>

namespace kestrune {
namespace {

using namespace std::chrono_literals;

/// Each test of the store finds the calendars that it writes and no others, also when the program runs them all.
class EmptiesTheCalendars : public testing::EmptyTestEventListener {
    // Runs before the body of the test. The name of the suite is compared so that tests of other
    // suites in the same program keep the calendars they rely on.
    void OnTestStart(const testing::TestInfo& test) override
    {
        if (std::string_view(test.test_suite_name()) == "CalendarStore")
            QDir(Locations::path(Folder::Calendars)).removeRecursively();
    }
};
// The flag exists for its initializer, which registers the listener before main runs the tests.
// The list of listeners takes ownership of the object, so nothing here deletes it.
const bool calendarsAreEmptied = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EmptiesTheCalendars);
    return true;
}();

QDateTime utc(const char* text)
{
    // The appended Z makes the text a UTC time. Seconds may be left out: both "2014-05-14T12:25"
    // and "2014-05-14T12:25:01" are used below.
    return QDateTime::fromString(QString(text) + 'Z', Qt::ISODate);
}

// Takes lines that end in a bare \n and turns them into the \r\n of the format after adding the
// calendar around them. A body that already had \r\n would end up with \r\r\n. Returns what
// writeFile gives, which a test uses as the path of the file.
QString writeCalendar(const QString& name, QByteArray body)
{
    body = "BEGIN:VCALENDAR\nVERSION:2.0\n" + body + "END:VCALENDAR\n";
    return writeFile(Locations::path(Folder::Calendars, name), body.replace("\n", "\r\n"));
}

QByteArray event(const QByteArray& lines, const QByteArray& identifier = "e")
{
    // The lines come without a final line break, since one is added before the end of the event.
    // Events made without an identifier share the UID "e".
    return "BEGIN:VEVENT\nUID:" + identifier + '\n' + lines + "\nEND:VEVENT\n";
}

CalendarStore& store()
{
    return *KTEventKitSoftLinking::EKEventStore();
}

QStringList startsIn2014(const QString& calendar)
{
    QStringList starts;
    // The year is left out of the texts, so an event that began earlier and reaches into 2014
    // shows its start of the year before, as "12-30 00:00" does for one from 2013.
    for (const CalendarEvent& event :
        store().eventsBetween(utc("2014-01-01T00:00"), utc("2015-01-01T00:00"), { calendar }))
        starts.append(event.startDate.toUTC().toString("MM-dd hh:mm"));
    return starts;
}

TEST(CalendarStore, ReadsAnOrdinaryFile)
{
    writeFile(Locations::path(Folder::Calendars, "home/displayname"), "At home\n");
    // The fold in the summary falls between the two bytes of the é, so lines have to be joined
    // before the text is decoded. The escapes \, and \n stand for a comma and a line break, and
    // the quoted attendee name holds a comma that separates nothing.
    writeCalendar("home/all.ics",
        event("SUMMARY:Caf\xC3\n \xA9\\, then a walk\nDESCRIPTION:One\\nTwo\nLOCATION:\nURL:https://example.org/a\n"
              "DTSTART;TZID=Europe/Berlin:20140514T100000\nDURATION:PT90M\n"
              "ATTENDEE;CN=\"Doe, Ann\":mailto:ann@example.org\n"
              "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-PT10M\nEND:VALARM")
            + "BEGIN:VTODO\nUID:t\nSUMMARY:Pay\nDUE;VALUE=DATE:20140601\nPRIORITY:3\nSTATUS:COMPLETED\nEND:VTODO\n");

    EXPECT_EQ(store().calendars(), QList<Calendar>({ { "home", "At home" } }));
    const CalendarEvent walk = store().event("e").value();
    EXPECT_EQ(walk.title, "Café, then a walk");
    EXPECT_EQ(walk.notes, "One\nTwo");
    EXPECT_EQ(walk.calendarIdentifier, "home");
    // Berlin is two hours ahead of UTC in May, so 10:00 is 08:00, and 90 minutes later it is
    // 09:30.
    EXPECT_EQ(walk.startDate, utc("2014-05-14T08:00"));
    EXPECT_EQ(walk.endDate, utc("2014-05-14T09:30"));
    EXPECT_EQ(walk.attendees, QList<CalendarAttendee>({ { "Doe, Ann", "ann@example.org" } }));
    // The trigger counts from the end, while the alarm keeps its offset from the start: 90 minutes
    // of duration less 10 gives 80.
    EXPECT_EQ(walk.alarms, QList<CalendarAlarm>({ { 80min } }));
    EXPECT_EQ(Value(walk)["URL"], Value(QUrl("https://example.org/a")));
    EXPECT_EQ(Value(walk)["hasAlarms"], Value(true));
    EXPECT_TRUE(Value(walk)["recurrenceRules"].isNil());

    const CalendarTask pay = store().task("t").value();
    EXPECT_EQ(pay.dueDate, utc("2014-06-01T00:00"));
    EXPECT_EQ(pay.priority, CalendarTask::High);
    EXPECT_TRUE(pay.isCompleted);
    // The identifier exists but belongs to an event, and a lookup of tasks must not return it.
    EXPECT_FALSE(store().task("e"));

    // An event, a task and a calendar go through the archive together and must come back equal.
    const Value items = Array { walk, pay, store().calendars().first() };
    EXPECT_EQ(Archive::decode(Archive::encode(items).value()), items);
}

TEST(CalendarStore, ExpandsRecurrence)
{
    // A zone that the file defines itself under a name of its own. At +0530, 10:00 in it is 04:30
    // UTC.
    const QByteArray ownZone = "BEGIN:VTIMEZONE\nTZID:Office\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                               "TZOFFSETFROM:+0530\nTZOFFSETTO:+0530\nEND:STANDARD\nEND:VTIMEZONE\n";
    // Recurrence follows local time: 10:00 in Berlin is 09:00 UTC on 23 March and 08:00 a week
    // later, in summer time. On 30 March 02:30 does not exist and becomes 03:30, which is 01:30
    // UTC. In "dates", four days less the 1st, 3rd and 4th leave the 2nd, and RDATE adds one in
    // June. The interval leaves out what ends exactly at its start, so "just over" gives nothing,
    // while one second more keeps "still going on".
    const struct {
        const char* name;
        QByteArray body;
        QStringList starts;
    } cases[] = {
        { "summer time", event("DTSTART;TZID=Europe/Berlin:20140323T100000\nRRULE:FREQ=WEEKLY;COUNT=2"),
            { "03-23 09:00", "03-30 08:00" } },
        { "skipped hour", event("DTSTART;TZID=Europe/Berlin:20140329T023000\nRRULE:FREQ=DAILY;COUNT=3"),
            { "03-29 01:30", "03-30 01:30", "03-31 00:30" } },
        { "until", event("DTSTART;TZID=Europe/Berlin:20140101T100000\nRRULE:FREQ=DAILY;UNTIL=20140102T090000Z"),
            { "01-01 09:00", "01-02 09:00" } },
        { "dates",
            event("DTSTART:20140101T100000Z\nRRULE:FREQ=DAILY;COUNT=4\nEXDATE:20140101T100000Z,20140103T100000Z\n"
                  "EXDATE;VALUE=DATE:20140104\nRDATE:20140601T120000Z"),
            { "01-02 10:00", "06-01 12:00" } },
        { "changes",
            event("DTSTART:20140101T100000Z\nRRULE:FREQ=DAILY;COUNT=3")
                + event("RECURRENCE-ID:20140102T100000Z\nDTSTART:20140201T110000Z")
                + event("RECURRENCE-ID:20140103T100000Z\nDTSTART:20140103T100000Z\nSTATUS:CANCELLED"),
            { "01-01 10:00", "02-01 11:00" } },
        { "yearly days", event("DTSTART;VALUE=DATE:19700512\nRRULE:FREQ=YEARLY"), { "05-12 00:00" } },
        { "long ago", event("DTSTART:19990104T080000Z\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;UNTIL=20140125"),
            { "01-03 08:00", "01-13 08:00", "01-17 08:00" } },
        { "centuries ago", event("DTSTART:19000101T080000Z\nRRULE:FREQ=WEEKLY;UNTIL=20140110T000000Z"),
            { "01-06 08:00" } },
        { "own zone", ownZone + event("DTSTART;TZID=Office:20140101T100000"), { "01-01 04:30" } },
        { "zone alias", event("DTSTART;TZID=Etc/GMT+5:20140101T100000"), { "01-01 15:00" } },
        { "still going on", event("DTSTART:20131230T000000Z\nDTEND:20140101T000001Z"), { "12-30 00:00" } },
        { "just over", event("DTSTART;VALUE=DATE:20131231"), {} },
    };
    // The name of the case is also the name of its calendar. All the cases share the UID "e", and
    // the calendar passed to the query keeps their events apart.
    for (const auto& [name, body, starts] : cases) {
        writeCalendar(name + QString("/e.ics"), body);
        EXPECT_EQ(startsIn2014(name), starts) << name;
    }
}

TEST(CalendarStore, FindsAnOccurrenceByItsPlannedStart)
{
    // The change stands before its series in the file, so the reader can't rely on having met the
    // series first.
    writeCalendar("c/e.ics",
        event("SUMMARY:Moved\nRECURRENCE-ID:20140102T100000Z\nDTSTART:20140201T110000Z")
            + event("SUMMARY:Daily\nDTSTART:20140101T100000Z\nDTEND:20140101T110000Z\nRRULE:FREQ=DAILY"));

    // The change is an event of its own, as the file has it, and the series keeps its recurrence.
    const QList<CalendarEvent> events = store().events("c");
    // The next lines index the list, so a wrong size has to stop the test here. The series comes
    // first because it starts on 1 January and the change on 1 February.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].recurrenceRules, QStringList { "FREQ=DAILY" });
    EXPECT_EQ(events[1].identifier, "c/e/20140102T100000Z");
    EXPECT_EQ(events[1].title, "Moved");
    EXPECT_TRUE(events[1].recurrenceRules.isEmpty());
    EXPECT_EQ(store().event("e/20140102T100000Z").value().startDate, utc("2014-02-01T11:00"));
    EXPECT_EQ(store().event("e").value().title, "Daily");
    // The planned start selects the change, although that now begins on 1 February. An occurrence
    // without a change is worked out from the series: one in 2015 ends an hour after its start, as
    // the first does. A minute off the rule there is no occurrence.
    EXPECT_EQ(store().event("e", utc("2014-01-02T10:00")).value().title, "Moved");
    EXPECT_EQ(store().event("e", utc("2015-03-04T10:00")).value().endDate, utc("2015-03-04T11:00"));
    EXPECT_FALSE(store().event("e", utc("2015-03-04T10:01")));
}

// An invitation, its update and a copy in another calendar, and a series whose change came in a file of its own: as
// calendars keep them. What each should read as is what Python's icalendar reads in it.
TEST(CalendarStore, KeepsApartTheItemsThatShareAnIdentifier)
{
    writeCalendar("invited/invite.ics",
        "METHOD:REQUEST\n"
            + event("SEQUENCE:1\nDTSTART:20170321T120000Z\nDTEND:20170321T130000Z\nSUMMARY:Invite", "invite"));
    writeCalendar("invited/invite-moved.ics",
        "METHOD:REQUEST\n"
            + event("SEQUENCE:2\nDTSTART:20170321T140000Z\nDTEND:20170321T150000Z\nSUMMARY:Invite (moved)", "invite"));
    writeCalendar("office/invite.ics",
        event("SEQUENCE:1\nDTSTART:20170321T120000Z\nDTEND:20170321T130000Z\nSUMMARY:Invite at work", "invite"));
    writeCalendar("invited/daily.ics",
        event("DTSTART:20170320T090000Z\nDTEND:20170320T091500Z\nRRULE:FREQ=DAILY;COUNT=5\nSUMMARY:Daily", "daily"));
    writeCalendar("invited/daily-later.ics",
        event("RECURRENCE-ID:20170322T090000Z\nDTSTART:20170322T100000Z\nDTEND:20170322T101500Z\nSUMMARY:Daily, later",
            "daily"));
    writeCalendar("invited/tasks.ics", "BEGIN:VTODO\nUID:invite\nSUMMARY:Answer\nEND:VTODO\n");

    // The texts record the order, by start within a calendar, and the set records the identifiers.
    // Five events must give five of them, as two that shared one would leave the set smaller.
    QStringList seen;
    QSet<QString> identifiers;
    for (const CalendarEvent& event : store().events("invited") + store().events("office")) {
        seen.append(
            event.title + " " + event.startDate.toUTC().toString("dd hh:mm") + " " + event.recurrenceRules.join(""));
        identifiers.insert(event.identifier);
        // Each is found again by its own identifier, in its own calendar.
        const auto found = store().event(event.identifier);
        EXPECT_EQ(found, event) << qPrintable(event.identifier);
    }
    // An event without a rule leaves the space before it at the end of its text, hence the
    // trailing spaces.
    EXPECT_EQ(seen,
        QStringList({ "Daily 20 09:00 FREQ=DAILY;COUNT=5", "Invite 21 12:00 ", "Invite (moved) 21 14:00 ",
            "Daily, later 22 10:00 ", "Invite at work 21 12:00 " }));
    // The current version is calendar/UID, an older one calendar/file/UID, and a changed
    // occurrence adds its planned start. So the first invitation, with sequence 1, is
    // "invited/invite.ics/invite", while the update with sequence 2 has "invited/invite".
    EXPECT_EQ(identifiers,
        QSet<QString>({ "invited/daily", "invited/invite.ics/invite", "invited/invite",
            "invited/daily/20170322T090000Z", "office/invite" }));
    EXPECT_EQ(store().event("invited/invite").value().title, "Invite (moved)");
    EXPECT_EQ(store().event("office/invite").value().title, "Invite at work");
    EXPECT_EQ(store().event("invited/daily", utc("2017-03-21T09:00")).value().title, "Daily");
    // A UID alone that two calendars hold names neither, rather than one of them by chance.
    EXPECT_FALSE(store().event("invite"));
    // Two files hold this UID, but both are in one calendar and form one series, so the UID alone
    // is enough.
    EXPECT_EQ(store().event("daily").value().title, "Daily");

    // A to-do is an item of its own, whatever the events that share its identifier.
    const QList<CalendarTask> tasks = store().tasks("invited");
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(store().task(tasks[0].identifier).value().title, "Answer");
    // The task has the same UID and calendar as the invitation, so its identifier must differ from
    // that of the event in some other way.
    EXPECT_FALSE(identifiers.contains(tasks[0].identifier));
}

// What is saved of an item keeps naming it while calendars and files come that hold the same UID, even those that sort
// before its own.
TEST(CalendarStore, KeepsTheIdentifiersWhenOtherCalendarsAndFilesCome)
{
    writeCalendar("work/meeting.ics",
        event("SEQUENCE:1\nDTSTAMP:20170301T080000Z\nDTSTART:20170321T120000Z\nSUMMARY:Meeting", "meeting")
            + event("DTSTART:20170322T120000Z\nSUMMARY:Lunch", "lunch"));
    // This list is taken before the other files arrive and is what the later lookups are compared
    // with.
    const QList<CalendarEvent> saved = store().events("work");
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].identifier, "work/meeting");
    EXPECT_EQ(store().event("meeting").value().title, "Meeting");

    // A copy in a calendar that sorts first, and an older draft in a file that sorts first.
    writeCalendar("archive/meeting.ics",
        event("SEQUENCE:1\nDTSTAMP:20170301T080000Z\nDTSTART:20170321T120000Z\nSUMMARY:Archived", "meeting"));
    // The draft has no SEQUENCE, which counts as lower than the 1 of the meeting. It therefore
    // gets the longer name with its file, though draft.ics sorts before meeting.ics.
    writeCalendar(
        "work/draft.ics", event("DTSTAMP:20170228T080000Z\nDTSTART:20170321T110000Z\nSUMMARY:Draft", "meeting"));
    for (const CalendarEvent& event : saved)
        EXPECT_EQ(store().event(event.identifier), event) << qPrintable(event.identifier);
    EXPECT_EQ(store().event("work/draft.ics/meeting").value().title, "Draft");
    // The name that the current version would have, were a newer one to come, already finds it.
    EXPECT_EQ(store().event("work/meeting.ics/meeting").value().identifier, "work/meeting");
    EXPECT_EQ(store().event("archive/meeting").value().title, "Archived");
    // The bare UID found the meeting above, but now a second calendar holds it too. Lunch is still
    // in one calendar and stays reachable by its UID.
    EXPECT_FALSE(store().event("meeting"));
    EXPECT_EQ(store().event("lunch").value().title, "Lunch");
}

// Of the versions of an item in one calendar, the current one has the UID: the highest SEQUENCE, then the latest
// LAST-MODIFIED, or DTSTAMP where that is missing; the others are named by their files. Python's icalendar reads the
// same sequences and dates in these files.
TEST(CalendarStore, GivesTheUidToTheCurrentVersion)
{
    // The lines of two versions of one event, and the title, "first" or "second", of the one that
    // must win.
    struct Case {
        const char* what;
        QByteArray first;
        QByteArray second;
        const char* current;
    };
    const QList<Case> cases {
        { "a higher sequence", "SEQUENCE:1\nDTSTAMP:20170305T000000Z", "SEQUENCE:2\nDTSTAMP:20170301T000000Z",
            "second" },
        { "no sequence is the first", "DTSTAMP:20170305T000000Z", "SEQUENCE:1\nDTSTAMP:20170301T000000Z", "second" },
        { "a later change", "SEQUENCE:1\nLAST-MODIFIED:20170301T000000Z", "SEQUENCE:1\nLAST-MODIFIED:20170302T000000Z",
            "second" },
        { "a later stamp", "DTSTAMP:20170301T000000Z", "DTSTAMP:20170301T000001Z", "second" },
        { "the change before the stamp", "DTSTAMP:20170309T000000Z\nLAST-MODIFIED:20170301T000000Z",
            "DTSTAMP:20170301T000000Z\nLAST-MODIFIED:20170302T000000Z", "second" },
        { "the sequence before the dates", "SEQUENCE:3\nLAST-MODIFIED:20170301T000000Z",
            "SEQUENCE:2\nLAST-MODIFIED:20170309T000000Z", "first" },
        { "alike: the file that sorts first", "SEQUENCE:1\nDTSTAMP:20170301T000000Z",
            "SEQUENCE:1\nDTSTAMP:20170301T000000Z", "first" },
    };
    // Each case has a calendar and a UID of its own. With a shared UID the lookup by UID alone
    // would find several calendars and return nothing.
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const Case& one = cases[index];
        const QString calendar = "c" + QString::number(index);
        const QByteArray uid = "invite" + QByteArray::number(index);
        writeCalendar(calendar + "/a.ics", event(one.first + "\nDTSTART:20170321T120000Z\nSUMMARY:first", uid));
        writeCalendar(calendar + "/b.ics", event(one.second + "\nDTSTART:20170321T120000Z\nSUMMARY:second", uid));
        // One side has to be a QString: comparing two C strings with == would compare their
        // addresses.
        const QString other = one.current == QString("first") ? "b.ics" : "a.ics";
        EXPECT_EQ(store().event(uid).value().title, one.current) << one.what;
        EXPECT_EQ(store().event(calendar + '/' + uid).value().title, one.current) << one.what;
        // The version that lost is still reachable, under the name of its file.
        EXPECT_NE(store().event(calendar + '/' + other + '/' + uid).value().title, one.current) << one.what;
    }

    // An invitation and its update in one file, and two versions of the change of one occurrence in two.
    writeCalendar("one/both.ics",
        event("SEQUENCE:1\nDTSTART:20170321T120000Z\nSUMMARY:Invite", "both")
            + event("SEQUENCE:2\nDTSTART:20170321T140000Z\nSUMMARY:Invite (moved)", "both"));
    EXPECT_EQ(store().event("one/both").value().title, "Invite (moved)");
    EXPECT_EQ(store().event("one/both.ics/both").value().title, "Invite");
    // The changes of one occurrence compete among themselves, apart from the series: sequence 2 in
    // later.ics gets the plain name, and sequence 1 is named with standup.ics. The series has no
    // SEQUENCE at all and still keeps "series/standup".
    writeCalendar("series/standup.ics",
        event("DTSTART:20170320T090000Z\nRRULE:FREQ=DAILY;COUNT=5\nSUMMARY:Daily", "standup")
            + event("RECURRENCE-ID:20170322T090000Z\nSEQUENCE:1\nDTSTART:20170322T100000Z\nSUMMARY:Later", "standup"));
    writeCalendar("series/later.ics",
        event("RECURRENCE-ID:20170322T090000Z\nSEQUENCE:2\nDTSTART:20170322T110000Z\nSUMMARY:Later still", "standup"));
    EXPECT_EQ(store().event("series/standup").value().recurrenceRules, QStringList { "FREQ=DAILY;COUNT=5" });
    EXPECT_EQ(store().event("series/standup/20170322T090000Z").value().title, "Later still");
    EXPECT_EQ(store().event("series/standup.ics/standup/20170322T090000Z").value().title, "Later");
}

TEST(CalendarStore, FindsTheAlarmsOfOccurrencesOutsideTheInterval)
{
    // One alarm rings a day and five minutes before each occurrence, so the occurrence lies
    // outside the interval in which its alarm is due. The other has a fixed time and must be
    // listed once, however often the event repeats.
    writeCalendar("c/e.ics",
        event("DTSTART:20000101T100000Z\nRRULE:FREQ=MINUTELY;INTERVAL=30\n"
              "BEGIN:VALARM\nACTION:AUDIO\nATTACH:file:///bell\nTRIGGER:-P1DT5M\nEND:VALARM\n"
              "BEGIN:VALARM\nACTION:PROCEDURE\nATTACH:file:///"
              "a%20b\nTRIGGER;VALUE=DATE-TIME:20140514T120100Z\nEND:VALARM"));

    // Due at 12:01 is the fixed alarm, and at 12:25 the one for 12:30 on the next day. The one for
    // 13:00 would be due at 12:55, which the end of the interval leaves out.
    const auto due = store().alarmsBetween(utc("2014-05-14T12:00"), utc("2014-05-14T12:55"));
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due[0].alarm.procedure.toLocalFile(), "/a b");
    EXPECT_EQ(due[1].date, utc("2014-05-14T12:25"));
    EXPECT_EQ(due[1].event.startDate, utc("2014-05-15T12:30"));
    EXPECT_TRUE(due[1].alarm.procedure.isEmpty());
}

TEST(CalendarStore, FindsTheNextWantedAlarmAsTheListWouldGiveIt)
{
    // Every second, with an alarm that is not wanted; every 30 minutes, due 5 minutes before; and a moved occurrence.
    writeCalendar("c/a.ics",
        event("DTSTART:20000101T100000Z\nRRULE:FREQ=SECONDLY\n"
              "BEGIN:VALARM\nACTION:AUDIO\nATTACH:file:///bell\nTRIGGER:PT0S\nEND:VALARM",
            "a"));
    writeCalendar("c/b.ics",
        event("DTSTART:20000101T100000Z\nRRULE:FREQ=MINUTELY;INTERVAL=30\n"
              "BEGIN:VALARM\nACTION:PROCEDURE\nATTACH:file:///b\nTRIGGER:-PT5M\nEND:VALARM",
            "b"));
    const auto wanted = [](const CalendarAlarm& alarm) { return alarm.procedure.toLocalFile() == "/b"; };
    // The starts lie before an alarm, exactly on one, a second after one, and before the series
    // begins. From 12:25 the alarm at 12:25 itself counts; from 12:25:01 the next is at 12:55.
    // From the last day of 1999 it is 09:55 on 1 January, five minutes before the first
    // occurrence.
    for (const char* from : { "2014-05-14T12:00", "2014-05-14T12:25", "2014-05-14T12:25:01", "1999-12-31T10:00" }) {
        const auto next = store().nextAlarmBetween(utc(from), utc(from).addDays(1), wanted);
        ASSERT_TRUE(next) << from;
        // None is missed on the way.
        auto all = store().alarmsBetween(utc(from), next->date.addSecs(1));
        // The list reaches one second past the alarm found, so that it includes that alarm. The
        // alarms of every second are in it as well and have to go before the first entries are
        // compared.
        all.removeIf([&](const CalendarStore::DueAlarm& due) { return !wanted(due.alarm); });
        ASSERT_FALSE(all.isEmpty()) << from;
        EXPECT_EQ(next->date, all.first().date) << from;
        EXPECT_EQ(next->event.startDate, all.first().event.startDate) << from;
    }
    // The next wanted alarm is due at 12:25, after this interval has ended.
    EXPECT_FALSE(store().nextAlarmBetween(utc("2014-05-14T12:00"), utc("2014-05-14T12:20"), wanted));
}

TEST(CalendarStore, WorksOutNoOccurrenceLongBeforeTheIntervalOfAnEventInUniversalTime)
{
    // Occurrences before the interval would count towards the most that one event gives, and leave some out.
    writeCalendar("c/e.ics", event("DTSTART:20000101T100000Z\nDTEND:20000101T100001Z\nRRULE:FREQ=SECONDLY"));
    // More than fourteen years of seconds precede this time. The interval of 10,000 seconds must
    // still be filled completely, one occurrence for each second.
    const QDateTime from = utc("2014-05-14T12:00");
    EXPECT_GE(store().eventsBetween(from, from.addSecs(10'000), { "c" }).size(), 10'000);
}

TEST(CalendarStore, GivesUpOnARuleThatNeverComesDue)
{
    // There is no 30 February, and the rule has neither COUNT nor UNTIL, so a search that waited
    // for a match would not end.
    writeCalendar("c/e.ics", event("DTSTART:20140101T100000Z\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30"));
    EXPECT_TRUE(store().eventsBetween(utc("2014-05-14T12:00"), utc("2014-05-14T13:00"), { "c" }).isEmpty());
}

TEST(CalendarStore, ReadsBackWhatItWrote)
{
    const QTimeZone berlin("Europe/Berlin");
    // The dates of creation and change are compared with a time asked of the clock after the event
    // was stored, so the clock must not move on in between.
    const ManualClock clock(QDateTime({ 2014, 3, 1 }, { 12, 0 }, berlin));
    CalendarEvent meeting;
    // A slash in the title can't be used as it is in the name of one folder. The identifier is
    // therefore taken from the result, and the title is checked separately below.
    meeting.calendarIdentifier = store().addCalendar("Work/Play").value().identifier;
    // The line break followed by END:VEVENT would close the event early if it were written
    // unescaped. The hundred é take 200 bytes, so the line is long enough to need folding, which
    // must not spoil a character.
    meeting.title = "Ünïcode; a, b\nEND:VEVENT " + QString(100, u'é');
    meeting.url = QUrl("https://example.org/?a=1,2");
    meeting.startDate = meeting.occurrenceDate = QDateTime({ 2014, 3, 23 }, { 10, 0 }, berlin);
    meeting.endDate = meeting.startDate.addSecs(3600);
    meeting.recurrenceRules = { "FREQ=WEEKLY;COUNT=2" };
    meeting.attendees = { { "Doe; Ann", "ann@example.org" } };
    // One alarm is relative to the start, the other has a fixed time and opens a file whose name
    // holds a space, a comma, a semicolon and a percent sign.
    meeting.alarms = { { -5min }, { {}, utc("2014-03-20T08:00"), QUrl::fromLocalFile("/My Apps/a,b;c 100%.app") } };

    const CalendarEvent stored = store().addEvent(meeting).value();
    // The store chooses the identifier and sets the two dates, so they are filled in here before
    // the whole states are compared.
    meeting.identifier = stored.identifier;
    meeting.creationDate = meeting.lastModifiedDate = Clock::current()->now();
    EXPECT_EQ(stored.archivedState(), meeting.archivedState());
    EXPECT_EQ(startsIn2014(meeting.calendarIdentifier), QStringList({ "03-23 09:00", "03-30 08:00" }));
    EXPECT_EQ(store().calendar(meeting.calendarIdentifier).value().title, "Work/Play");

    // The hour from 10:00 to 11:00 widens to the whole of 23 March in Berlin, which is one hour
    // ahead of UTC, hence 23:00 on both evenings.
    meeting.isAllDay = true;
    const CalendarEvent day = store().addEvent(meeting).value();
    EXPECT_EQ(day.startDate, utc("2014-03-22T23:00"));
    EXPECT_EQ(day.endDate, utc("2014-03-23T23:00"));

    CalendarTask task { { .calendarIdentifier = meeting.calendarIdentifier, .title = "Pay", .alarms = { { -1h } } } };
    task.dueDate = utc("2014-04-01T09:00");
    task.priority = CalendarTask::Low;
    const CalendarTask storedTask = store().addTask(task).value();
    EXPECT_EQ(std::tie(storedTask.dueDate, storedTask.priority, storedTask.alarms),
        std::tie(task.dueDate, task.priority, task.alarms));
}

TEST(CalendarStore, RefusesWhatItCannotStore)
{
    writeCalendar("open/a.ics", {});
    writeCalendar("locked/a.ics", {});
    const QString locked = Locations::path(Folder::Calendars, "locked");
    // Without the right to write to the folder no new file can be created in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);

    // Expects the event to be refused and returns the code of the error, so that the reasons can
    // be told apart.
    const auto failureOf = [](const char* calendar, const QDateTime& start, const QStringList& rules = {}) {
        Error error;
        EXPECT_FALSE(store().addEvent({ { .calendarIdentifier = calendar, .recurrenceRules = rules }, start }, &error));
        return error.code();
    };
    const QDateTime start = utc("2014-01-01T10:00");
    EXPECT_EQ(failureOf("locked", start), CalendarIsReadOnly);
    // Taken as a path, ".." would lead out of the calendars folder, so it must not count as a
    // calendar.
    EXPECT_EQ(failureOf("..", start), NoSuchCalendar);
    EXPECT_EQ(failureOf("open", {}), InvalidCalendarItem);
    EXPECT_EQ(failureOf("open", start, { "FREQ=SOMETIMES" }), InvalidCalendarItem);
    // Gives back the right to write, without which the file inside could not be removed when the
    // folder is emptied.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(CalendarStore, SkipsDamagedFilesAndFollowsChanges)
{
    const CapturedLog log;
    // The event is complete, but the end of the calendar is absent, and the event must not be
    // listed.
    const QByteArray cutShort = "BEGIN:VCALENDAR\n" + event("DTSTART:20140101T100000Z", "lost");
    const QString damaged = writeFile(Locations::path(Folder::Calendars, "c/cut.ics"), cutShort);
    // Events nested 200,000 deep would exhaust the stack of a reader that calls itself for each
    // level.
    writeCalendar(
        "c/deep.ics", QByteArray("BEGIN:VEVENT\n").repeated(200'000) + QByteArray("END:VEVENT\n").repeated(200'000));
    writeFile(Locations::path(Folder::Calendars, "c/text.ics"), "Dear diary");
    const QString good = writeCalendar("c/good.ics", event("DTSTART:20140102T100000Z"));
    // An event alone, without its calendar, as some programs keep one.
    writeFile(Locations::path(Folder::Calendars, "c/bare.ics"), event("DTSTART:20140104T100000Z", "bare"));

    // The bare event counts even with plain \n line ends, as it was written without writeCalendar.
    // The three unreadable files don't hide their neighbours.
    EXPECT_EQ(startsIn2014("c"), QStringList({ "01-02 10:00", "01-04 10:00" }));
    EXPECT_TRUE(store().addEvent({ { .calendarIdentifier = "c" }, utc("2014-01-03T10:00") }));
    // One record for each of the three unreadable files, although the calendar was used twice, for
    // the list and for the new event.
    EXPECT_EQ(log.records().size(), 3);
    EXPECT_TRUE(log.contains(damaged));
    // Adding an event to the calendar must leave the damaged file as it was, byte for byte.
    EXPECT_EQ(readFile(damaged), cutShort);

    // The store has read this file already, so the lookups show that it notices both the rewriting
    // and the removal.
    writeCalendar("c/good.ics", event("SUMMARY:Edited\nDTSTART:20140102T100000Z"));
    EXPECT_EQ(store().event("e").value().title, "Edited");
    QFile::remove(good);
    EXPECT_FALSE(store().event("e"));
}

} // namespace
} // namespace kestrune
