/*
 * Extracts styled text from RTF in one pass. `decodeRichText` finds the document's opening brace
 * and hands over the rest to `Reader`, which keeps a stack of groups: an opening brace copies the
 * top one, so that style and hiding are inherited, and a closing brace drops it. Plain bytes
 * gather in `m_bytes` and become text only in `flush`, which has to run before the group, the
 * style or the code page changes. The text is returned when the outermost group closes.
 */
#include "Platform/Objects/Codecs/RichText.h"

#include <QHash>
#include <QSet>

#include <unicode/unistr.h>

namespace kestrune {
namespace {

constexpr size_t maximumDepth = 1000;

/// Words that stand for a character.
const QHash<QByteArray, char16_t>& characterWords()
{
    static const QHash<QByteArray, char16_t> words { { "par", u'\n' }, { "line", u'\n' }, { "row", u'\n' },
        { "page", u'\f' }, { "tab", u'\t' }, { "cell", u'\t' }, { "emdash", u'—' }, { "endash", u'–' },
        { "bullet", u'•' }, { "lquote", u'‘' }, { "rquote", u'’' }, { "ldblquote", u'“' }, { "rdblquote", u'”' },
        { "\\", u'\\' }, { "{", u'{' }, { "}", u'}' }, { "~", u'\u00A0' }, { "_", u'\u2011' }, { "\n", u'\n' },
        { "\r", u'\n' } };
    return words;
}

/// Words that begin a group whose content is not part of the text.
const QSet<QByteArray>& hidingWords()
{
    static const QSet<QByteArray> words { "*", "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header",
        "footer", "footnote", "fldinst", "listtable" };
    return words;
}

// The document must begin with an opening brace: the methods below use `m_groups.back()` without a
// test, and `read` returns as soon as the stack is empty again.
class Reader {
public:
    explicit Reader(QByteArrayView document) : m_rest(document) { }

    std::optional<AttributedText> read()
    {
        while (!m_rest.isEmpty() && m_groups.size() < maximumDepth) {
            const char byte = next();
            if (byte == '{') {
                flush();
                m_groups.push_back(m_groups.empty() ? Group() : m_groups.back());
            } else if (byte == '}') {
                // The waiting bytes belong to the closing group, so they are added while its
                // attributes are still on the stack.
                flush();
                m_groups.pop_back();
                if (m_groups.empty())
                    return m_text;
            } else if (byte == '\\') {
                readControl();
            } else if (byte != '\n' && byte != '\r') {
                addByte(byte);
            }
        }
        // Reached when the data ends inside a group, or when the groups nest to `maximumDepth`.
        return std::nullopt;
    }

private:
    /// What holds until the group's closing brace.
    struct Group {
        Dictionary attributes;
        bool isHidden = false;
        /// How many bytes after a Unicode character repeat it for readers that do not know Unicode.
        int fallbackLength = 1;
    };

    char next() { return std::exchange(m_rest, m_rest.sliced(1)).front(); }

    QByteArray takeWhile(bool (*matches)(char))
    {
        QByteArray taken;
        while (!m_rest.isEmpty() && matches(m_rest.front()))
            taken += next();
        return taken;
    }

    QByteArray take(qsizetype count)
    {
        // A negative count takes nothing and one past the end takes what is left, so a wrong
        // length in the document cannot overrun it.
        const QByteArrayView taken = m_rest.first(std::clamp<qsizetype>(count, 0, m_rest.size()));
        m_rest = m_rest.sliced(taken.size());
        return taken.toByteArray();
    }

    void readControl()
    {
        const QByteArray word = takeWhile([](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
        if (word.isEmpty()) {
            const QByteArray symbol = take(1);
            // An apostrophe brings two hex digits, so `'e9` is the byte 0xE9. It goes to `addByte`
            // without a flush, because it may be part of a character of several bytes, or a
            // fallback byte to skip.
            return symbol == "'" ? addByte(static_cast<char>(take(2).toInt(nullptr, 16))) : apply(symbol, 1);
        }
        QByteArray number = take(m_rest.startsWith('-') ? 1 : 0);
        number += takeWhile([](char c) { return c >= '0' && c <= '9'; });
        // One space after a word only ends it: `b0 text` gives the word `b`, the number 0 and then
        // `text` without a leading space.
        take(m_rest.startsWith(' ') ? 1 : 0);
        apply(word, number.isEmpty() ? 1 : number.toInt());
    }

    void apply(const QByteArray& word, int parameter)
    {
        // What was read so far keeps the style, visibility and code page that held before this
        // word.
        flush();
        // A word without a number arrives with 1, so `b` gives true and `b0` gives a null value.
        const Value flag = parameter != 0 ? Value(true) : Value();
        if (const char16_t character = characterWords().value(word))
            addText(QChar(character));
        else if (hidingWords().contains(word))
            m_groups.back().isHidden = true;
        else if (word == "u")
            addUnicode(static_cast<char16_t>(parameter));
        else if (word == "uc")
            m_groups.back().fallbackLength = parameter;
        else if (word == "ansicpg")
            m_codePage = "windows-" + QByteArray::number(parameter);
        else if (word == "bin")
            take(parameter);
        else if (word == "plain")
            m_groups.back().attributes = Dictionary();
        else if (word == "b")
            setAttribute(TextAttribute::Bold, flag);
        else if (word == "i")
            setAttribute(TextAttribute::Italic, flag);
        else if (word == "ul" || word == "ulnone")
            setAttribute(TextAttribute::Underline, word == "ul" ? flag : Value());
        else if (word == "fs")
            setAttribute(TextAttribute::FontSize, parameter / 2.0);
    }

    void setAttribute(const char* name, const Value& value)
    {
        // The enclosing groups share the dictionary.
        Dictionary& attributes = m_groups.back().attributes;
        attributes = attributes.copy();
        attributes.set(name, value);
    }

    void addUnicode(char16_t character)
    {
        // The cast in `apply` wraps negative numbers: -10179 becomes 0xD83D, the first half of a
        // surrogate pair, whose second half comes with a `u` word of its own.
        addText(QChar(character));
        // Set after the flush in `apply`, which clears the count. With the default of 1, the
        // question mark in `u8364?` is dropped.
        m_bytesToSkip = m_groups.back().fallbackLength;
    }

    void addByte(char byte)
    {
        if (m_bytesToSkip > 0)
            --m_bytesToSkip;
        else if (!m_groups.back().isHidden)
            m_bytes += byte;
    }

    void addText(const QString& text)
    {
        if (!m_groups.back().isHidden)
            m_text.append(text, m_groups.back().attributes);
    }

    /// Bytes are decoded together, since a code page may spend several on one character.
    void flush()
    {
        // A brace or a control word ends the fallback, even if fewer bytes than announced have
        // passed.
        m_bytesToSkip = 0;
        if (m_bytes.isEmpty())
            return;
        // ICU marks the string as bogus when it cannot convert, for instance for an unknown code
        // page; the bytes are then read as Latin-1 rather than lost.
        const icu::UnicodeString text(
            m_bytes.constData(), static_cast<int32_t>(m_bytes.size()), m_codePage.constData());
        addText(
            text.isBogus() ? QString::fromLatin1(m_bytes) : QStringView(text.getBuffer(), text.length()).toString());
        m_bytes.clear();
    }

    QByteArrayView m_rest;
    std::vector<Group> m_groups;
    // Kept outside `Group`, so a change holds for the rest of the document and not just until a
    // brace closes.
    QByteArray m_codePage = "windows-1252";
    QByteArray m_bytes;
    int m_bytesToSkip = 0;
    AttributedText m_text;
};

} // namespace

std::optional<AttributedText> decodeRichText(const QByteArray& data)
{
    // Whatever stands before the document is passed over, and the first byte that the reader sees
    // is the brace it needs.
    const qsizetype start = data.indexOf("{\\rtf");
    return start < 0 ? std::nullopt : Reader(QByteArrayView(data).sliced(start)).read();
}

} // namespace kestrune
