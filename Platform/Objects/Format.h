#pragma once

#include "Platform/Objects/Value.h"

#include <span>

namespace kestrune {

/// Fills a format in one pass, whatever the locale.
///
/// It knows `%@` and `%s` (a value's description), `%d`, `%i`, `%u`, `%x`, `%X`, `%f`, `%g` and `%%`, with a position
/// (`%1$@`), the flags `0` and `-`, a width, a precision and length letters (`%ld`). Anything else, and a specifier
/// without an argument, stays as it is written. What an argument contains is never read as a format.
QString formatValues(const QString& format, std::span<const Value> arguments);

template <class... Arguments> QString formatString(const QString& format, const Arguments&... arguments)
{
    const std::array<Value, sizeof...(Arguments)> values { Value(arguments)... };
    return formatValues(format, values);
}

} // namespace kestrune
