#include "Platform/Objects/DateFormat.h"

#include <QTimeZone>

#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

namespace kestrune::DateFormat {

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    return { reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()) };
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString::fromUtf16(text.getBuffer(), text.length());
}

icu::Locale userLocale()
{
    for (const char* variable : { "LC_ALL", "LC_TIME", "LANG" }) {
        const QByteArray name = qgetenv(variable).split('.').first();
        if (name == "C" || name == "POSIX")
            break;
        if (!name.isEmpty())
            return icu::Locale::createCanonical(name.constData());
    }
    return icu::Locale::getUS();
}

icu::DateFormat::EStyle toIcu(Style style)
{
    constexpr icu::DateFormat::EStyle styles[] = { icu::DateFormat::kNone, icu::DateFormat::kShort,
        icu::DateFormat::kMedium, icu::DateFormat::kLong, icu::DateFormat::kFull };
    return styles[static_cast<int>(style)];
}

/// The named zone gives patterns its names, but only the date itself is trusted for the offset.
std::unique_ptr<icu::TimeZone> timeZoneOf(const QDateTime& date)
{
    const int32_t offset = date.offsetFromUtc() * 1000;
    std::unique_ptr<icu::TimeZone> named(icu::TimeZone::createTimeZone(toIcu(date.timeZone().id())));
    int32_t standard = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    named->getOffset(static_cast<UDate>(date.toMSecsSinceEpoch()), false, standard, daylight, status);
    if (U_SUCCESS(status) && standard + daylight == offset)
        return named;
    return std::make_unique<icu::SimpleTimeZone>(offset, icu::UnicodeString());
}

} // namespace

QString pattern(Style dateStyle, Style timeStyle)
{
    if (dateStyle == Style::None && timeStyle == Style::None)
        return {};
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(toIcu(dateStyle), toIcu(timeStyle), userLocale()));
    icu::UnicodeString result;
    if (const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(formatter.get()))
        simple->toPattern(result);
    return fromIcu(result);
}

QString format(const QDateTime& date, const QString& pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), userLocale(), status);
    if (!date.isValid() || U_FAILURE(status))
        return {};
    formatter.adoptTimeZone(timeZoneOf(date).release());
    icu::UnicodeString result;
    formatter.format(static_cast<UDate>(date.toMSecsSinceEpoch()), result, nullptr, status);
    return U_SUCCESS(status) ? fromIcu(result) : QString();
}

} // namespace kestrune::DateFormat
