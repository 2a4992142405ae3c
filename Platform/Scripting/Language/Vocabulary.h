#pragma once

#include "Platform/Scripting/Descriptor.h"

// The words that the language itself knows. Words are given in lower case.

namespace kestrune::script {

/// Whether the word belongs to the grammar, and so names nothing unless it stands between bars.
bool isReservedWord(const QString& word);

/// The code of "integer", "posix file" and their like, or zero.
FourCharCode builtInClassCode(const QString& words);
/// Empty for any other class.
QString builtInClassName(FourCharCode code);

/// The value of "days", "linefeed" and their like.
std::optional<Descriptor> builtInConstant(const QString& word);

/// The parts that lists and texts have.
enum class Part { Item, Character, Word, Paragraph, Text };

std::optional<Part> partNamed(const QString& word);
std::optional<Part> partWithPlural(const QString& word);

} // namespace kestrune::script
