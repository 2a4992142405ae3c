/*
 * Reads pairs of key and text with a small scanner. `decodeStringTable` passes property lists on
 * to their own decoder, and otherwise turns the data into a string that `Scanner` walks as a view.
 * `take` skips blanks and comments before it tests for a character, and `takeText` relies on its
 * own first call of `take` for that. An entry is stored only once its semicolon is found.
 */
#include "Platform/Objects/Codecs/StringTable.h"

#include "Platform/Objects/PropertyList.h"

#include <QStringDecoder>

namespace kestrune {
namespace {

class Scanner {
public:
    explicit Scanner(QStringView text) : m_rest(text) { }

    bool take(QChar character)
    {
        skipBlanksAndComments();
        if (!m_rest.startsWith(character))
            return false;
        next();
        return true;
    }

    /// A quoted text, or a bare word.
    std::optional<QString> takeText()
    {
        QString text;
        if (take(u'"')) {
            while (!m_rest.isEmpty()) {
                const QChar character = next();
                if (character == u'"')
                    return text;
                // A backslash that is the very last character stands for itself, since nothing is
                // left to escape.
                text += character == u'\\' && !m_rest.isEmpty() ? takeEscaped() : character;
            }
            // The closing quote is missing, so the partial text is dropped.
            return std::nullopt;
        }
        while (!m_rest.isEmpty() && (m_rest.front().isLetterOrNumber() || QStringView(u"_.-").contains(m_rest.front())))
            text += next();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }

private:
    QChar next() { return std::exchange(m_rest, m_rest.sliced(1)).front(); }

    QChar takeEscaped()
    {
        const QChar letter = next();
        if (const qsizetype index = QStringView(u"nrt").indexOf(letter); index >= 0)
            return u"\n\r\t"[index];
        bool isCode = false;
        // `U0041` gives “A”, with the U in either case. If no hex number follows, or for another
        // letter, the escaped character stands for itself, which also covers quotes and
        // backslashes.
        const char16_t code = m_rest.left(4).toUShort(&isCode, 16);
        if (letter.toUpper() != u'U' || !isCode)
            return letter;
        m_rest = m_rest.mid(4);
        return code;
    }

    void skipPast(QStringView end)
    {
        const qsizetype index = m_rest.indexOf(end, 2);
        m_rest = index < 0 ? QStringView() : m_rest.sliced(index + end.size());
    }

    void skipBlanksAndComments()
    {
        while (!m_rest.isEmpty()) {
            if (m_rest.front().isSpace())
                next();
            else if (m_rest.startsWith(u"//"))
                skipPast(u"\n");
            else if (m_rest.startsWith(u"/*"))
                skipPast(u"*/");
            else
                return;
        }
    }

    QStringView m_rest;
};

} // namespace

Dictionary decodeStringTable(const QByteArray& data)
{
    if (data.startsWith("<") || data.startsWith("bplist"))
        return PropertyList::decode(data).toDictionary();

    // The scanner holds only a view, so this string has to outlive it. Without a byte-order mark
    // the data is taken as UTF-8.
    const QString text = QStringDecoder(QStringDecoder::encodingForData(data).value_or(QStringDecoder::Utf8))(data);
    Scanner scanner(text);
    Dictionary table;
    while (const auto key = scanner.takeText()) {
        // A key without an equals sign is its own text: `"Open";` maps “Open” to “Open”.
        const auto value = scanner.take(u'=') ? scanner.takeText() : key;
        if (!value || !scanner.take(u';'))
            break;
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the loop's condition tests the key
        table.set(*key, *value);
    }
    return table;
}

} // namespace kestrune
