/*
 * Checks the conversions of events, to-dos and calendars among three shapes: scripted objects of
 * the application Horavel, and the items of the Calendar Store and Event Kit types. SetUp installs
 * the application and writes three calendars to disk, so that scripted objects and stored items
 * name the same things by identifier. Expected items come from the shared store, and expected
 * objects from the scripted helpers, which nest an item in its calendar and the calendar in the
 * application. The clock stands still at a fixed noon, on which the dates of several events
 * depend. The last test derives a conversion from the library's base classes.
 */
#include "Engine/Conversion/Calendar/KTConvertCalendarStoreObjectToHoravelObject.h"
#include "Engine/Conversion/Calendar/KTConvertEventKitObjectToHoravelObject.h"
#include "Engine/Conversion/KTBuiltInConversions.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/System/Locations.h"
#include "Tests/Conversion/ConversionTesting.h"
#include "Tests/Support/ManualClock.h"

namespace kestrune {

namespace {

constexpr char HoravelItem[] = "com.vantrel.horavel.item-object";
constexpr char HoravelEvent[] = "com.vantrel.horavel.event-object";
constexpr char HoravelToDo[] = "com.vantrel.horavel.todo-object";
constexpr char HoravelCalendar[] = "com.vantrel.horavel.calendar-object";
constexpr char StoreEvent[] = "com.vantrel.calendar-store.event";
constexpr char StoreToDo[] = "com.vantrel.calendar-store.todo";
constexpr char StoreCalendar[] = "com.vantrel.calendar-store.calendar";
constexpr char KitEvent[] = "com.vantrel.event-kit.event";
constexpr char KitReminder[] = "com.vantrel.event-kit.reminder";
constexpr char KitCalendar[] = "com.vantrel.event-kit.calendar";

// The name serves as the folder and is also the identifier by which the tests look the calendar
// up.
void writeCalendar(const QString& name, const QByteArray& body)
{
    const QByteArray file = "BEGIN:VCALENDAR\nVERSION:2.0\n" + body + "END:VCALENDAR\n";
    // iCalendar lines end in CR LF, so the bodies can be written with plain newlines and changed
    // here in one go. The replacement works on a copy because it alters the array it is called on.
    writeFile(Locations::path(Folder::Calendars, name + "/items.ics"), QByteArray(file).replace("\n", "\r\n"));
}

// The optional last argument is put in before the end of the event, so it must consist of whole
// lines, each with its own newline.
QByteArray event(
    const QByteArray& identifier, const QByteArray& title, const QDateTime& start, const QByteArray& more = {})
{
    // The start is written in UTC. Lunch, six days after the fixed time, gets
    // DTSTART:20140520T120000Z.
    return "BEGIN:VEVENT\nUID:" + identifier + "\nSUMMARY:" + title
        + "\nDTSTART:" + start.toUTC().toString("yyyyMMddThhmmssZ").toLatin1() + '\n' + more + "END:VEVENT\n";
}

QByteArray toDo(const QByteArray& identifier, const QByteArray& title)
{
    return "BEGIN:VTODO\nUID:" + identifier + "\nSUMMARY:" + title + "\nEND:VTODO\n";
}

// The same shared store that the conversions use, as the last test confirms for the derived class.
CalendarStore& store()
{
    return *KTEventKitSoftLinking::EKEventStore();
}

// Refers to an object by its identifier inside a container. An event thus reads as "lunch" in
// "home" in Horavel.
Descriptor scripted(FourCharCode classCode, const QString& identifier, const Descriptor& container)
{
    return Descriptor::specifier(classCode, KeyForm::ID, Descriptor::text(identifier), container);
}

Descriptor scriptedCalendar(const QString& identifier)
{
    return scripted("wres", identifier, Descriptor::application("Horavel"));
}

// The series "daily" lies in another calendar, so its tests have to pass "work".
Descriptor scriptedEvent(const QString& identifier, const QString& calendar = "home")
{
    return scripted("wrev", identifier, scriptedCalendar(calendar));
}

Descriptor scriptedToDo(const QString& identifier)
{
    return scripted("wret", identifier, scriptedCalendar("home"));
}

Value run(const char* className, const Value& input, Error* error = nullptr)
{
    const auto action = KTBuiltInConversionActionNamed(className);
    // Does not stop the test, since a fatal assertion cannot be used in a function that returns a
    // value. A missing conversion gives nil, and the caller's comparison goes on from there.
    EXPECT_TRUE(action) << className;
    return action ? action->_runConversionActionWithInput(input, error) : Value();
}

/// Whether the library's conversion of that class, and its copy, are of the base.
template <class Base> bool derivesFrom(const char* className)
{
    // The copy is tested as well, because it has to keep the class and the class name of the
    // original and not fall back to a plainer action.
    const auto action = KTBuiltInConversionActionNamed(className);
    const auto copy = action ? action->copy() : nullptr;
    return std::dynamic_pointer_cast<Base>(action) && std::dynamic_pointer_cast<Base>(copy)
        && copy->className() == className;
}

/// An author's conversion: identifiers of events to the calendar application's events.
class EventIdentifiersToObjects : public KTConvertEventKitObjectToHoravelObject {
public:
    // The base takes the type that is produced first and the accepted type second. The action's
    // name, checked in the last test, puts them the other way round.
    void initWithDefinition(const Dictionary& definition, bool fromArchive) override
    {
        KTConvertEventKitObjectToHoravelObject::initWithDefinition(
            definition, HoravelEvent, "org.example.event-identifier", fromArchive);
    }

    // Turns the identifiers into items of the shared store and leaves the rest to the base. The
    // word "events" chooses which kind of item is converted.
    Value runWithInput(const Value& input, Error*) override
    {
        Array events;
        for (const QString& identifier : input.toStringList())
            events.append(sharedEventStore()->event(identifier));
        return runWithInputForItemsNamed(events, "events");
    }
};
KT_REGISTER_ACTION(EventIdentifiersToObjects, KTConvertEventKitObjectToHoravelObject)

} // namespace

class CalendarConversions : public testing::Test {
protected:
    void SetUp() override
    {
        installCalendarApplication();
        writeCalendar("home",
            event("lunch", "Lunch", now.addDays(6)) + event("bad", "Unreadable", now.addDays(7)) + toDo("pay", "Pay"));
        // A series whose first time was moved.
        writeCalendar("work",
            event("daily", "Daily", QDateTime({ 2014, 1, 2 }, { 10, 0 }, Qt::UTC), "RRULE:FREQ=DAILY;COUNT=3\n")
                + event("daily", "Moved", QDateTime({ 2014, 1, 5 }, { 11, 0 }, Qt::UTC),
                    "RECURRENCE-ID:20140102T100000Z\n"));
        // Taking two years as 730 days, each side of the fixed time has one event a day inside the
        // span and one a day outside.
        writeCalendar("far",
            event("back", "729 days back", now.addDays(-729)) + event("gone", "731 days back", now.addDays(-731))
                + event("ahead", "729 days ahead", now.addDays(729))
                + event("beyond", "731 days ahead", now.addDays(731)));
    }

    Value storeEvent(const QString& identifier) const { return store().event(identifier); }
    Value storeTask(const QString& identifier) const { return store().task(identifier); }
    Value storeCalendar(const QString& identifier) const { return store().calendar(identifier); }

    // Declared before the clock, which is set from it. Both exist before SetUp runs, so the files
    // are dated by the same moment that the conversions see.
    const QDateTime now { { 2014, 5, 14 }, { 12, 0 }, Qt::UTC };
    const ManualClock clock { now };
    // What the scripted conversions report for input that is not a list; the script number in the
    // details is part of the comparison.
    const Error wrongInput { KTErrorDomain, KTConversionActionError,
        Dictionary { { ErrorKey::ScriptNumber, int(KTNoConversionError) } } };
};

TEST(CalendarConversionList, FollowsTheOtherBuiltInConversions)
{
    const auto actions = KTBuiltInConversionActions();
    // The calendar conversions take up positions 26 to 47, which is 22 after the first 26, 48 in
    // all. The checks at 25 and 26 fix the border, and those at 36 and 47 the start and end of the
    // Event Kit group.
    ASSERT_EQ(actions.size(), 48);
    EXPECT_EQ(actions[25]->className(), "KTConvertAttributedStringToString");
    EXPECT_EQ(actions[26]->className(), "KTConvertHoravelItemObjectToCalendarStoreItem");
    EXPECT_EQ(actions[36]->className(), "KTConvertHoravelItemObjectToEventKitItem");
    EXPECT_EQ(actions[47]->className(), "KTConvertEventKitCalendarToEventKitReminder");
    EXPECT_EQ(actions[47]->name(), "Convert com.vantrel.event-kit.calendar to com.vantrel.event-kit.reminder");
    EXPECT_EQ(actions[47]->acceptsDictionary().value()["Types"], Value(Array { KitCalendar }));
    EXPECT_EQ(actions[47]->providesDictionary().value()["Types"], Value(Array { KitReminder }));
    EXPECT_EQ(KTBuiltInConversionActionNamed("KTConvertEventKitItemToEventKitEvent")->className(),
        "KTConvertEventKitItemToEventKitEvent");
}

TEST_F(CalendarConversions, ScriptedItemsBecomeTheFrameworksItemsInOrder)
{
    // An item conversion keeps all three kinds in this order, while the event and calendar
    // conversions pick their own kind from the same list.
    const Descriptor items
        = Descriptor::list({ scriptedEvent("lunch"), scriptedToDo("pay"), scriptedCalendar("home") });
    const Array expected { storeEvent("lunch"), storeTask("pay"), storeCalendar("home") };
    // In the last row the event adds nothing, and neither does the calendar referred to by name
    // instead of identifier, so one calendar is expected from three objects.
    const struct {
        const char* className;
        Descriptor input;
        Array output;
    } cases[] = {
        { "KTConvertHoravelItemObjectToCalendarStoreItem", items, expected },
        { "KTConvertHoravelItemObjectToEventKitItem", items, expected },
        { "KTConvertHoravelEventObjectToCalendarStoreEvent", items, { storeEvent("lunch") } },
        { "KTConvertHoravelEventObjectToEventKitEvent", items, { storeEvent("lunch") } },
        { "KTConvertHoravelToDoObjectToCalendarStoreToDo", Descriptor::list({ scriptedToDo("pay") }),
            { storeTask("pay") } },
        { "KTConvertHoravelToDoObjectToEventKitReminder", Descriptor::list({ scriptedToDo("pay") }),
            { storeTask("pay") } },
        { "KTConvertHoravelCalendarObjectToCalendarStoreCalendar", items, { storeCalendar("home") } },
        { "KTConvertHoravelCalendarObjectToEventKitCalendar",
            Descriptor::list({ scriptedCalendar("home"), scriptedEvent("lunch"),
                Descriptor::specifier("wres", KeyForm::Name, Descriptor::text("home")) }),
            { storeCalendar("home") } },
    };
    for (const auto& [className, input, output] : cases) {
        Error error;
        EXPECT_EQ(run(className, input, &error), Value(output)) << className;
        EXPECT_FALSE(error) << className;
    }
}

TEST_F(CalendarConversions, OnlyTheOlderFrameworkTellsTheOccurrencesOfARecurringEvent)
{
    // The moved occurrence has the same UID as its series, so the identifier alone does not tell
    // them apart. The daily rule gives 2, 3 and 4 January at 10:00, and the first of these was
    // moved to 5 January at 11:00 and renamed.
    const Descriptor daily = Descriptor::list({ scriptedEvent("daily", "work") });
    const auto title = [&](const char* className) { return run(className, daily).toArray()[0]["title"]; };
    // The Calendar Store conversion comes back with the moved occurrence, the Event Kit one with
    // the series under its own title.
    EXPECT_EQ(title("KTConvertHoravelEventObjectToCalendarStoreEvent"), Value("Moved"));
    EXPECT_EQ(title("KTConvertHoravelEventObjectToEventKitEvent"), Value("Daily"));
}

TEST_F(CalendarConversions, ScriptedInputMustBeAList)
{
    for (const char* className : { "KTConvertHoravelItemObjectToCalendarStoreItem",
             "KTConvertHoravelToDoObjectToEventKitReminder", "KTConvertHoravelCalendarObjectToEventKitCalendar" }) {
        Error error;
        // A single text is the wrong kind of input and gives nil with an error. An empty list also
        // gives nil but is no mistake.
        EXPECT_TRUE(run(className, Descriptor::text("lunch"), &error).isNil()) << className;
        EXPECT_EQ(error, wrongInput) << className;
        // A second variable, so that the error of the first call cannot be taken for one of this
        // call.
        Error none;
        EXPECT_TRUE(run(className, Descriptor::list(), &none).isNil()) << className;
        EXPECT_FALSE(none) << className;
    }
}

TEST_F(CalendarConversions, AFailedRequestEndsTheRunWithWhatWasFound)
{
    // The unreadable event stands in the middle: lunch is already converted, and the to-do after
    // it is no longer reached.
    const Descriptor items = Descriptor::list({ scriptedEvent("lunch"), scriptedEvent("bad"), scriptedToDo("pay") });
    // Both conversions return what they found along with the error. They differ in its code: the
    // Calendar Store one has a code of its own, -302, and the Event Kit one repeats the script
    // number. The details are the same for both.
    for (const auto& [className, code] : { std::pair("KTConvertHoravelEventObjectToCalendarStoreEvent", -302),
             std::pair("KTConvertHoravelItemObjectToEventKitItem", -10004) }) {
        Error error;
        EXPECT_EQ(run(className, items, &error), Value(Array { storeEvent("lunch") })) << className;
        EXPECT_EQ(error,
            Error(KTErrorDomain, code,
                Dictionary {
                    { ErrorKey::ScriptNumber, -10004 }, { ErrorKey::ScriptMessage, "The item cannot be read." } }))
            << className;
    }
}

TEST_F(CalendarConversions, FrameworkItemsBecomeTheApplicationsObjects)
{
    // Made by hand and in none of the calendars, so the application has no object to match it.
    const Value unknown = CalendarEvent { { .identifier = "unknown", .calendarIdentifier = "home" } };
    // The unknown event is left out wherever it stands. A lunch event given to the to-do
    // conversion leaves an empty list, not nil, and the item conversion keeps the order calendar,
    // event, to-do.
    const struct {
        const char* className;
        Array input;
        Descriptor output;
    } cases[] = {
        { "KTConvertEventKitEventToHoravelEventObject", { unknown, storeEvent("lunch") },
            Descriptor::list({ scriptedEvent("lunch") }) },
        { "KTConvertCalendarStoreEventToHoravelEventObject", { storeEvent("daily") },
            Descriptor::list({ scriptedEvent("daily", "work") }) },
        { "KTConvertEventKitReminderToHoravelToDoObject", { storeTask("pay") },
            Descriptor::list({ scriptedToDo("pay") }) },
        { "KTConvertCalendarStoreToDoToHoravelToDoObject", { storeEvent("lunch") }, Descriptor::list() },
        { "KTConvertEventKitCalendarToHoravelCalendarObject", { storeCalendar("work") },
            Descriptor::list({ scriptedCalendar("work") }) },
        { "KTConvertCalendarStoreItemToHoravelItemObject",
            { storeCalendar("far"), storeEvent("lunch"), storeTask("pay"), unknown },
            Descriptor::list({ scriptedCalendar("far"), scriptedEvent("lunch"), scriptedToDo("pay") }) },
    };
    for (const auto& [className, input, output] : cases)
        EXPECT_EQ(run(className, input), Value(output)) << className;
    // Nil is the answer to empty input; input without a match gives an empty list, as in the
    // table.
    EXPECT_TRUE(run("KTConvertCalendarStoreItemToHoravelItemObject", Array()).isNil());
}

TEST_F(CalendarConversions, TheNewerFrameworksItemsNeedNoRequestToBecomeObjects)
{
    const Array items { storeCalendar("home"), storeEvent("lunch"), storeTask("pay"), "other" };
    // Differs from the scripted helpers in writing the identifier as a plain text descriptor, the
    // form that is expected when the object is built from the item alone.
    const auto byText = [](FourCharCode classCode, const char* identifier, const Descriptor& container) {
        return Descriptor::specifier(classCode, KeyForm::ID, Descriptor::plainText(identifier), container);
    };
    const Descriptor home = byText("wres", "home", Descriptor::application("Horavel"));
    const Value objects = run("KTConvertEventKitItemToHoravelItemObject", items);

    // The string "other" is passed over, and the event and the to-do both name the calendar object
    // as their container.
    EXPECT_EQ(objects, Value(Descriptor::list({ home, byText("wrev", "lunch", home), byText("wret", "pay", home) })));
    // The object does not name the application itself; it is reached through the calendar that
    // contains it.
    EXPECT_EQ(applicationName(*objects.as<Descriptor>()->descriptorAtIndex(2)), "Horavel");
    // The objects lead back to the items they were made from, in the same order.
    EXPECT_EQ(run("KTConvertHoravelItemObjectToEventKitItem", objects),
        Value(Array { storeCalendar("home"), storeEvent("lunch"), storeTask("pay") }));
}

TEST_F(CalendarConversions, ACalendarHoldsTheEventsOfTwoYearsEachWay)
{
    const Value far = storeCalendar("far");
    const auto titles = [](const Value& events) {
        QStringList names;
        for (const Value& found : events.toList())
            names.append(found["title"].toString());
        return names;
    };
    // The events 731 days away are left out on both sides.
    const QStringList expected { "729 days back", "729 days ahead" };
    EXPECT_EQ(titles(run("KTConvertCalendarStoreCalendarToCalendarStoreEvent", Array { far })), expected);
    EXPECT_EQ(titles(run("KTConvertEventKitCalendarToEventKitEvent", Array { far })), expected);
    // The item conversion replaces a calendar by its events, leaves the to-do out and passes an
    // event on as it is. Lunch comes last, following the order of the input.
    EXPECT_EQ(titles(run("KTConvertEventKitItemToEventKitEvent", Array { far, storeTask("pay"), storeEvent("lunch") })),
        expected + QStringList { "Lunch" });
    EXPECT_TRUE(run("KTConvertEventKitCalendarToEventKitEvent", Array()).isNil());
}

TEST_F(CalendarConversions, ACalendarHoldsItsToDos)
{
    // The calendar "work" has no to-dos and adds nothing, so the two calendars together give the
    // single "pay".
    const Array calendars { storeCalendar("home"), storeCalendar("work") };
    const Array toDos { storeTask("pay") };
    const Array mixed { storeCalendar("home"), storeTask("pay"), storeCalendar("work"), storeEvent("lunch") };
    EXPECT_EQ(run("KTConvertCalendarStoreCalendarToCalendarStoreToDo", calendars), Value(toDos));
    EXPECT_EQ(run("KTConvertEventKitCalendarToEventKitReminder", calendars), Value(toDos));
    EXPECT_EQ(run("KTConvertEventKitItemToEventKitCalendar", mixed), Value(calendars));
    // A string is not looked up as an identifier, even though a calendar of that name exists. It
    // gives an empty array, where empty input to other conversions gives nil.
    EXPECT_EQ(run("KTConvertEventKitItemToEventKitCalendar", "home"), Value(Array()));
}

TEST_F(CalendarConversions, EachKindConvertsAmongAllThreeShapes)
{
    const struct {
        const char* kind;
        Value scripted;
        Value item;
        QStringList types;
    } kinds[] = {
        { "event", Descriptor::list({ scriptedEvent("lunch") }), Array { storeEvent("lunch") },
            { HoravelEvent, StoreEvent, KitEvent } },
        { "to-do", Descriptor::list({ scriptedToDo("pay") }), Array { storeTask("pay") },
            { HoravelToDo, StoreToDo, KitReminder } },
        { "calendar", Descriptor::list({ scriptedCalendar("home") }), Array { storeCalendar("home") },
            { HoravelCalendar, StoreCalendar, KitCalendar } },
    };
    auto converter = converterWith();
    // Each kind is converted from each of its three types to each of the three, itself included:
    // nine pairs a kind, 27 in all.
    for (const auto& [kind, scripted, item, types] : kinds) {
        for (const QString& from : types) {
            for (const QString& to : types) {
                // The scripted type stands first in each row. The two framework types share one
                // form, since both are served by items of the same store.
                const auto shape = [&](const QString& type) { return type == types[0] ? scripted : item; };
                EXPECT_EQ(converter.convertValue(shape(from), from, to), shape(to))
                    << kind << ": " << qPrintable(from) << " to " << qPrintable(to);
            }
        }
    }
    // Also from the general item type, which is not in the table, to the type of one kind.
    EXPECT_EQ(converter.convertValue(Descriptor::list({ scriptedEvent("lunch") }), HoravelItem, KitEvent),
        Value(Array { storeEvent("lunch") }));
}

} // namespace kestrune

namespace kestrune {

TEST_F(CalendarConversions, AnAuthorDerivesFromTheBases)
{
    // Creating the action runs the initialisation above, which is where its name and accepted type
    // come from.
    const auto action = KTAction::create<EventIdentifiersToObjects>();
    EXPECT_EQ(action->name(), "Convert org.example.event-identifier to com.vantrel.horavel.event-object");
    EXPECT_EQ(action->acceptsDictionary(), typeDictionary({ "org.example.event-identifier" }));
    // The identifier becomes the stored event, and that becomes the object "lunch" in "home".
    EXPECT_EQ(
        action->_runConversionActionWithInput(Array { "lunch" }), Value(Descriptor::list({ scriptedEvent("lunch") })));
    EXPECT_EQ(EventIdentifiersToObjects::sharedEventStore(), KTEventKitSoftLinking::EKEventStore());

    const Array items { storeCalendar("work"), storeTask("pay") };
    EXPECT_EQ(KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed(items, "calendars"),
        Value(Descriptor::list({ scriptedCalendar("work") })));
    EXPECT_EQ(KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed(items, "todos"),
        Value(Descriptor::list({ scriptedToDo("pay") })));
    EXPECT_TRUE(KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed(Array(), "events").isNil());

    // The library's own conversions derive from the same bases.
    EXPECT_TRUE(derivesFrom<KTConvertCalendarObject>("KTConvertHoravelItemObjectToCalendarStoreItem"));
    // The remaining checks go from the general base to the special ones, for both framework types.
    EXPECT_TRUE(
        derivesFrom<KTConvertCalendarStoreObjectToHoravelObject>("KTConvertCalendarStoreEventToHoravelEventObject"));
    EXPECT_TRUE(derivesFrom<KTConvertEventKitObject>("KTConvertEventKitCalendarToEventKitEvent"));
    EXPECT_TRUE(derivesFrom<KTConvertEventKitObjectToHoravelObject>("KTConvertEventKitReminderToHoravelToDoObject"));
}

} // namespace kestrune
