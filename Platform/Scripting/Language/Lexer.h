#pragma once

#include "Platform/Objects/Range.h"
#include "Platform/Scripting/Descriptor.h"

#include <vector>

namespace kestrune::script {

struct Token {
    enum class Kind { Word, BarredName, Number, String, Symbol, EndOfLine, EndOfScript };

    Kind kind = Kind::EndOfScript;
    /// As written, but without the bars of a barred name.
    QString text;
    /// What the grammar matches: a word in lower case, or a symbol. Empty for every other token.
    QString key;
    /// Of a number or a string.
    Descriptor value;
    Range range;
};

/// The tokens of a source, ending in `EndOfScript`. Comments, the word "the", and line breaks that are escaped or lie
/// between brackets are left out. Throws a `ScriptFailure`.
std::vector<Token> tokenize(const QString& source);

} // namespace kestrune::script
