#pragma once

#include "Platform/Objects/Value.h"

#include <QDateTime>

/// What both calendar frameworks ask of the one store. Calendars are given as an Array of `Calendar` values; other
/// elements are passed over. Safe on any thread.
namespace kestrune {
class CalendarStore;
}

namespace kestrune::KTCalendarQueries {

/// The occurrences in the calendars that take place at or after `from` and before `to`.
Array eventsBetween(CalendarStore& store, const Array& calendars, const QDateTime& from, const QDateTime& to);
/// All the tasks of the calendars, calendar by calendar.
Array tasksOf(CalendarStore& store, const Array& calendars);

} // namespace kestrune::KTCalendarQueries
