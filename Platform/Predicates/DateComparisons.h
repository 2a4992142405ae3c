#pragma once

#include "Platform/Objects/Value.h"

/// The custom selectors that a predicate can evaluate. They go by the clock and its calendar. Safe on any thread.
namespace kestrune::DateComparisons {

/// The left side is the date tested and the right side a date, of which only the day counts.
inline constexpr char isSpecificDay[] = "isSpecificDay:";
inline constexpr char isBefore[] = "isBefore:";
inline constexpr char isAfter[] = "isAfter:";

/// The left side is the date tested and the right side a count. They reach from the start of that day up to now.
inline constexpr char withinLastDays[] = "withinLastDays:";
inline constexpr char withinLastWeeks[] = "withinLastWeeks:";
inline constexpr char withinLastMonths[] = "withinLastMonths:";
inline constexpr char withinLastYears[] = "withinLastYears:";

/// The right side is the date tested, and the left side is not consulted.
inline constexpr char isToday[] = "isToday:";
inline constexpr char isSinceYesterday[] = "isSinceYesterday:";
inline constexpr char isThisWeek[] = "isThisWeek:";
inline constexpr char isWithinLast2Weeks[] = "isWithinLast2Weeks:";
inline constexpr char isThisMonth[] = "isThisMonth:";
/// This month and the two before it.
inline constexpr char isWithinLast2Months[] = "isWithinLast2Months:";

/// False for any other selector, and for values of the wrong kinds.
bool evaluate(const QString& selector, const Value& left, const Value& right);

} // namespace kestrune::DateComparisons
