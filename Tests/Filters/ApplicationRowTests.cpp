/*
 * Checks how three shared row template factories serve the predicate editor, in which a criterion
 * exists in two forms: the one the rows show and the one run against items. The first test
 * compares the property menus per item type, the second compares the text of converted criteria,
 * and the third runs converted criteria over calendar items. All three work through the same
 * file-level factory references and item type strings. Expected results are plain strings, so a
 * change in menu order, predicate formatting or item order shows up as a failure.
 */
#include "Engine/PredicateEditorSupport/_KTHoravelItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTMailItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTMelvaryItemsRowTemplateFactory.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Stores/CalendarItems.h"
#include "Tests/Filters/FilterTesting.h"

namespace kestrune {
namespace {

using enum PredicateOperator;

constexpr char Track[] = "com.vantrel.melvary.track-object";
constexpr char Message[] = "com.vantrel.mail.message-object";
constexpr char Account[] = "com.vantrel.mail.account-object";
constexpr char Event[] = "com.vantrel.event-kit.event";
constexpr char Reminder[] = "com.vantrel.event-kit.reminder";

// Bound as references, so the tests query the shared instances themselves rather than copies. They
// are initialised at namespace scope, outside any test body, so sharedInstance() must not depend
// on something a test sets up.
const _KTRowTemplateFactory& music = _KTMelvaryItemsRowTemplateFactory::sharedInstance();
const _KTRowTemplateFactory& mail = _KTMailItemsRowTemplateFactory::sharedInstance();
const _KTRowTemplateFactory& calendar = _KTHoravelItemsRowTemplateFactory::sharedInstance();

// The option IgnoringCaseAndDiacritics is what appears as "[cd]" in the formatted predicates, and
// it lets "ann" match "Ann Lee" and "Annecy" further down.
Predicate textComparison(const QString& keyPath, PredicateOperator type, const QString& text)
{
    return Predicate::compare(keyPath, type, text, IgnoringCaseAndDiacritics);
}

TEST(ApplicationRows, OfferTheirPropertiesInGroups)
{
    // In a menu string one bar separates titles and a doubled bar marks the break between two
    // groups. Order counts: "Name|Kind" and "Kind|Name" are different menus.
    const struct {
        const _KTRowTemplateFactory& factory;
        const char* itemType;
        const char* menu;
    } cases[] = {
        { music, "com.vantrel.melvary.source-object", "Name|Kind" },
        { music, "com.vantrel.melvary.playlist-object", "Name|Size|Shuffle" },
        { music, Track,
            "Any content||Album|Album Artist|Artist|Compilation|Composer|Disc count|Disc number|Duration|Genre|Name|"
            "Track number|Track count|Year||Bit rate|Kind|Sample rate|Size||Checked|Comment|Date added|"
            "Date last modified|Date last played|Play count|Rating" },
        { mail, Message,
            "Entire message|From|Subject|Reply to||Date received|Date sent||Message is marked as|"
            "Message is not marked as||Message was|Message was not||Message size" },
        { mail, "com.vantrel.mail.mailbox-object", "Name|Unread count" },
        { mail, Account, "Name|Enabled|User name|Server name|Account type" },
        { calendar, Event,
            "Any content|Title|Location|Notes|URL||Event is marked as|Event is not marked as||Date starting|"
            "Date ending|Date occurred|Date last modified||Event has|Event has no||Any attendee name" },
        { calendar, Reminder,
            "Any content|Title|Notes|Priority|Completed|URL||Date due|Date last modified|Date completed||"
            "Reminder has|Reminder has no" },
        { calendar, "com.vantrel.event-kit.calendar", "Title|Notes|Editable" },
    };
    // The item type is streamed into the failure message because the loop shares one assertion
    // line, which would not tell which case failed.
    for (const auto& [factory, itemType, menu] : cases)
        EXPECT_EQ(propertyMenu(factory.rowTemplatesForItemType(itemType)), menu) << itemType;

    // Only the events' first row is not the compound one, so that a new criterion starts with "Any content".
    EXPECT_FALSE(calendar.rowTemplatesForItemType(Event).first()->isCompound());
    EXPECT_TRUE(calendar.rowTemplatesForItemType(Reminder).first()->isCompound());
    // The mail and calendar factories answer an item type they do not serve with an empty list,
    // even for the older calendar type name, whereas the music factory throws. A caller has to be
    // ready for both.
    EXPECT_TRUE(mail.rowTemplatesForItemType("com.vantrel.melvary.track-object").isEmpty());
    EXPECT_TRUE(calendar.rowTemplatesForItemType("com.vantrel.calendar-store.event").isEmpty());
    EXPECT_THAT([] { music.rowTemplatesForItemType(Message); },
        testing::ThrowsMessage<Exception>(testing::HasSubstr("templates != nil")));
}

TEST(ApplicationRows, SpeakOfWhatTheObjectsHave)
{
    // This is the part of a comparison after its key path. Joining key paths with it puts it
    // behind each one but the last, so the music case appends it once more: "name" and "genre"
    // alone would give name CONTAINS[cd] "ann" OR genre CONTAINS[cd] "ann".
    const QString contains = R"(CONTAINS[cd] "ann")";
    // Conversion depends on the item type as well as the key path. A track rating of 3 becomes 60,
    // at 20 per star, while a playlist rating stays 3; likewise hasAttendees is rewritten for
    // events but left alone for reminders. A sample rate of 44.1 becomes 44100, and a bit rate
    // keeps its number. For yes/no properties, operator and value are read together: "repeating"
    // not equal to 1 means the same as having no recurrence rules.
    const struct {
        const _KTRowTemplateFactory& factory;
        const char* itemType;
        Predicate criterion;
        QString expected;
    } cases[] = {
        { music, Track, Predicate::compare("rating", Greater, 3), "rating > 60" },
        { music, Track, textComparison("anyContent", Contains, "ann"),
            QStringList { "name", "artist", "albumArtist", "album", "composer", "genre" }.join(' ' + contains + " OR ")
                + ' ' + contains },
        { music, Track, Predicate::compare("sampleRate", GreaterOrEqual, 44.1), "sampleRate >= 44100" },
        { music, Track, Predicate::compare("bitRate", Less, 128), "bitRate < 128" },
        { music, Track, Predicate::compare("year", Equal, 1999), "year == 1999" },
        { music, "com.vantrel.melvary.source-object", Predicate::compare("kind", NotEqual, code("kLib")),
            QString("kind != %1").arg(code("kLib")) },
        { music, "com.vantrel.melvary.playlist-object", Predicate::compare("rating", Greater, 3), "rating > 3" },
        { mail, Account, Predicate::compare("accountType", Equal, code("etim")),
            QString("accountType == %1").arg(code("etim")) },
        { mail, Message, textComparison("anyContent", Contains, "ann"),
            "source " + contains + " OR content.get " + contains },
        { mail, Message, Predicate::compare("readStatus", Equal, 0), "readStatus == 0" },
        { calendar, Event, Predicate::compare("hasAttendees", Equal, 0), "attendees == nil" },
        { calendar, Event, Predicate::compare("hasAttendees", NotEqual, 0), "attendees.@count > 0" },
        { calendar, Event, Predicate::compare("repeating", Equal, 1), "recurrenceRules != nil" },
        { calendar, Event, Predicate::compare("repeating", NotEqual, 1), "recurrenceRules == nil" },
        { calendar, Event, textComparison("url", BeginsWith, "ann"), R"(URL.absoluteString BEGINSWITH[cd] "ann")" },
        { calendar, Event, textComparison("anyAttendeeName", Contains, "ann"), "ANY attendees.name " + contains },
        { calendar, Event, textComparison("anyContent", Contains, "ann"),
            "title " + contains + " OR location " + contains + " OR notes " + contains + " OR attendees.name "
                + contains + " OR ANY attendees.name " + contains },
        { calendar, Reminder, textComparison("anyContent", Contains, "ann"),
            "title " + contains + " OR notes " + contains },
        { calendar, Reminder, textComparison("url", Contains, "ann"), "URL.absoluteString " + contains },
        { calendar, Reminder, Predicate::compare("priority", Equal, 1), "priority == 1" },
        { calendar, Reminder, Predicate::compare("hasAttendees", Equal, 0), "hasAttendees == 0" },
    };
    for (const auto& [factory, itemType, criterion, expected] : cases) {
        // Comparing the formatted text pins the exact operators and key paths, which filtering a
        // few sample items could leave undetected.
        const auto converted = factory.convertToEvaluationPredicateFromUIPredicate(criterion, itemType);
        EXPECT_EQ(converted->format(), expected) << criterion;
    }

    // Conversion has to reach comparisons inside nested compounds: 5 and 1 stars become 100 and
    // 20. The outer group has a single member, so no AND appears in the text, just the parentheses
    // of the inner one.
    const Predicate nested = Predicate::allOf(
        { Predicate::anyOf({ Predicate::compare("rating", Equal, 5), Predicate::compare("rating", Equal, 1) }) });
    EXPECT_EQ(
        music.convertToEvaluationPredicateFromUIPredicate(nested, Track)->format(), "(rating == 100 OR rating == 20)");
    // An ordering operator has no yes/no meaning, so reading a truth value from "less than 1"
    // throws instead of guessing one.
    EXPECT_THAT([] { boolPredicateValue(*Predicate::compare("repeating", Less, 1).asComparison()); },
        testing::ThrowsMessage<Exception>(testing::HasSubstr("operator == NSEqualToPredicateOperatorType")));
}

TEST(ApplicationRows, FindCalendarItemsByWhatTheyHave)
{
    // Held for the whole test because the date criteria near the end depend on what day it is,
    // while the events have fixed dates in May 2014.
    const ManualClock clock;
    CalendarEvent meeting;
    meeting.title = "Budget";
    meeting.url = QUrl("https://example.org/budget");
    meeting.attendees = { { "Ann Lee", "ann@example.org" }, { "Bob", "bob@example.org" } };
    meeting.startDate = at("2014-05-15T09:00");
    CalendarEvent weekly;
    weekly.title = "Swim";
    // The location, not the title, is what makes this event match a search for "ann".
    weekly.location = "Annecy";
    weekly.recurrenceRules = { "FREQ=WEEKLY" };
    weekly.alarms = { CalendarAlarm { .offset = std::chrono::minutes(-10) } };
    weekly.startDate = at("2014-05-13T18:00");
    const QList<Value> events { meeting, weekly };

    // Takes a criterion as the editor would state it, converts it and then filters, so both steps
    // are covered. Titles come back in the order of the items, joined by spaces, and no match
    // gives an empty string. One-word titles keep the joined result unambiguous.
    const auto found = [&](const Predicate& criterion, const char* itemType, const QList<Value>& items) {
        const auto predicate = calendar.convertToEvaluationPredicateFromUIPredicate(criterion, itemType);
        QStringList titles;
        for (const Value& item : predicate->filter(items))
            titles.append(item["title"].toString());
        return titles.join(u' ');
    };
    // The converted test is "attendees == nil", so an event whose attendee list was never filled
    // has to read as nil for that key, not as an empty list.
    EXPECT_EQ(found(Predicate::compare("hasAttendees", Equal, 0), Event, events), "Swim");
    EXPECT_EQ(found(Predicate::compare("hasAttendees", Equal, 1), Event, events), "Budget");
    EXPECT_EQ(found(Predicate::compare("repeating", Equal, 1), Event, events), "Swim");
    EXPECT_EQ(found(Predicate::compare("hasAlarms", Equal, 0), Event, events), "Budget");
    // The second attendee is the one that matches, which shows that ANY looks beyond the first
    // entry.
    EXPECT_EQ(found(textComparison("anyAttendeeName", BeginsWith, "bob"), Event, events), "Budget");
    // "Budget" matches through the attendee Ann Lee and "Swim" through Annecy, so different
    // branches of the OR each contribute a result.
    EXPECT_EQ(found(textComparison("anyContent", Contains, "ann"), Event, events), "Budget Swim");
    EXPECT_EQ(found(textComparison("url", Contains, "budget"), Event, events), "Budget");
    // Neither event falls on the current day, but the one on 15 May lies within the two-day range
    // and the one on 13 May does not.
    EXPECT_EQ(found(_KTPredicateUtilities::isTodayPredicateWithKeyPath("startDate"), Event, events), "");
    EXPECT_EQ(found(_KTPredicateUtilities::predicateWithKeyPathIsWithinCount("startDate", 2, CalendarUnit::Day, false),
                  Event, events),
        "Budget");

    CalendarTask urgent;
    urgent.title = "Pay";
    urgent.priority = CalendarTask::High;
    CalendarTask done;
    done.title = "Call";
    done.notes = "Pay back";
    done.isCompleted = true;
    done.priority = CalendarTask::Low;
    const QList<Value> tasks { urgent, done };
    // The criterion compares with the plain number 1, so CalendarTask::High has to read as 1
    // through the "priority" key. The next check needs Low to be something other than 0.
    EXPECT_EQ(found(Predicate::compare("priority", Equal, 1), Reminder, tasks), "Pay");
    EXPECT_EQ(found(Predicate::compare("priority", NotEqual, 0), Reminder, tasks), "Pay Call");
    EXPECT_EQ(found(Predicate::compare("isCompleted", Equal, 1), Reminder, tasks), "Call");
    // "Call" is found through its notes, "Pay back", and "Pay" through its title.
    EXPECT_EQ(found(textComparison("anyContent", Contains, "pay"), Reminder, tasks), "Pay Call");
}

} // namespace
} // namespace kestrune
