#include "Platform/Stores/Calendars/WallTime.h"

#include "Platform/System/Clock.h"

#include <QFileInfo>

namespace kestrune {
namespace {

icaltimezone* zoneDefinedAround(icalproperty* property, const char* name)
{
    for (auto* scope = icalproperty_get_parent(property); scope; scope = icalcomponent_get_parent(scope)) {
        if (icaltimezone* zone = icalcomponent_get_timezone(scope, name))
            return zone;
    }
    return nullptr;
}

/// Invalid for a name that the system does not know. Qt by itself takes any plain word for a zone at Greenwich.
QTimeZone systemZoneNamed(const char* name)
{
    const QString rules = QFile::decodeName(icaltzutil_get_zone_directory()) + '/' + QFile::decodeName(name);
    return QFileInfo(rules).isFile() ? QTimeZone(name) : QTimeZone();
}

} // namespace

WallTime WallTime::of(icalproperty* property)
{
    icalvalue* value = property ? icalproperty_get_value(property) : nullptr;
    const icalvalue_kind kind = value ? icalvalue_isa(value) : ICAL_NO_VALUE;
    if (kind == ICAL_PERIOD_VALUE)
        return of(property, icalvalue_get_period(value).start);
    if (kind == ICAL_DATE_VALUE || kind == ICAL_DATETIME_VALUE)
        return of(property, icalvalue_get_datetime(value));
    return {};
}

WallTime WallTime::of(icalproperty* property, icaltimetype time)
{
    if (!QDate::isValid(time.year, time.month, time.day) || !QTime::isValid(time.hour, time.minute, 0))
        return {};

    WallTime result = WallTime().at(time);
    icalparameter* zoneName = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* name = zoneName ? icalparameter_get_tzid(zoneName) : nullptr;
    if (icaltime_is_utc(time)) {
        result.m_zone = QTimeZone::utc();
    } else if (name && !time.is_date) {
        // The system's rules come first: those in a file are often cut short or out of date.
        result.m_zone = systemZoneNamed(name);
        if (!result.m_zone.isValid())
            result.m_definedZone = zoneDefinedAround(property, name);
    }
    if (!result.m_zone.isValid())
        result.m_zone = Clock::current()->timeZone();
    return result;
}

WallTime WallTime::of(icalcomponent* component, icalproperty_kind kind)
{
    return of(icalcomponent_get_first_property(component, kind));
}

QDateTime WallTime::instant() const
{
    if (!isValid())
        return {};
    if (isWholeDay())
        return day().startOfDay(m_zone);

    const QTime time(m_reading.hour, m_reading.minute, std::clamp(m_reading.second, 0, 59));
    if (m_definedZone) {
        icaltimetype reading = m_reading;
        return { day(), time, Qt::OffsetFromUTC, icaltimezone_get_utc_offset(m_definedZone, &reading, nullptr) };
    }
    QDateTime date(day(), time, m_zone);
    if (date.isValid())
        return date;
    // The clocks were put forward over this time, which then counts with the offset from before.
    return { day(), time, Qt::OffsetFromUTC, day().addDays(-1).startOfDay(m_zone).offsetFromUtc() };
}

WallTime WallTime::at(icaltimetype reading) const
{
    WallTime result = *this;
    result.m_reading = reading;
    result.m_reading.zone = nullptr;
    return result;
}

WallTime WallTime::plusDays(qint64 days) const
{
    WallTime result = *this;
    day().addDays(days).getDate(&result.m_reading.year, &result.m_reading.month, &result.m_reading.day);
    return result;
}

icaltimetype readingOf(const QDateTime& date)
{
    icaltimetype reading = icaltime_null_time();
    date.date().getDate(&reading.year, &reading.month, &reading.day);
    reading.hour = date.time().hour();
    reading.minute = date.time().minute();
    reading.second = date.time().second();
    return reading;
}

} // namespace kestrune
