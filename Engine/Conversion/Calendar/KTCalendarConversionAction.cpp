/*
 * Runs conversions of calendar data picked from a constant table, where a row pairs a class name
 * and two types with the function that does the work. An action adds nothing to its base but its
 * row, so running it means calling that function. Objects of the calendar application are resolved
 * and matched to framework items by uid; the other way, items are looked up in the application or
 * written as specifiers from their identifiers. The functions share one connection to the
 * application, kept behind a mutex. Those that read the application's objects can report errors;
 * the others answer nil or a list.
 */
#include "Engine/Conversion/Calendar/KTCalendarConversionAction.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Conversion/Calendar/KTCalendarFramework.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Stores/CalendarItems.h"
#include "Platform/System/Clock.h"

#include <QFileInfo>

namespace kestrune {

KT_REGISTER_ACTION(KTCalendarConversionAction, KTAction)

namespace {

// The three shapes: objects of the calendar application, and items of each calendar framework.
constexpr char HoravelItem[] = "com.vantrel.horavel.item-object";
constexpr char HoravelEvent[] = "com.vantrel.horavel.event-object";
constexpr char HoravelToDo[] = "com.vantrel.horavel.todo-object";
constexpr char HoravelCalendar[] = "com.vantrel.horavel.calendar-object";
constexpr char CalendarStoreItem[] = "com.vantrel.calendar-store.item";
constexpr char CalendarStoreEvent[] = "com.vantrel.calendar-store.event";
constexpr char CalendarStoreToDo[] = "com.vantrel.calendar-store.todo";
constexpr char CalendarStoreCalendar[] = "com.vantrel.calendar-store.calendar";
constexpr char EventKitItem[] = "com.vantrel.event-kit.item";
constexpr char EventKitEvent[] = "com.vantrel.event-kit.event";
constexpr char EventKitReminder[] = "com.vantrel.event-kit.reminder";
constexpr char EventKitCalendar[] = "com.vantrel.event-kit.calendar";

// The calendar application's terms.
constexpr char CalendarApplicationIdentifier[] = "com.vantrel.Horavel";
constexpr FourCharCode CalendarClass = "wres";
constexpr FourCharCode EventClass = "wrev";
constexpr FourCharCode ToDoClass = "wret";
// The ID property carries the uid by which both directions match: uidOf reads it from an object,
// and elementOf looks an element up with it.
constexpr FourCharCode UIDProperty = PropertyCode::ID;
constexpr FourCharCode StartDateProperty = "wr1s";
constexpr FourCharCode RecurrenceProperty = "wr15";

/// Two years of 365 days, back and ahead: how far the events of a calendar reach.
constexpr qint64 EventWindowSeconds = 63'072'000;

std::shared_ptr<ScriptingApplication> calendarApplication()
{
    static std::mutex mutex;
    static std::shared_ptr<ScriptingApplication> application;
    // The lock covers the search as well, so two threads that start together share one connection.
    // The caller gets its own shared pointer, which keeps a connection alive even if a later call
    // replaces it.
    const std::lock_guard lock(mutex);
    // An application that is not there yet, or is there no more, is looked for again next time.
    if (!application || !QFileInfo::exists(application->bundle()->path()))
        application = ScriptingApplication::withBundleIdentifier(CalendarApplicationIdentifier);
    return application;
}

Array eventsNearNow(const KTCalendarFramework& framework, const Array& calendars)
{
    const QDateTime now = Clock::current()->now();
    // The 63,072,000 seconds are 730 days of 86,400, so a run on 1 January 2023 reaches from 1
    // January 2021 to 31 December 2024, a day short of two calendar years where a leap day falls
    // in between.
    return framework.events(calendars, now.addSecs(-EventWindowSeconds), now.addSecs(EventWindowSeconds));
}

/// Of a list of scripting objects that is no list.
Error wrongInputError()
{
    return Error(KTErrorDomain, KTConversionActionError,
        Dictionary { { ErrorKey::ScriptNumber, static_cast<int>(KTNoConversionError) } });
}

/// A request to the calendar application failed, as the application told.
Error scriptingError(const Error& failure, qint64 code)
{
    return Error(KTErrorDomain, code,
        Dictionary { { ErrorKey::ScriptNumber, failure.code() }, { ErrorKey::ScriptMessage, failure.description() } });
}

std::optional<Descriptor> scriptedList(const Value& input, Error* error)
{
    auto list = input.as<Descriptor>();
    // An empty list passes here, and the callers then end with nil and no error. Input of another
    // kind is reported before they see the empty optional.
    if (list && list->isList())
        return list;
    reportError(error, wrongInputError());
    return std::nullopt;
}

// From the calendar application's objects to a framework's. A failed request leaves its error in `failure`, and
// ends the run.

enum class Scripted { Item, Event, ToDo, Calendar };

QString uidOf(const ScriptingObject& object, Error& failure)
{
    // A failed request and an object without a text uid both give an empty string, so the callers
    // look at failure to tell them apart.
    return object.property(UIDProperty, &failure).value_or(Descriptor()).stringValue().value_or(QString());
}

/// Nil unless the object is an event.
Value eventFor(const KTCalendarFramework& framework, const ScriptingObject& object, Error& failure)
{
    if (object.classCode() != EventClass)
        return {};
    const QString uid = uidOf(object, failure);
    // Once a request has failed the later ones are skipped, so failure keeps the first error and
    // the application is not asked further.
    const auto recurrence = failure ? std::nullopt : object.property(RecurrenceProperty, &failure);
    const auto start = failure ? std::nullopt : object.property(StartDateProperty, &failure);
    if (failure)
        return {};
    // A missing value or an empty descriptor counts as no recurrence. The start date is passed on
    // for a recurring event; a single one is looked up by its uid with an invalid QDateTime.
    const bool recurs = recurrence && !recurrence->isMissingValue() && !recurrence->isEmpty();
    return framework.event(uid, recurs && start ? start->dateValue() : QDateTime());
}

// The item is first resolved to an object of the application, then its kind decides the search.
// For Item an event is tried first, and what is not found as one goes on to otherItem: a to-do
// fails the class test in eventFor, gives nil without a failure, and is then looked up by its uid
// alone.
Value frameworkObjectFor(const KTCalendarFramework& framework, ScriptingApplication& application,
    const Descriptor& item, Scripted kind, Error& failure)
{
    const auto object = KTSBObjectFromObjectDescriptor(item, application, &failure);
    if (!object)
        return {};
    if (kind == Scripted::Event || kind == Scripted::Item) {
        Value event = eventFor(framework, *object, failure);
        // For Event a nil answer is final, which drops objects of another class. After a failure
        // the function returns at once, before a further request is sent.
        if (kind == Scripted::Event || failure || !event.isNil())
            return event;
    }
    const QString uid = uidOf(*object, failure);
    if (failure)
        return {};
    switch (kind) {
    case Scripted::ToDo:
        return framework.toDo(uid);
    case Scripted::Calendar:
        return framework.calendar(uid);
    default:
        return framework.otherItem(uid);
    }
}

template <KTCalendarFramework::Kind framework, Scripted kind>
Value scriptedToFramework(const Value& input, Error* error)
{
    const auto list = scriptedList(input, error);
    if (!list || list->numberOfItems() == 0)
        return {};
    const auto store = KTCalendarFramework::open(framework);
    const auto application = calendarApplication();
    // Input that is no list has reported an error by now, but a framework that does not open or an
    // application that is not found gives nil without one.
    if (!store || !application)
        return {};

    Array objects;
    for (const Descriptor& item : list->items()) {
        // A fresh error for the item: nil without a failure merely leaves the item out, while a
        // failure ends the loop. If the second of three items fails, what the first one gave is
        // returned along with the error, and the third is not tried.
        Error failure;
        const Value object = frameworkObjectFor(*store, *application, item, kind, failure);
        if (failure) {
            // What was converted before the failure is the answer. An item tells the application's own code.
            const qint64 code = kind == Scripted::Item ? failure.code() : qint64(KTConversionActionError);
            reportError(error, scriptingError(failure, code));
            break;
        }
        if (!object.isNil())
            objects.append(object);
    }
    return objects;
}

/// Only calendars given by their identifier can be had without asking the calendar application.
Value scriptedCalendarsToEventKit(const Value& input, Error* error)
{
    const auto list = scriptedList(input, error);
    if (!list || list->numberOfItems() == 0)
        return {};
    const auto framework = KTCalendarFramework::open(KTCalendarFramework::Kind::EventKit);
    if (!framework)
        return {};

    Array calendars;
    for (const Descriptor& item : list->items()) {
        // A part that the specifier lacks is read as an empty descriptor, so the test below can
        // compare without checking for absence first.
        const auto part
            = [&](FourCharCode keyword) { return item.descriptorForKeyword(keyword).value_or(Descriptor()); };
        const Descriptor key = part(Keyword::KeyData);
        const auto identifier = key.isString() ? key.stringValue() : std::nullopt;
        // A specifier by name or position, or one whose key is no string, is skipped without an
        // error, and the loop goes on with the next item.
        if (part(Keyword::Want).codeValue() != CalendarClass || part(Keyword::Form).codeValue() != KeyForm::ID
            || !identifier)
            continue;
        if (const Value calendar = framework->calendar(*identifier); !calendar.isNil())
            calendars.append(calendar);
    }
    return calendars;
}

// From a framework's items to the calendar application's objects. Objects that it does not have are left out.

struct CalendarApplicationContents {
    ScriptingObject root;
    // Events and to-dos are looked up in these, calendars in the root. The list is fetched once
    // for a run, not again for each item.
    QList<ScriptingObject> calendars;
};

using Finder = std::optional<Descriptor> (*)(const CalendarApplicationContents&, const Value& item);

std::optional<Descriptor> elementOf(const ScriptingObject& container, FourCharCode classCode, const Value& item)
{
    const QString uid = item["uid"].toString();
    // An item with no uid counts as not found, and no request is made for it.
    const auto found = uid.isEmpty() ? std::nullopt : container.elementWithID(classCode, Descriptor::text(uid)).get();
    return found ? std::optional(found->qualifiedSpecifier()) : std::nullopt;
}

template <FourCharCode classCode>
std::optional<Descriptor> findInCalendars(const CalendarApplicationContents& contents, const Value& item)
{
    // The calendars are tried in turn and the first match wins. An item that is in none of four
    // calendars costs four lookups.
    for (const ScriptingObject& calendar : contents.calendars) {
        if (auto found = elementOf(calendar, classCode, item))
            return found;
    }
    return std::nullopt;
}

std::optional<Descriptor> findCalendar(const CalendarApplicationContents& contents, const Value& item)
{
    return elementOf(contents.root, CalendarClass, item);
}

std::optional<Descriptor> findItem(const CalendarApplicationContents& contents, const Value& item)
{
    if (item.is<Calendar>())
        return findCalendar(contents, item);
    // The type of an item that is no calendar is not inspected: events are tried before to-dos.
    // With four calendars, a to-do held by the first takes four event lookups and then one more.
    auto event = findInCalendars<EventClass>(contents, item);
    return event ? event : findInCalendars<ToDoClass>(contents, item);
}

template <Finder find> Value frameworkToScripted(const Value& input, Error*)
{
    const auto application = input.isArray() && !input.isEmpty() ? calendarApplication() : nullptr;
    if (!application)
        return {};
    const ScriptingObject root = application->root();
    const auto calendars = root.elements(CalendarClass);
    // An application without calendars gives nil, whereas one with calendars in which nothing is
    // found gives an empty list.
    if (!calendars || calendars->isEmpty())
        return {};

    const CalendarApplicationContents contents { root, *calendars };
    Descriptor objects = Descriptor::list();
    for (const Value& item : input.toList()) {
        if (auto found = find(contents, item))
            objects.append(std::move(*found));
    }
    return objects;
}

/// Asks the calendar application nothing: the framework's items know their calendars.
Value eventKitItemsToScripted(const Value& input, Error*)
{
    if (!input.isArray() || input.isEmpty())
        return {};
    const auto application = calendarApplication();
    const Descriptor container = application ? Descriptor::application(application->name()) : Descriptor();
    const auto byID = [](FourCharCode classCode, const QString& identifier, const Descriptor& inside) {
        return Descriptor::specifier(classCode, KeyForm::ID, Descriptor::plainText(identifier), inside);
    };
    // An event E in calendar C becomes event E of calendar C of the application. An item without a
    // calendar identifier is placed in the application directly.
    const auto inCalendar = [&](const CalendarItem& item) {
        return item.calendarIdentifier.isEmpty() ? container : byID(CalendarClass, item.calendarIdentifier, container);
    };

    Descriptor objects = Descriptor::list();
    for (const Value& item : input.toList()) {
        if (const auto calendar = item.as<Calendar>())
            objects.append(byID(CalendarClass, calendar->identifier, container));
        else if (const auto event = item.as<CalendarEvent>())
            objects.append(byID(EventClass, event->identifier, inCalendar(*event)));
        else if (const auto reminder = item.as<CalendarTask>())
            objects.append(byID(ToDoClass, reminder->identifier, inCalendar(*reminder)));
    }
    return objects;
}

// From calendars to what they hold.

enum class Contents { Events, ToDos };

template <KTCalendarFramework::Kind kind, Contents wanted> Value calendarContents(const Value& input, Error*)
{
    // The framework is not opened for empty input. The calendars go to it together in one call,
    // and a framework that cannot be opened gives nil.
    const auto framework = input.isArray() && !input.isEmpty() ? KTCalendarFramework::open(kind) : std::nullopt;
    if (!framework)
        return {};
    return wanted == Contents::Events ? eventsNearNow(*framework, input.toArray()) : framework->toDos(input.toArray());
}

/// Always a list: what is of the kind already, and for events the events of the calendars too.
template <Contents wanted> Value eventKitItemsFiltered(const Value& input, Error*)
{
    Array output;
    const auto framework = input.isArray() && !input.isEmpty()
        ? KTCalendarFramework::open(KTCalendarFramework::Kind::EventKit)
        : std::nullopt;
    if (!framework)
        return output;
    for (const Value& item : input.toList()) {
        if (wanted == Contents::Events && item.is<CalendarEvent>())
            output.append(item);
        else if (wanted == Contents::Events && item.is<Calendar>())
            output.appendAll(eventsNearNow(*framework, Array { item }));
        else if (item.is<Calendar>())
            output.append(item);
    }
    return output;
}

using Recipe = KTCalendarConversionAction::Recipe;
constexpr auto CalendarStore = KTCalendarFramework::Kind::CalendarStore;
constexpr auto EventKit = KTCalendarFramework::Kind::EventKit;

/// In the order in which a search prefers them.
constexpr Recipe Recipes[] {
    { "KTConvertHoravelItemObjectToCalendarStoreItem", HoravelItem, CalendarStoreItem,
        scriptedToFramework<CalendarStore, Scripted::Item> },
    { "KTConvertHoravelEventObjectToCalendarStoreEvent", HoravelEvent, CalendarStoreEvent,
        scriptedToFramework<CalendarStore, Scripted::Event> },
    { "KTConvertHoravelToDoObjectToCalendarStoreToDo", HoravelToDo, CalendarStoreToDo,
        scriptedToFramework<CalendarStore, Scripted::ToDo> },
    { "KTConvertHoravelCalendarObjectToCalendarStoreCalendar", HoravelCalendar, CalendarStoreCalendar,
        scriptedToFramework<CalendarStore, Scripted::Calendar> },
    { "KTConvertCalendarStoreItemToHoravelItemObject", CalendarStoreItem, HoravelItem, frameworkToScripted<findItem> },
    { "KTConvertCalendarStoreEventToHoravelEventObject", CalendarStoreEvent, HoravelEvent,
        frameworkToScripted<findInCalendars<EventClass>> },
    { "KTConvertCalendarStoreToDoToHoravelToDoObject", CalendarStoreToDo, HoravelToDo,
        frameworkToScripted<findInCalendars<ToDoClass>> },
    { "KTConvertCalendarStoreCalendarToHoravelCalendarObject", CalendarStoreCalendar, HoravelCalendar,
        frameworkToScripted<findCalendar> },
    { "KTConvertCalendarStoreCalendarToCalendarStoreEvent", CalendarStoreCalendar, CalendarStoreEvent,
        calendarContents<CalendarStore, Contents::Events> },
    { "KTConvertCalendarStoreCalendarToCalendarStoreToDo", CalendarStoreCalendar, CalendarStoreToDo,
        calendarContents<CalendarStore, Contents::ToDos> },
    { "KTConvertHoravelItemObjectToEventKitItem", HoravelItem, EventKitItem,
        scriptedToFramework<EventKit, Scripted::Item> },
    { "KTConvertHoravelEventObjectToEventKitEvent", HoravelEvent, EventKitEvent,
        scriptedToFramework<EventKit, Scripted::Event> },
    { "KTConvertHoravelToDoObjectToEventKitReminder", HoravelToDo, EventKitReminder,
        scriptedToFramework<EventKit, Scripted::ToDo> },
    { "KTConvertHoravelCalendarObjectToEventKitCalendar", HoravelCalendar, EventKitCalendar,
        scriptedCalendarsToEventKit },
    { "KTConvertEventKitItemToHoravelItemObject", EventKitItem, HoravelItem, eventKitItemsToScripted },
    { "KTConvertEventKitItemToEventKitCalendar", EventKitItem, EventKitCalendar,
        eventKitItemsFiltered<Contents::ToDos> },
    { "KTConvertEventKitItemToEventKitEvent", EventKitItem, EventKitEvent, eventKitItemsFiltered<Contents::Events> },
    { "KTConvertEventKitEventToHoravelEventObject", EventKitEvent, HoravelEvent,
        frameworkToScripted<findInCalendars<EventClass>> },
    { "KTConvertEventKitReminderToHoravelToDoObject", EventKitReminder, HoravelToDo,
        frameworkToScripted<findInCalendars<ToDoClass>> },
    { "KTConvertEventKitCalendarToHoravelCalendarObject", EventKitCalendar, HoravelCalendar,
        frameworkToScripted<findCalendar> },
    { "KTConvertEventKitCalendarToEventKitEvent", EventKitCalendar, EventKitEvent,
        calendarContents<EventKit, Contents::Events> },
    { "KTConvertEventKitCalendarToEventKitReminder", EventKitCalendar, EventKitReminder,
        calendarContents<EventKit, Contents::ToDos> },
};

} // namespace

QList<std::shared_ptr<KTAction>> KTCalendarConversionAction::all()
{
    QList<std::shared_ptr<KTAction>> actions;
    // New actions are made at each call, so two callers do not share one.
    for (const Recipe& recipe : Recipes)
        actions.append(create(recipe));
    return actions;
}

std::shared_ptr<KTAction> KTCalendarConversionAction::named(const QString& className)
{
    for (const Recipe& recipe : Recipes) {
        if (className == recipe.className)
            return create(recipe);
    }
    return nullptr;
}

// An action built by its constructor alone has not got its name and types yet; this adds the call
// of initWithDefinition that sets them from the row.
std::shared_ptr<KTCalendarConversionAction> KTCalendarConversionAction::create(const Recipe& recipe)
{
    auto action = std::make_shared<KTCalendarConversionAction>(recipe);
    action->initWithDefinition({}, false);
    return action;
}

void KTCalendarConversionAction::initWithDefinition(const Dictionary& definition, bool fromArchive)
{
    KTAction::initWithDefinition(definition, fromArchive);
    // An archived action stops here and keeps what the base class made of its definition. A new
    // one takes its name and types from the row.
    if (fromArchive)
        return;
    setName(KTLocalized("Convert %@ to %@", m_recipe.acceptedType, m_recipe.providedType));
    declareConversion(*this, m_recipe.acceptedType, m_recipe.providedType);
}

std::shared_ptr<KTAction> KTCalendarConversionAction::createBlankInstance() const
{
    // The new instance has the same row but has not been through initWithDefinition.
    return std::make_shared<KTCalendarConversionAction>(m_recipe);
}

Value KTCalendarConversionAction::runWithInput(const Value& input, Error* error)
{
    // The row's function decides itself whether it uses the error; nothing of the run is stored in
    // the action.
    return m_recipe.convert(input, error);
}

} // namespace kestrune
