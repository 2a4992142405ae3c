/*
 * Turns source text into a vector of tokens in one pass from left to right. The loop in `run`
 * marks where a token starts, and `scan` picks a reader by the next one or two characters. The
 * reader moves `m_position` forward and then calls `add`, which cuts the token's text and range
 * out between the two positions. Comments, blanks and continuations move on without calling `add`.
 * Input that fits nothing ends the pass with a `ScriptFailure` that carries the range read so far.
 */
#include "Platform/Scripting/Language/Lexer.h"

#include "Platform/Scripting/ScriptError.h"

namespace kestrune::script {

namespace {

bool isLineBreak(QChar character)
{
    return character == u'\n' || character == u'\r';
}

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

bool isWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character.isMark() || character == u'_';
}

class Lexer {
public:
    explicit Lexer(const QString& source) : m_source(source) { }

    std::vector<Token> run()
    {
        while (!atEnd()) {
            m_start = m_position;
            scan();
        }
        // Without this, `EndOfScript` would repeat the text and range of whatever was read last.
        m_start = m_position;
        add(Token::Kind::EndOfScript);
        return std::move(m_tokens);
    }

private:
    // The order of the tests matters. `--` and `(*` have to be tried before `scanSymbol` would
    // read `-` or `(`, and digits before words, because a digit is a word character too.
    void scan()
    {
        const QChar first = peek();
        if (isLineBreak(first))
            scanLineBreak();
        else if (first.isSpace() || first == QChar::ByteOrderMark)
            ++m_position;
        else if (take(u"--") || take(u"#"))
            skipWhile([](QChar character) { return !isLineBreak(character); });
        else if (take(u"(*"))
            skipBlockComment();
        else if (take(u"¬") || take(u"\\"))
            skipContinuation();
        else if (take(u"\""))
            scanString();
        else if (take(u"|"))
            scanBarredName();
        else if (isDigit(first) || (first == u'.' && isDigit(peek(1))))
            scanNumber();
        else if (isWordCharacter(first))
            scanWord();
        else
            scanSymbol();
    }

    void scanLineBreak()
    {
        ++m_position;
        if (m_openBrackets == 0)
            add(Token::Kind::EndOfLine);
    }

    void skipBlockComment()
    {
        // Comments nest: in `(* a (* b *) c *)` the count goes 1, 2, 1, 0, so the first `*)`
        // doesn't end it.
        for (qsizetype open = 1; open > 0;) {
            if (atEnd())
                fail("This comment is never closed.");
            if (take(u"(*"))
                ++open;
            else if (take(u"*)"))
                --open;
            else
                ++m_position;
        }
    }

    void skipContinuation()
    {
        skipWhile([](QChar character) { return character.isSpace() && !isLineBreak(character); });
        // The pair is tried first. If `\r` were taken alone, the `\n` after it would still end the
        // line.
        if (!take(u"\r\n") && !take(u"\n") && !take(u"\r"))
            fail("A continuation mark must be the last thing on its line.");
    }

    void scanString()
    {
        // Has to come before `add`, which measures the token up to `m_position`. The token's text
        // keeps its quotes and escapes; its value has them resolved.
        const QString text = quotedText(u'"');
        add(Token::Kind::String).value = Descriptor::text(text);
    }

    void scanBarredName()
    {
        const QString name = quotedText(u'|');
        add(Token::Kind::BarredName).text = name;
    }

    /// Reads up to the closing mark, and past it.
    QString quotedText(QChar mark)
    {
        QString text;
        while (true) {
            if (atEnd())
                fail(mark == u'"' ? "This string is never closed." : "This name is never closed.");
            const QChar character = m_source[m_position++];
            if (character == mark)
                return text;
            text += character == u'\\' && !atEnd() ? escaped(m_source[m_position++], mark) : character;
        }
    }

    QChar escaped(QChar character, QChar mark) const
    {
        if (character == mark || character == u'\\')
            return character;
        // The index links the two strings: `t` is at 2 in the first, and the tab is at 2 in the
        // second.
        const qsizetype index = QStringView(u"nrt").indexOf(character);
        if (index < 0)
            fail(QString("Unknown escape “\\%1”.").arg(character));
        return QStringView(u"\n\r\t")[index];
    }

    void scanNumber()
    {
        skipWhile(isDigit);
        if (take(u"."))
            skipWhile(isDigit);
        // An `e` starts an exponent only with a digit behind it or its sign: `1.5e-3` is one
        // number, while `2em` gives the number 2 and then the word `em`.
        const qsizetype exponent = peek(1) == u'+' || peek(1) == u'-' ? 2 : 1;
        if (peek().toLower() == u'e' && isDigit(peek(exponent))) {
            m_position += exponent;
            skipWhile(isDigit);
        }

        const auto number = Descriptor::text(written()).coercedTo(ClassCode::Number);
        if (!number)
            fail("This number is out of range.");
        add(Token::Kind::Number).value = *number;
    }

    void scanWord()
    {
        skipWhile(isWordCharacter);
        // Keeps a contraction in one word: after `don` comes `'t`, and the key is `don't`.
        if (written().endsWith(u'n', Qt::CaseInsensitive) && !take(u"'t"))
            take(u"'T");
        const QString key = written().toLower();
        if (key != u"the")
            add(Token::Kind::Word).key = key;
    }

    void scanSymbol()
    {
        if (!take(u"<=") && !take(u">=")) {
            const QChar symbol = m_source[m_position++];
            if (!QStringView(u"(){},:&+-*/÷^=≠<>≤≥").contains(symbol))
                fail(QString("The character “%1” has no meaning here.").arg(symbol));
            if (symbol == u'(' || symbol == u'{')
                ++m_openBrackets;
            else if ((symbol == u')' || symbol == u'}') && m_openBrackets > 0)
                --m_openBrackets;
        }
        add(Token::Kind::Symbol).key = written();
    }

    bool atEnd() const { return m_position >= m_source.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        return m_position + ahead < m_source.size() ? m_source[m_position + ahead] : QChar();
    }
    Range range() const { return { m_start, m_position - m_start }; }
    QString written() const { return m_source.sliced(m_start, m_position - m_start); }

    bool take(QStringView text)
    {
        const bool isThere = QStringView(m_source).sliced(m_position).startsWith(text);
        if (isThere)
            m_position += text.size();
        return isThere;
    }

    void skipWhile(bool (*matches)(QChar))
    {
        while (!atEnd() && matches(peek()))
            ++m_position;
    }

    // The reference lasts only until the next call, which may move the vector's storage.
    Token& add(Token::Kind kind) { return m_tokens.emplace_back(Token { kind, written(), {}, {}, range() }); }

    [[noreturn]] void fail(const QString& message) const
    {
        throw ScriptFailure { ScriptErrorNumber::Syntax, message, range() };
    }

    // Not a copy: the caller's string has to outlive the lexer.
    const QString& m_source;
    qsizetype m_start = 0;
    qsizetype m_position = 0;
    // Above zero, line breaks add no token. A closing bracket without an opening one leaves it at
    // 0, so later line breaks still count.
    qsizetype m_openBrackets = 0;
    std::vector<Token> m_tokens;
};

} // namespace

std::vector<Token> tokenize(const QString& source)
{
    return Lexer(source).run();
}

} // namespace kestrune::script
