#pragma once

#include <QString>

// Comparing texts as people do. Safe on any thread.

namespace kestrune {

struct TextOptions {
    bool ignoresCase = false;
    bool ignoresDiacritics = false;

    bool operator==(const TextOptions&) const = default;
};

inline constexpr TextOptions IgnoringCaseAndDiacritics { true, true };

/// A form in which two texts that differ only in what is ignored, or in how their accents are encoded, are the same.
QString foldText(const QString& text, TextOptions options);

/// Negative, zero or positive, by the alphabet of the user's language.
int compareLocalizedIgnoringCase(const QString& text, const QString& other);

} // namespace kestrune
