#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace kestrune {

/// Four Latin-1 characters as one number: the name of a type, a class, a property or a keyword. Write `"pnam"`.
struct FourCharCode {
    quint32 value = 0;

    constexpr FourCharCode() = default;
    constexpr explicit FourCharCode(quint32 number) : value(number) { }
    constexpr FourCharCode(const char (&text)[5])
    {
        for (int index = 0; index < 4; ++index)
            value = value << 8 | static_cast<unsigned char>(text[index]);
    }

    /// Nothing unless the text is four Latin-1 characters.
    static std::optional<FourCharCode> fromString(const QString& text);
    QString toString() const;

    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const FourCharCode&) const = default;
};

inline size_t qHash(FourCharCode code, size_t seed = 0)
{
    return ::qHash(code.value, seed);
}

} // namespace kestrune
