#pragma once

#include <QDateTime>

/// Dates as text, by ICU patterns ("yyyy-MM-dd HH:mm") and in the user's locale for times, which `LC_ALL`, `LC_TIME`
/// or `LANG` names. Safe on any thread.
namespace kestrune::DateFormat {

enum class Style { None, Short, Medium, Long, Full };

/// The locale's own pattern for the two styles.
QString pattern(Style dateStyle, Style timeStyle);

/// In the date's own time zone. Empty for a date that is not valid and for a pattern that is not understood.
QString format(const QDateTime& date, const QString& pattern);

} // namespace kestrune::DateFormat
