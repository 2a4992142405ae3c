#pragma once

#include "Engine/Actions/KTAction.h"

namespace kestrune {

/// The base of conversions to and from the older calendar framework's items ("com.vantrel.calendar-store.*"). A
/// subclass gives its two types in its `initWithDefinition` and converts in `runWithInput`; it reaches the store with
/// `KTCalendarStoreSoftLinking::CalCalendarStore`. Runs on any thread.
class KTConvertCalendarObject : public KTAction {
public:
    using KTAction::initWithDefinition;
    /// Unless from an archive, names the action "Convert … to …" after its types and declares lists of them. A name
    /// or types that the definition brings, as a bundle's does, are kept.
    void initWithDefinition(
        const Dictionary& definition, const QString& providedType, const QString& acceptedType, bool fromArchive);
};

} // namespace kestrune
