#include "Platform/Stores/Calendars/CalendarFile.h"
#include "Tests/Fuzz/Input.h"

#include <QTimeZone>

using namespace kestrune;

// The store reads a file whole, and then asks each series for its occurrences and alarms within a window.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = CalendarFile::parse("fuzz.ics", fuzz::bytes(data, size));
    if (!file)
        return 0;
    const QDateTime from(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to = from.addDays(60);
    for (const EventSeries& series : file->series()) {
        series.first();
        series.occurrencesBetween(from, to);
        series.alarmsBetween(from, to);
        series.occurrence(from);
    }
    return 0;
}
