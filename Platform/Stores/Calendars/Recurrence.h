#pragma once

#include "Platform/Stores/Calendars/WallTime.h"

namespace kestrune {

/// When the event's occurrences start, from `from` up to and including `to`, earliest first: its own start and those
/// of its rules and extra dates, without its excluded dates.
QList<WallTime> occurrenceStarts(icalcomponent* event, const QDateTime& from, const QDateTime& to);

} // namespace kestrune
