/*
 * Makes one action class per row of a constant table of calendar conversions and registers those
 * classes during static initialisation, next to a list of factories with the same indexes. Callers
 * get actions by class name or as a whole list, and can also run the lookup in the calendar
 * application directly by the name of the items. A class sets itself up with the types of its row
 * and passes its runs to the row's function. These functions work in either direction between the
 * application's objects and framework items, or from calendars to their contents, and share one
 * connection guarded by a mutex.
 */
#include "Engine/Conversion/Calendar/KTCalendarConversions.h"

#include "Engine/Conversion/Calendar/KTCalendarFramework.h"
#include "Engine/Conversion/Calendar/KTConvertCalendarStoreObjectToHoravelObject.h"
#include "Engine/Conversion/Calendar/KTConvertEventKitObjectToHoravelObject.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Stores/CalendarItems.h"
#include "Platform/System/Clock.h"

#include <QFileInfo>

namespace kestrune {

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
// Both directions meet in this property: its value is what a framework is asked for, and an item's
// "uid" is what an element is looked up by.
constexpr FourCharCode UIDProperty = PropertyCode::ID;
constexpr FourCharCode StartDateProperty = "wr1s";
constexpr FourCharCode RecurrenceProperty = "wr15";

/// Two years of 365 days, back and ahead: how far the events of a calendar reach.
constexpr qint64 EventWindowSeconds = 63'072'000;

std::shared_ptr<ScriptingApplication> calendarApplication()
{
    static std::mutex mutex;
    static std::shared_ptr<ScriptingApplication> application;
    // The mutex guards the shared pointer, not the use of the connection: it is released on
    // return, and the caller's copy keeps the connection alive if a later call puts another in its
    // place.
    const std::lock_guard lock(mutex);
    // An application that is not there yet, or is there no more, is looked for again next time.
    if (!application || !QFileInfo::exists(application->bundle()->path()))
        application = ScriptingApplication::withBundleIdentifier(CalendarApplicationIdentifier);
    return application;
}

Array eventsNearNow(const KTCalendarFramework& framework, const Array& calendars)
{
    // The clock is read once, so that both ends of the window lie equally far from the same
    // moment. From 1 March 2022, the 730 days lead back to 1 March 2020 and ahead to 29 February
    // 2024.
    const QDateTime now = Clock::current()->now();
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

// Callers return nil on an empty optional and need not report anything themselves. An empty list
// is accepted here without an error.
std::optional<Descriptor> scriptedList(const Value& input, Error* error)
{
    auto list = input.as<Descriptor>();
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
    // A value that is no text gives an empty uid. Whether the request itself failed shows in
    // failure alone, which the callers check before they search with the uid.
    return object.property(UIDProperty, &failure).value_or(Descriptor()).stringValue().value_or(QString());
}

/// Nil unless the object is an event.
Value eventFor(const KTCalendarFramework& framework, const ScriptingObject& object, Error& failure)
{
    if (object.classCode() != EventClass)
        return {};
    const QString uid = uidOf(object, failure);
    // The requests run one after the other, and the next is sent only while failure is unset, so
    // the first error is the one that reaches the caller.
    const auto recurrence = failure ? std::nullopt : object.property(RecurrenceProperty, &failure);
    const auto start = failure ? std::nullopt : object.property(StartDateProperty, &failure);
    if (failure)
        return {};
    // The start date accompanies the uid for a recurring event whose date was given; otherwise the
    // framework gets an invalid QDateTime. A recurrence that is a missing value or empty counts as
    // none.
    const bool recurs = recurrence && !recurrence->isMissingValue() && !recurrence->isEmpty();
    return framework.event(uid, recurs && start ? start->dateValue() : QDateTime());
}

// Resolves the item to an object of the application and looks that up in the framework. The class
// of the object is tested for events alone; a to-do or a calendar is searched by uid as the wanted
// kind says.
Value frameworkObjectFor(const KTCalendarFramework& framework, ScriptingApplication& application,
    const Descriptor& item, Scripted kind, Error& failure)
{
    const auto object = KTSBObjectFromObjectDescriptor(item, application, &failure);
    if (!object)
        return {};
    if (kind == Scripted::Event || kind == Scripted::Item) {
        Value event = eventFor(framework, *object, failure);
        // A nil event ends the search when events are wanted. For Item it means going on, unless a
        // request failed: a to-do reaches otherItem, and so does an event that the framework did
        // not find.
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
    // Reached for Item alone: Event has returned above, and the other two kinds have their own
    // cases.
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
    // Both ends must be there before the first item is converted; if the framework does not open
    // or the application is not found, the answer is nil with no error.
    if (!store || !application)
        return {};

    Array objects;
    for (const Descriptor& item : list->items()) {
        // An item ends in one of three ways: an object that is kept, nil that is left out, or a
        // failure that stops the loop. With four items and a failure at the third, up to two
        // objects are returned, the error is reported and the fourth is not asked for.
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
        const auto part
            = [&](FourCharCode keyword) { return item.descriptorForKeyword(keyword).value_or(Descriptor()); };
        const Descriptor key = part(Keyword::KeyData);
        const auto identifier = key.isString() ? key.stringValue() : std::nullopt;
        // Three things must hold: the specifier wants a calendar, it selects by ID, and its key is
        // a string. A calendar chosen by name fails the second test and is left out without an
        // error.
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
    // Fetched once for a run and searched for events and to-dos, so the list of calendars is not
    // requested again for each item.
    QList<ScriptingObject> calendars;
};

using Finder = std::optional<Descriptor> (*)(const CalendarApplicationContents&, const Value& item);

std::optional<Descriptor> elementOf(const ScriptingObject& container, FourCharCode classCode, const Value& item)
{
    const QString uid = item["uid"].toString();
    const auto found = uid.isEmpty() ? std::nullopt : container.elementWithID(classCode, Descriptor::text(uid)).get();
    return found ? std::optional(found->qualifiedSpecifier()) : std::nullopt;
}

template <FourCharCode classCode>
std::optional<Descriptor> findInCalendars(const CalendarApplicationContents& contents, const Value& item)
{
    // A match in an early calendar saves the lookups in the later ones. Three events that are in
    // none of five calendars take fifteen lookups.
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
    // What is no calendar is sought as an event first and as a to-do after that, so with five
    // calendars a to-do is reached after five event lookups that find nothing.
    auto event = findInCalendars<EventClass>(contents, item);
    return event ? event : findInCalendars<ToDoClass>(contents, item);
}

template <Finder find> Value frameworkToScripted(const Value& input, Error*)
{
    // Empty input and input that is no array end the run before the application is looked for.
    const auto application = input.isArray() && !input.isEmpty() ? calendarApplication() : nullptr;
    if (!application)
        return {};
    const ScriptingObject root = application->root();
    const auto calendars = root.elements(CalendarClass);
    // No calendars means nil. If there are calendars but nothing is found, the answer is an empty
    // list.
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
    // An event is named within its calendar and the calendar within the application; an item that
    // knows no calendar is named within the application directly. The specifiers are put together
    // from identifiers, without a lookup.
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

/// Which of the four bases a row's class derives from.
enum class Base { CalendarStore, CalendarStoreToHoravel, EventKit, EventKitToHoravel };

struct Recipe {
    // One string serves the registry, className and the search in named, so the three agree.
    const char* className;
    Base base;
    const char* acceptedType;
    const char* providedType;
    // A plain function pointer lets the table be constexpr, which CalendarConversion needs: it
    // reads its base class out of its row at compile time.
    Value (*convert)(const Value& input, Error* error);
};

constexpr auto CalendarStore = KTCalendarFramework::Kind::CalendarStore;
constexpr auto EventKit = KTCalendarFramework::Kind::EventKit;
/// In the order in which a search prefers them.
constexpr Recipe Recipes[] {
    { "KTConvertHoravelItemObjectToCalendarStoreItem", Base::CalendarStore, HoravelItem, CalendarStoreItem,
        scriptedToFramework<CalendarStore, Scripted::Item> },
    { "KTConvertHoravelEventObjectToCalendarStoreEvent", Base::CalendarStore, HoravelEvent, CalendarStoreEvent,
        scriptedToFramework<CalendarStore, Scripted::Event> },
    { "KTConvertHoravelToDoObjectToCalendarStoreToDo", Base::CalendarStore, HoravelToDo, CalendarStoreToDo,
        scriptedToFramework<CalendarStore, Scripted::ToDo> },
    { "KTConvertHoravelCalendarObjectToCalendarStoreCalendar", Base::CalendarStore, HoravelCalendar,
        CalendarStoreCalendar, scriptedToFramework<CalendarStore, Scripted::Calendar> },
    { "KTConvertCalendarStoreItemToHoravelItemObject", Base::CalendarStoreToHoravel, CalendarStoreItem, HoravelItem,
        frameworkToScripted<findItem> },
    { "KTConvertCalendarStoreEventToHoravelEventObject", Base::CalendarStoreToHoravel, CalendarStoreEvent, HoravelEvent,
        frameworkToScripted<findInCalendars<EventClass>> },
    { "KTConvertCalendarStoreToDoToHoravelToDoObject", Base::CalendarStoreToHoravel, CalendarStoreToDo, HoravelToDo,
        frameworkToScripted<findInCalendars<ToDoClass>> },
    { "KTConvertCalendarStoreCalendarToHoravelCalendarObject", Base::CalendarStoreToHoravel, CalendarStoreCalendar,
        HoravelCalendar, frameworkToScripted<findCalendar> },
    { "KTConvertCalendarStoreCalendarToCalendarStoreEvent", Base::CalendarStore, CalendarStoreCalendar,
        CalendarStoreEvent, calendarContents<CalendarStore, Contents::Events> },
    { "KTConvertCalendarStoreCalendarToCalendarStoreToDo", Base::CalendarStore, CalendarStoreCalendar,
        CalendarStoreToDo, calendarContents<CalendarStore, Contents::ToDos> },
    { "KTConvertHoravelItemObjectToEventKitItem", Base::EventKit, HoravelItem, EventKitItem,
        scriptedToFramework<EventKit, Scripted::Item> },
    { "KTConvertHoravelEventObjectToEventKitEvent", Base::EventKit, HoravelEvent, EventKitEvent,
        scriptedToFramework<EventKit, Scripted::Event> },
    { "KTConvertHoravelToDoObjectToEventKitReminder", Base::EventKit, HoravelToDo, EventKitReminder,
        scriptedToFramework<EventKit, Scripted::ToDo> },
    { "KTConvertHoravelCalendarObjectToEventKitCalendar", Base::EventKit, HoravelCalendar, EventKitCalendar,
        scriptedCalendarsToEventKit },
    { "KTConvertEventKitItemToHoravelItemObject", Base::EventKitToHoravel, EventKitItem, HoravelItem,
        eventKitItemsToScripted },
    { "KTConvertEventKitItemToEventKitCalendar", Base::EventKit, EventKitItem, EventKitCalendar,
        eventKitItemsFiltered<Contents::ToDos> },
    { "KTConvertEventKitItemToEventKitEvent", Base::EventKit, EventKitItem, EventKitEvent,
        eventKitItemsFiltered<Contents::Events> },
    { "KTConvertEventKitEventToHoravelEventObject", Base::EventKitToHoravel, EventKitEvent, HoravelEvent,
        frameworkToScripted<findInCalendars<EventClass>> },
    { "KTConvertEventKitReminderToHoravelToDoObject", Base::EventKitToHoravel, EventKitReminder, HoravelToDo,
        frameworkToScripted<findInCalendars<ToDoClass>> },
    { "KTConvertEventKitCalendarToHoravelCalendarObject", Base::EventKitToHoravel, EventKitCalendar, HoravelCalendar,
        frameworkToScripted<findCalendar> },
    { "KTConvertEventKitCalendarToEventKitEvent", Base::EventKit, EventKitCalendar, EventKitEvent,
        calendarContents<EventKit, Contents::Events> },
    { "KTConvertEventKitCalendarToEventKitReminder", Base::EventKit, EventKitCalendar, EventKitReminder,
        calendarContents<EventKit, Contents::ToDos> },
};

// Left without a definition, so a Base with no specialisation below fails to compile.
template <Base base> struct BaseClassOf;
template <> struct BaseClassOf<Base::CalendarStore> {
    using Type = KTConvertCalendarObject;
};
template <> struct BaseClassOf<Base::CalendarStoreToHoravel> {
    using Type = KTConvertCalendarStoreObjectToHoravelObject;
};
template <> struct BaseClassOf<Base::EventKit> {
    using Type = KTConvertEventKitObject;
};
template <> struct BaseClassOf<Base::EventKitToHoravel> {
    using Type = KTConvertEventKitObjectToHoravelObject;
};

/// A row of the table as a class of its own, which a conversion bundle can name.
template <std::size_t index> class CalendarConversion final : public BaseClassOf<Recipes[index].base>::Type {
public:
    using BaseClass = typename BaseClassOf<Recipes[index].base>::Type;
    static constexpr const Recipe& recipe = Recipes[index];

    void initWithDefinition(const Dictionary& definition, bool fromArchive) override
    {
        // The provided type is handed over before the accepted one, the other way round than in
        // the row. Both have the same C++ type, so the compiler would not notice a swap.
        BaseClass::initWithDefinition(definition, recipe.providedType, recipe.acceptedType, fromArchive);
    }
    QString className() const override { return recipe.className; }
    Value runWithInput(const Value& input, Error* error) override { return recipe.convert(input, error); }
};

using Factory = std::shared_ptr<KTAction> (*)();

// The comma fold adds the classes to the registry in table order, and the returned array has at
// place i a function that creates an instance of the class for row i. Lambdas without captures
// turn into the plain pointers that Factory asks for.
template <std::size_t... indexes> auto registerClasses(std::index_sequence<indexes...>)
{
    (ClassRegistry::add(ClassInfo::of<CalendarConversion<indexes>, typename CalendarConversion<indexes>::BaseClass>(
         Recipes[indexes].className,
         ActionRegistration::declaredFunctions<CalendarConversion<indexes>,
             typename CalendarConversion<indexes>::BaseClass>())),
        ...);
    return std::array<Factory, sizeof...(indexes)> { [] {
        return std::static_pointer_cast<KTAction>(KTAction::create<CalendarConversion<indexes>>());
    }... };
}

// Initialising this constant is what registers the classes. The sequence is as long as the table,
// so a new row gets its class and factory without a further change. The functions all and named
// read it, so it must be initialised before they are called.
const auto factories = registerClasses(std::make_index_sequence<std::size(Recipes)>());

} // namespace

Value KTCalendarConversions::scriptedItemsNamed(const Value& input, const QString& itemsName)
{
    // The names must match exactly, including case, and another name gives nil. The error can be
    // null because frameworkToScripted does not use that argument.
    if (itemsName == "events")
        return frameworkToScripted<findInCalendars<EventClass>>(input, nullptr);
    if (itemsName == "todos")
        return frameworkToScripted<findInCalendars<ToDoClass>>(input, nullptr);
    return itemsName == "calendars" ? frameworkToScripted<findCalendar>(input, nullptr) : Value();
}

QList<std::shared_ptr<KTAction>> KTCalendarConversions::all()
{
    QList<std::shared_ptr<KTAction>> actions;
    // The factories follow the table, so the order of preference carries over to the list.
    for (const Factory make : factories)
        actions.append(make());
    return actions;
}

std::shared_ptr<KTAction> KTCalendarConversions::named(const QString& className)
{
    // The index found in the table is used for the factories as well, which holds as long as both
    // have the same order and length.
    for (std::size_t index = 0; index < std::size(Recipes); ++index) {
        if (className == Recipes[index].className)
            return factories[index]();
    }
    return nullptr;
}

} // namespace kestrune
