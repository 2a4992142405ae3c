#pragma once

#include "Platform/Scripting/Language/Lexer.h"
#include "Platform/Scripting/Language/Syntax.h"

namespace kestrune::script {

/// The parsers' place in a source. A phrase is words or symbols with blanks between them, as "greater than".
/// What cannot go on throws a `ScriptFailure`.
class TokenStream {
public:
    /// Counts as one level of the parser's recursion while it lives. Too many are an error.
    class Nesting {
    public:
        explicit Nesting(TokenStream& tokens);
        ~Nesting() { --m_tokens.m_nesting; }
        Q_DISABLE_COPY_MOVE(Nesting)

    private:
        TokenStream& m_tokens;
    };

    explicit TokenStream(const QString& source) : m_tokens(tokenize(source)) { }

    const Token& peek(qsizetype ahead = 0) const;
    const Token& next();
    void skip(qsizetype count) { m_index += count; }

    /// The number of tokens in the phrase if it comes after that many others, else 0.
    qsizetype match(const char* phrase, qsizetype ahead = 0) const;
    bool at(const char* phrase, qsizetype ahead = 0) const { return match(phrase, ahead) > 0; }
    bool take(const char* phrase);
    void expect(const char* phrase);

    /// A word that is not reserved, or a barred name.
    bool atName(qsizetype ahead = 0) const;
    Name expectName();

    bool atEndOfLine() const;
    bool atEndOfScript() const { return peek().kind == Token::Kind::EndOfScript; }
    void expectEndOfLine();
    void skipEmptyLines();

    qsizetype location() const { return peek().range.location; }
    /// Up to the end of the last token that was taken.
    Range rangeFrom(qsizetype start) const;

    [[noreturn]] void failExpecting(const QString& expected) const;
    [[noreturn]] void failTooDeep() const;
    [[noreturn]] static void fail(const QString& message, Range range);

private:
    const std::vector<Token> m_tokens;
    qsizetype m_index = 0;
    int m_nesting = 0;
};

} // namespace kestrune::script
