#pragma once

#include "Platform/Objects/AttributedText.h"

namespace kestrune {

/// Reads the text of an RTF document with its bold, italic, underline and font size. Pictures, tables of fonts and
/// the like are skipped. The document may be wrapped in other data, as in flat RTFD. Nothing when there is no whole
/// document in the data.
std::optional<AttributedText> decodeRichText(const QByteArray& data);

} // namespace kestrune
