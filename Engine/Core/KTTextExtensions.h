#pragma once

#include "Platform/Objects/AttributedText.h"
#include "Platform/Objects/Range.h"

// Attributed text and token lists as plain text. Safe on any thread.

namespace kestrune {

/// The text without its attachment characters.
QString KTPlainTextFromAttributedString(const AttributedText& text);

/// Joins the strings and attributed texts of an array and skips the rest. The result is attributed if any of them is.
Value KTStringObjectWithArray(const Array& array, const QString& separator);

/// The text with each attachment replaced by the string that it represents.
QString stringIncludingAttachments(const AttributedText& text);
/// The same, as the stretches of text and the represented strings in turn.
QStringList stringIncludingAttachmentsAsArray(const AttributedText& text);
Range rangeOfAttachment(const AttributedText& text, const TextAttachment* attachment);

/// A token list with a string inserted at a character position. A variable token counts as one position.
Array _KTTokenField_objectArrayByInsertingString(const Array& tokens, const QString& string, qsizetype index);

} // namespace kestrune
