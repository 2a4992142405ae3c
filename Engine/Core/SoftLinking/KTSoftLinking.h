/*
 * Gives fixed names to frameworks that are opened while the program runs. Each struct is bound by
 * its template argument to one shared KTSoftLinkedFramework, which holds all the state. A store
 * function passes through framework() to store(), which opens the module if need be and returns
 * its store or null. The aliases and constants are settled by the compiler and open nothing, so
 * using them leaves isLinked() as it was.
 */
#pragma once

#include "Engine/Core/SoftLinking/KTSoftLinkedFramework.h"
#include "Platform/Desktop/DictationCommands.h"
#include "Platform/Stores/CalendarStore.h"
#include "Platform/Stores/ContactSearchElement.h"
#include "Platform/Stores/ContactsStore.h"
#include "Platform/Stores/MediaStore.h"
#include "Platform/Stores/WebArchive.h"

// The frameworks that are loaded on first use. Only asking for a store loads one: the types and constants cost
// nothing, so `value.is<CalendarEvent>()` may be asked of any value. A store is null only when its module is missing
// and the assertion handler returns. Safe on any thread.

namespace kestrune {

// Has no state of its own. Each enumerator gives a separate class, and named() leads it to the
// same entry of a static array every time.
template <KTSoftLinkedFramework::Name name> struct KTSoftLinking {
    // There are only static members to use. Deleting this constructor also keeps the derived
    // structs from being created by default.
    KTSoftLinking() = delete;

    static KTSoftLinkedFramework& framework() { return KTSoftLinkedFramework::named(name); }
    // The result of open() is dropped, as a failure has already gone to the assertion handler. A
    // caller that needs to know can ask isLinked() afterwards.
    static void softLink() { framework().open(); }
    /// Whether anything has asked for the framework yet.
    static bool isLinked() { return framework().isOpen(); }
};

using KTVantrelScriptKitSoftLinking = KTSoftLinking<KTSoftLinkedFramework::VantrelScriptKit>;
/// The centre of settings that are kept in step online. Nothing here does that, so no module provides one.
class SyncPreferencesCenter;

struct KTSyncoraSyncSoftLinking : KTSoftLinking<KTSoftLinkedFramework::SyncoraSyncManager> {
    /// Opens the framework, and answers null: there is nothing behind it here.
    static SyncPreferencesCenter* SYCPrefsCenter()
    {
        // The framework has no module name in the table of named(), so this loads no library. Its
        // one effect is that isLinked() is true from now on.
        softLink();
        return nullptr;
    }
};

/// The older of two sets of names for the one calendar store.
struct KTCalendarStoreSoftLinking : KTSoftLinking<KTSoftLinkedFramework::CalendarStore> {
    // The text is used only to report a missing store. This framework and the EventKit one name
    // the same module but are separate entries, so opening one does not make isLinked() true for
    // the other.
    static CalendarStore* CalCalendarStore() { return framework().store<CalendarStore>("CalCalendarStore"); }

    using CalCalendar = Calendar;
    using CalCalendarItem = CalendarItem;
    using CalEvent = CalendarEvent;
    using CalTask = CalendarTask;
    using CalAlarm = CalendarAlarm;
    // The same constant as EKErrorDomain below, so a comparison of error domains gives the same
    // result under either name.
    static constexpr auto CalCalendarStoreErrorDomain = CalendarErrorDomain;
};

/// The newer set of names.
struct KTEventKitSoftLinking : KTSoftLinking<KTSoftLinkedFramework::EventKit> {
    static CalendarStore* EKEventStore() { return framework().store<CalendarStore>("EKEventStore"); }

    using EKCalendar = Calendar;
    using EKCalendarItem = CalendarItem;
    using EKEvent = CalendarEvent;
    using EKReminder = CalendarTask;
    using EKAlarm = CalendarAlarm;
    static constexpr auto EKErrorDomain = CalendarErrorDomain;
};

// Other names for the constants of the contacts store. Each refers to the store's own constant and
// does not repeat its value, so a change there reaches the callers of both names.
struct KTAddressBookSoftLinking : KTSoftLinking<KTSoftLinkedFramework::AddressBook> {
    static ContactsStore* ABAddressBook() { return framework().store<ContactsStore>("ABAddressBook"); }

    using ABPerson = Person;
    using ABGroup = ContactGroup;
    using ABSearchElement = ContactSearchElement;

    static constexpr auto kABFirstNameProperty = ContactProperty::FirstName;
    static constexpr auto kABFirstNamePhoneticProperty = ContactProperty::FirstNamePhonetic;
    static constexpr auto kABMiddleNameProperty = ContactProperty::MiddleName;
    static constexpr auto kABMiddleNamePhoneticProperty = ContactProperty::MiddleNamePhonetic;
    static constexpr auto kABLastNameProperty = ContactProperty::LastName;
    static constexpr auto kABLastNamePhoneticProperty = ContactProperty::LastNamePhonetic;
    static constexpr auto kABURLsProperty = ContactProperty::Urls;
    static constexpr auto kABPhoneProperty = ContactProperty::Phone;
    static constexpr auto kABHomePageProperty = ContactProperty::HomePage;
    static constexpr auto kABEmailProperty = ContactProperty::Email;
    static constexpr auto kABInstantMessageProperty = ContactProperty::InstantMessage;
    static constexpr auto kABBirthdayProperty = ContactProperty::Birthday;
    static constexpr auto kABAddressProperty = ContactProperty::Address;
    static constexpr auto kABOrganizationProperty = ContactProperty::Organization;
    static constexpr auto kABDepartmentProperty = ContactProperty::Department;
    static constexpr auto kABNoteProperty = ContactProperty::Note;
    static constexpr auto kABGroupNameProperty = ContactProperty::GroupName;
    static constexpr auto kABCreationDateProperty = ContactProperty::CreationDate;
    static constexpr auto kABModificationDateProperty = ContactProperty::ModificationDate;
    static constexpr auto kABOtherDatesProperty = ContactProperty::OtherDates;
    // The home labels of phone numbers and of email addresses are one and the same value, so the
    // label alone does not tell which of the two it belongs to.
    static constexpr auto kABPhoneHomeLabel = ContactLabel::Home;
    static constexpr auto kABEmailHomeLabel = ContactLabel::Home;
    // A label, not to be confused with kABHomePageProperty above, which names a property.
    static constexpr auto kABHomePageLabel = ContactLabel::HomePage;
    static constexpr auto kABAnniversaryLabel = ContactLabel::Anniversary;
    // These four come from a third set, ContactKey, and cannot stand in for the properties or
    // labels above.
    static constexpr auto kABAddressCityKey = ContactKey::City;
    static constexpr auto kABAddressStateKey = ContactKey::State;
    static constexpr auto kABAddressZIPKey = ContactKey::Zip;
    static constexpr auto kABInstantMessageUsernameKey = ContactKey::Username;
};

// The media names come in by inheritance from MediaNames, so they can be used as members of this
// struct without being listed here.
struct KTNVMediaBrowserSoftLinking : KTSoftLinking<KTSoftLinkedFramework::NuvaneMediaBrowser>, MediaNames {
    static MediaStore* NVPluginManager() { return framework().store<MediaStore>("NVPluginManager"); }
};

// There is no store function, because this framework has no module: softLink() marks it as open
// and loads nothing.
struct KTWebKitSoftLinking : KTSoftLinking<KTSoftLinkedFramework::WebKit> {
    using WebArchive = kestrune::WebArchive;
    static constexpr auto WebArchivePboardType = WebArchive::pasteboardType;
};

struct KTDictationServicesSoftLinking : KTSoftLinking<KTSoftLinkedFramework::DictationServices> {
    static constexpr auto kSODictationCustomCommandTitleKey = DictationCommands::TitleKey;
    static constexpr auto kSODictationCustomCommandIdentifierKey = DictationCommands::IdentifierKey;
    static constexpr auto kSODictationCustomCommandEnabledKey = DictationCommands::EnabledKey;
    static constexpr auto kSODictationCustomCommandChangedNotification = DictationCommands::ChangedNotification;

    // These three name the functions without calling them. A call through them goes straight to
    // DictationCommands and does not open the framework.
    static constexpr auto SODictationCommandPropertiesRegistered = DictationCommands::isRegistered;
    static constexpr auto SODictationGetURLForOpenFileCommandProperties = DictationCommands::url;
    static constexpr auto SODictationSynchronizeOpenFileCommandProperties = DictationCommands::synchronize;
};

} // namespace kestrune
