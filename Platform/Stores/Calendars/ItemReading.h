#pragma once

#include "Platform/Stores/CalendarItems.h"

#include <libical/ical.h>

namespace kestrune {

/// The item as the component states it, without its calendar. An event without a start has an invalid `startDate`.
CalendarEvent readEvent(icalcomponent* component);
CalendarTask readTask(icalcomponent* component);

} // namespace kestrune
