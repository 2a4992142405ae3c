#pragma once

#include "Platform/Stores/CalendarItems.h"

namespace kestrune {

/// The text of a file that holds the one item. Nothing for an item that no file can hold: an event without a start or
/// that ends before it, or an item with a malformed recurrence rule.
std::optional<QByteArray> calendarText(const CalendarEvent& event);
std::optional<QByteArray> calendarText(const CalendarTask& task);

} // namespace kestrune
