/*
 * Walks through the tokens of a source with one index that the parsers share. Looking ahead with
 * peek, match or atName leaves the index alone, while next, take and the expect methods move it
 * past what they accept. A phrase is accepted whole or not at all, so after a failed take the
 * parser can try another from the same place. Errors carry the range of the token where parsing
 * stopped.
 */
#include "Platform/Scripting/Language/TokenStream.h"

#include "Platform/Scripting/Language/Vocabulary.h"
#include "Platform/Scripting/ScriptError.h"

#include <QStringTokenizer>

namespace kestrune::script {

namespace {

constexpr int maximumNesting = 256;

QString describe(const Token& token)
{
    switch (token.kind) {
    case Token::Kind::EndOfLine:
        return "the end of the line";
    case Token::Kind::EndOfScript:
        return "the end of the script";
    case Token::Kind::String:
        return "a string";
    default:
        return u'“' + token.text + u'”';
    }
}

} // namespace

TokenStream::Nesting::Nesting(TokenStream& tokens) : m_tokens(tokens)
{
    // Tested before counting, so 256 levels can be open and the next one fails. As the constructor
    // then throws, the destructor doesn't run, and the count still matches the levels that are
    // open.
    if (m_tokens.m_nesting == maximumNesting)
        m_tokens.failTooDeep();
    ++m_tokens.m_nesting;
}

const Token& TokenStream::peek(qsizetype ahead) const
{
    // Looking past the end gives the last token again, so callers need no bounds check. There is
    // no such limit at the front: a negative offset needs that many tokens before the index.
    return m_tokens[std::min(m_index + ahead, std::ssize(m_tokens) - qsizetype(1))];
}

const Token& TokenStream::next()
{
    // The reference outlives the skip because the tokens are never changed after construction.
    const Token& token = peek();
    skip(1);
    return token;
}

qsizetype TokenStream::match(const char* phrase, qsizetype ahead) const
{
    qsizetype count = 0;
    for (const QStringView word : qTokenize(QString::fromUtf8(phrase), u' ')) {
        // The words are compared with the tokens' keys one by one. "greater than" gives 2 when
        // both follow, and 0 when only "greater" does.
        if (peek(ahead + count++).key != word)
            return 0;
    }
    return count;
}

bool TokenStream::take(const char* phrase)
{
    const qsizetype count = match(phrase);
    // Without a match the count is 0 and the index stays put.
    skip(count);
    return count > 0;
}

void TokenStream::expect(const char* phrase)
{
    if (!take(phrase))
        failExpecting(u'“' + QString::fromUtf8(phrase) + u'”');
}

bool TokenStream::atName(qsizetype ahead) const
{
    const Token& token = peek(ahead);
    // Bars make a name of any word, even a reserved one.
    return token.kind == Token::Kind::BarredName || (token.kind == Token::Kind::Word && !isReservedWord(token.key));
}

Name TokenStream::expectName()
{
    if (!atName())
        failExpecting("a name");
    return Name::of(next().text);
}

bool TokenStream::atEndOfLine() const
{
    return peek().kind == Token::Kind::EndOfLine || atEndOfScript();
}

void TokenStream::expectEndOfLine()
{
    if (!atEndOfLine())
        failExpecting("the end of the line");
    // Takes the line's end together with all empty lines after it, so the next statement or the
    // script's end comes next.
    skipEmptyLines();
}

void TokenStream::skipEmptyLines()
{
    while (peek().kind == Token::Kind::EndOfLine)
        skip(1);
}

Range TokenStream::rangeFrom(qsizetype start) const
{
    // Needs at least one token taken. From 10, with the last taken token ending at 25, the length
    // is 15.
    return { start, peek(-1).range.end() - start };
}

void TokenStream::failExpecting(const QString& expected) const
{
    fail("Expected " + expected + " but found " + describe(peek()) + u'.', peek().range);
}

void TokenStream::failTooDeep() const
{
    throw ScriptFailure { ScriptErrorNumber::TooDeep, "The script is nested too deeply.", peek().range };
}

void TokenStream::fail(const QString& message, Range range)
{
    throw ScriptFailure { ScriptErrorNumber::Syntax, message, range };
}

} // namespace kestrune::script
