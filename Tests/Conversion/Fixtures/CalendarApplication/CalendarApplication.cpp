/*
 * Lets scripts read the calendar store as a tree: a root object gives calendars, and a calendar
 * gives its events and to-dos. The store is asked again whenever elements or an element by id are
 * wanted, and the objects handed out then answer from the record they were made with. Every
 * specifier is built from identifiers, an item's inside its calendar's, so it can be followed back
 * down through elementWithID. For a class or property an object does not have, the answer is an
 * empty optional or a null pointer, while a damaged item is reported by throwing ScriptFailure.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/System/ClassRegistry.h"
#include "Platform/System/Log.h"

using namespace kestrune;

namespace {

constexpr FourCharCode CalendarClass = "wres";
constexpr FourCharCode EventClass = "wrev";
constexpr FourCharCode ToDoClass = "wret";

/// Reading an item of this title fails, as reading a damaged item would.
constexpr char UnreadableTitle[] = "Unreadable";

// Each call goes through the soft link again, so no object here keeps the store itself.
CalendarStore& store()
{
    return *KTEventKitSoftLinking::EKEventStore();
}

// Without a container the specifier stands directly under the application, as a calendar's does;
// an item passes its calendar's specifier instead.
Descriptor byID(FourCharCode classCode, const QString& identifier, const Descriptor& container = {})
{
    return Descriptor::specifier(classCode, KeyForm::ID, Descriptor::text(identifier), container);
}

/// An event or a to-do of the calendar store, inside its calendar.
class Item : public ScriptableObject {
public:
    // Only the CalendarItem part of an event is kept, so its start date has to be passed beside
    // it. A to-do leaves the date at its null default, which property() never hands out.
    Item(FourCharCode classCode, CalendarItem item, QDateTime startDate = {})
        : m_classCode(classCode)
        , m_item(std::move(item))
        , m_startDate(std::move(startDate))
    {
    }

    FourCharCode classCode() const override { return m_classCode; }

    Descriptor specifier() const override
    {
        return byID(m_classCode, m_item.identifier, byID(CalendarClass, m_item.calendarIdentifier));
    }

    // An empty optional means that the item has no such property. A to-do asked for "wr1s" or
    // "wr15" ends there too, since both codes are tied to the event class.
    std::optional<Descriptor> property(FourCharCode code) const override
    {
        // This comes before any code is looked at, so even the id of such an item fails. Its
        // specifier() does not pass through here and still works, so the item can be listed and
        // referred to.
        if (m_item.title == UnreadableTitle)
            throw ScriptFailure { -10004, "The item cannot be read." };
        if (code == PropertyCode::ID)
            return Descriptor::text(m_item.identifier);
        if (code == "wr11")
            return Descriptor::text(m_item.title);
        if (code == "wr1s" && m_classCode == EventClass)
            return Descriptor::date(m_startDate);
        // One rule stands on each line. An event without rules gives an empty text, not an empty
        // optional.
        if (code == "wr15" && m_classCode == EventClass)
            return Descriptor::text(m_item.recurrenceRules.join('\n'));
        return {};
    }

    /// Showing an event only tells the log, for there is no window.
    std::optional<Descriptor> perform(const Descriptor& event) override
    {
        // An attribute that the event lacks becomes an empty descriptor, so both codes can be
        // compared without a separate check.
        const auto part
            = [&](FourCharCode keyword) { return event.descriptorForKeyword(keyword).value_or(Descriptor()); };
        if (part(Keyword::EventClass).codeValue() != "wrbt" || part(Keyword::EventID).codeValue() != "aec3")
            return {};
        if (m_item.title == UnreadableTitle)
            throw ScriptFailure { -10004, "The item cannot be read." };
        Log::message("Shown: %@", m_item.title);
        // An empty descriptor means "handled, with no result", unlike the empty optional above,
        // which says that the event was not handled.
        return Descriptor();
    }

private:
    FourCharCode m_classCode;
    CalendarItem m_item;
    QDateTime m_startDate;
};

class CalendarObject : public ScriptableObject {
public:
    explicit CalendarObject(Calendar calendar) : m_calendar(std::move(calendar)) { }

    FourCharCode classCode() const override { return CalendarClass; }
    Descriptor specifier() const override { return byID(CalendarClass, m_calendar.identifier); }

    std::optional<Descriptor> property(FourCharCode code) const override
    {
        if (code == PropertyCode::ID)
            return Descriptor::text(m_calendar.identifier);
        if (code == PropertyCode::Name)
            return Descriptor::text(m_calendar.title);
        return {};
    }

    // A known class without items gives an empty list; only a class that calendars do not contain
    // gives an empty optional. Callers can tell the two apart.
    std::optional<List> elements(FourCharCode classCode) const override
    {
        List items;
        if (classCode == EventClass) {
            for (const CalendarEvent& event : store().events(m_calendar.identifier))
                items.append(std::make_shared<Item>(EventClass, event, event.startDate));
        } else if (classCode == ToDoClass) {
            for (const CalendarTask& task : store().tasks(m_calendar.identifier))
                items.append(std::make_shared<Item>(ToDoClass, task));
        } else {
            return {};
        }
        return items;
    }

    // The store finds an item by its identifier alone, whatever calendar it is in, so the calendar
    // is compared afterwards. An event of calendar A asked for through calendar B gives null, in
    // keeping with specifier(), which names A as the container.
    Pointer elementWithID(FourCharCode classCode, const Descriptor& id) const override
    {
        const QString identifier = id.stringValue().value_or(QString());
        if (classCode == EventClass) {
            const auto event = store().event(identifier);
            if (event && event->calendarIdentifier == m_calendar.identifier)
                return std::make_shared<Item>(EventClass, *event, event->startDate);
        } else if (classCode == ToDoClass) {
            const auto task = store().task(identifier);
            if (task && task->calendarIdentifier == m_calendar.identifier)
                return std::make_shared<Item>(ToDoClass, *task);
        }
        return nullptr;
    }

private:
    Calendar m_calendar;
};

// The top of the tree. It has no state, no properties and an empty specifier, which matches
// calendars being specified without a container.
class Root : public ScriptableObject {
public:
    FourCharCode classCode() const override { return ClassCode::Application; }
    Descriptor specifier() const override { return {}; }
    std::optional<Descriptor> property(FourCharCode) const override { return {}; }

    std::optional<List> elements(FourCharCode classCode) const override
    {
        if (classCode != CalendarClass)
            return {};
        List calendars;
        for (const Calendar& calendar : store().calendars())
            calendars.append(std::make_shared<CalendarObject>(calendar));
        return calendars;
    }

    Pointer elementWithID(FourCharCode classCode, const Descriptor& id) const override
    {
        // The store is asked for calendars only; any other class becomes nullopt and so a null
        // pointer.
        const auto calendar
            = classCode == CalendarClass ? store().calendar(id.stringValue().value_or(QString())) : std::nullopt;
        return calendar ? std::make_shared<CalendarObject>(*calendar) : nullptr;
    }
};

/// The calendar store's calendars, events and to-dos, for scripts.
class CalendarApplication : public ScriptableApplication {
public:
    ScriptableObject::Pointer rootObject() override { return std::make_shared<Root>(); }
};
KT_REGISTER_CLASS(CalendarApplication, ScriptableApplication)

} // namespace
