#pragma once

#include "Engine/Actions/KTAction.h"

namespace kestrune {

class CalendarStore;

/// The base of conversions to and from the newer calendar framework's items ("com.vantrel.event-kit.*"), as
/// `KTConvertCalendarObject` is of the older one's. Runs on any thread.
class KTConvertEventKitObject : public KTAction {
public:
    /// The one store of events and reminders for the whole process. Null only when its module is missing.
    static CalendarStore* sharedEventStore();

    using KTAction::initWithDefinition;
    /// Unless from an archive, names the action "Convert … to …" after its types and declares lists of them. A name
    /// or types that the definition brings, as a bundle's does, are kept.
    void initWithDefinition(
        const Dictionary& definition, const QString& providedType, const QString& acceptedType, bool fromArchive);
};

} // namespace kestrune
