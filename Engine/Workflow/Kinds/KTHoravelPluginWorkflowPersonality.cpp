#include "Engine/Workflow/Kinds/KTHoravelPluginWorkflowPersonality.h"

#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeAppRegistry.h"
#include "Engine/Conversion/ScriptingBridge/_KTSBRetainingApplicationDelegate.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Workflow/Kinds/KTInstallation.h"
#include "Platform/Desktop/AlarmApplications.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

namespace kestrune {
namespace {

constexpr char CalendarTitle[] = "Kestrune";
constexpr char FileErrorDomain[] = "NSCocoaErrorDomain";
constexpr int UnknownWritingError = 512;

std::optional<Calendar> alarmCalendar(CalendarStore& store, Error* error)
{
    for (const Calendar& calendar : store.calendars()) {
        if (calendar.title == CalendarTitle)
            return calendar;
    }
    return store.addCalendar(CalendarTitle, error);
}

std::optional<CalendarEvent> addAlarmEvent(const QUrl& application, Error* error)
{
    const QString path = application.toLocalFile();
    if (!QFileInfo::exists(path)) {
        reportError(error, Error::fromErrno(ENOENT, KTLocalized("The alarm could not be made.")));
        return std::nullopt;
    }
    CalendarStore* store = KTEventKitSoftLinking::EKEventStore();
    const auto calendar = store && AlarmApplications::add(path, error) ? alarmCalendar(*store, error) : std::nullopt;
    if (!calendar)
        return std::nullopt;

    CalendarEvent event;
    event.calendarIdentifier = calendar->identifier;
    event.title = Files::removingExtension(Files::lastComponent(path));
    event.startDate = event.endDate = Clock::current()->now();
    event.alarms = { { .procedure = application } };
    return store->addEvent(event, error);
}

/// So that the user can move the event to the time they want.
void showInCalendarApplication(const CalendarEvent& event)
{
    const auto installed = Applications::withIdentifier("com.vantrel.Horavel");
    const auto application = installed
        ? KTScriptingBridgeAppRegistry::sharedAppRegistry().scriptingAppForURL(QUrl::fromLocalFile(installed->path))
        : nullptr;
    if (!application)
        return;

    // The connection is shared, so its delegate is set for these requests only.
    const auto delegate = _KTSBRetainingApplicationDelegate::applicationDelegate();
    application->setDelegate(delegate);
    const auto found = application->root()
                           .elementNamed("wres", CalendarTitle)
                           .elementWithID("wrev", Descriptor::text(event.identifier))
                           .get();
    // The application has no window to bring forward; showing the event is all there is to do.
    if (found)
        found->sendEvent(Descriptor::event("wrbt", "aec3"));
    if (const Error error = delegate->error())
        Log::message("Failed to show event in Calendar:%@", error);
    application->setDelegate(nullptr);
}

Error explained(const Error& failure)
{
    if (failure.domain() != KTEventKitSoftLinking::EKErrorDomain || failure.code() != CalendarIsReadOnly)
        return failure;
    const QString suggestion
        = KTLocalized("Kestrune saves Calendar Alarms in the Kestrune calendar. The Kestrune calendar can\\U2019t be "
                      "modified because it is read-only. Please rename or remove the calendar.");
    return Error(FileErrorDomain, UnknownWritingError, failure.description(), {}, suggestion)
        .withDetail(ErrorKey::UnderlyingError, failure);
}

} // namespace

bool KTHoravelPluginWorkflowPersonality::finishSavingDocument(
    KTWorkflow&, KTSaveOperation operation, const QUrl& url, Error* error) const
{
    if (operation != KTSaveOperation::SaveAs)
        return true;

    Error failure;
    const auto event = addAlarmEvent(KTStandardizedFileURL(url), &failure);
    if (!event)
        return fail(error, explained(failure));
    showInCalendarApplication(*event);
    return true;
}

} // namespace kestrune
