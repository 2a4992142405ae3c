/*
 * Converts between four-character text and its number, with the first character in the highest
 * byte in both directions.
 */
#include "Platform/Scripting/FourCharCode.h"

namespace kestrune {

std::optional<FourCharCode> FourCharCode::fromString(const QString& text)
{
    if (text.size() != 4)
        return std::nullopt;
    quint32 number = 0;
    for (const QChar character : text) {
        // A larger unit would spill into the bits of the characters before it.
        if (character.unicode() > 0xff)
            return std::nullopt;
        number = number << 8 | character.unicode();
    }
    return FourCharCode(number);
}

QString FourCharCode::toString() const
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(static_cast<char16_t>(value >> shift & 0xff));
    return text;
}

} // namespace kestrune
