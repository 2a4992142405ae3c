/*
 * Writes a range as text and reads it back.
 */
#include "Platform/Objects/Range.h"

#include "Platform/Objects/Format.h"

#include <QRegularExpression>

namespace kestrune {

QString Range::toString() const
{
    return formatString("{%ld, %ld}", location, length);
}

Range Range::fromString(const QString& text)
{
    // "{3, 5}" gives 3 and 5, "7" gives 7 and 0. Eighteen digits always fit in 64 bits.
    static const QRegularExpression numbers(R"((-?\d{1,18})(?:\D+(\d{1,18}))?)");
    const auto match = numbers.match(text);
    return { match.captured(1).toLongLong(), match.captured(2).toLongLong() };
}

} // namespace kestrune
