#pragma once

#include <QString>

namespace kestrune {

/// A stretch of a text or a list.
struct Range {
    static constexpr qsizetype notFound = -1;

    qsizetype location = 0;
    qsizetype length = 0;

    bool isFound() const { return location != notFound; }
    qsizetype end() const { return location + length; }

    /// "{location, length}".
    QString toString() const;
    /// The reverse; a number that is missing reads as 0.
    static Range fromString(const QString& text);

    bool operator==(const Range&) const = default;
};

} // namespace kestrune
