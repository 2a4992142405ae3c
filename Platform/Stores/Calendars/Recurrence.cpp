#include "Platform/Stores/Calendars/Recurrence.h"

#include "Platform/Stores/Calendars/Components.h"
#include "Platform/System/Log.h"

#include <QMap>

namespace kestrune {
namespace {

constexpr qint64 secondsPerDay = qint64(24) * 60 * 60;
/// Anyone can send an invitation that recurs every second.
constexpr int maximumOccurrences = 100'000;
/// Or one that is due every second of the 30th of February, which is searched for period by period.
constexpr qint64 maximumPeriods = 1'000'000;

/// The reading as if at Greenwich. libical's own conversion fails for the years before 1902.
QDateTime atGreenwich(icaltimetype reading)
{
    return QDate(reading.year, reading.month, reading.day)
        .startOfDay(Qt::UTC)
        .addSecs((reading.hour * 60 + reading.minute) * 60 + reading.second);
}

/// Zero for months and years, whose lengths vary.
qint64 secondsPerPeriod(const icalrecurrencetype& rule)
{
    static const QMap<icalrecurrencetype_frequency, qint64> lengths { { ICAL_SECONDLY_RECURRENCE, 1 },
        { ICAL_MINUTELY_RECURRENCE, 60 }, { ICAL_HOURLY_RECURRENCE, 60 * 60 }, { ICAL_DAILY_RECURRENCE, secondsPerDay },
        { ICAL_WEEKLY_RECURRENCE, 7 * secondsPerDay } };
    return lengths.value(rule.freq) * rule.interval;
}

/// A start, whole periods later, from which the rule gives the same times at and after `from` in fewer steps.
icaltimetype laterStart(const WallTime& start, const icalrecurrencetype& rule, const QDateTime& from)
{
    // The wall clock and the true time differ by the changes of the zone's offset, of which a fixed one has none: an
    // event that recurs every second would otherwise cost three hours of occurrences at each look.
    const qint64 margin = start.hasFixedOffset() ? 0 : qint64(3) * 60 * 60;
    const qint64 period = secondsPerPeriod(rule);
    const qint64 distance = start.instant().secsTo(from) - margin;
    if (rule.count > 0 || period <= 0 || distance < period || (start.isWholeDay() && period % secondsPerDay != 0))
        return start.reading();

    icaltimetype later = readingOf(atGreenwich(start.reading()).addSecs(distance - distance % period));
    later.is_date = start.isWholeDay();
    return later;
}

QDateTime lastMomentOf(const icalrecurrencetype& rule, const WallTime& start)
{
    if (icaltime_is_null_time(rule.until))
        return {};
    if (icaltime_is_utc(rule.until))
        return atGreenwich(rule.until);
    const WallTime until = start.at(rule.until);
    return until.isWholeDay() ? until.plusDays(1).instant().addSecs(-1) : until.instant();
}

/// A reading past `to` in every zone, at which the search for a rule's next time gives up.
icaltimetype endOfSearch(const icalrecurrencetype& rule, icaltimetype start, const QDateTime& to)
{
    QDateTime end = to.toUTC().addDays(1);
    if (const qint64 period = secondsPerPeriod(rule); period > 0)
        end = std::min(end, atGreenwich(start).addSecs(std::min(period, secondsPerDay) * maximumPeriods));
    return readingOf(end);
}

QList<WallTime> startsByRule(icalrecurrencetype rule, const WallTime& start, const QDateTime& from, QDateTime to)
{
    // The rule runs on bare readings, which cannot be compared with its end.
    if (const QDateTime last = lastMomentOf(rule, start); last.isValid())
        to = std::min(to, last);
    if (to < from)
        return {};

    const icaltimetype first = laterStart(start, rule, from);
    rule.until = endOfSearch(rule, first, to);
    const std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator*)> iterator(
        icalrecur_iterator_new(rule, first), icalrecur_iterator_free);
    QList<WallTime> starts;
    while (iterator) {
        const WallTime next = start.at(icalrecur_iterator_next(iterator.get()));
        if (!next.isValid() || next.instant() > to)
            break;
        if (starts.size() == maximumOccurrences) {
            Log::message("An event recurs too often. Only %d of its occurrences are used.", maximumOccurrences);
            break;
        }
        starts.append(next);
    }
    return starts;
}

} // namespace

QList<WallTime> occurrenceStarts(icalcomponent* event, const QDateTime& from, const QDateTime& to)
{
    QMap<QDateTime, WallTime> starts;
    const auto add = [&](const WallTime& start) {
        if (const QDateTime instant = start.instant(); instant.isValid() && instant >= from && instant <= to)
            starts.insert(instant, start);
    };

    const WallTime first = WallTime::of(event, ICAL_DTSTART_PROPERTY);
    add(first);
    for (icalproperty* rule : propertiesOf(event, ICAL_RRULE_PROPERTY))
        std::ranges::for_each(startsByRule(icalproperty_get_rrule(rule), first, from, to), add);
    for (icalproperty* extra : propertiesOf(event, ICAL_RDATE_PROPERTY))
        add(WallTime::of(extra));

    for (icalproperty* property : propertiesOf(event, ICAL_EXDATE_PROPERTY)) {
        const WallTime excluded = WallTime::of(property);
        if (excluded.isWholeDay() != first.isWholeDay())
            starts.removeIf([&](auto start) { return start.value().day() == excluded.day(); });
        else if (excluded.isValid())
            starts.remove(excluded.instant());
    }
    return starts.values();
}

} // namespace kestrune
