#include "Platform/Stores/Contacts/VCard.h"

#include <QStringDecoder>

namespace kestrune {
namespace {

/// The colon that ends the name and the parameters, which may hold others in quotes. -1 when there is none.
qsizetype valueSeparator(const QByteArray& line)
{
    bool isQuoted = false;
    for (qsizetype index = 0; index < line.size(); ++index) {
        if (line[index] == '"')
            isQuoted = !isQuoted;
        else if (line[index] == ':' && !isQuoted)
            return index;
    }
    return -1;
}

bool isQuotedPrintable(const QByteArray& line)
{
    return line.left(valueSeparator(line)).toUpper().contains("QUOTED-PRINTABLE");
}

/// A line as it is put together from its folds. The search for its separator goes on from where the last fold left
/// it, since a card may fold its parameters over thousands of lines, and looking at them all again for each fold
/// would take time that grows with the square of the line.
class UnfoldingLine {
public:
    explicit UnfoldingLine(QByteArray bytes) : m_bytes(std::move(bytes)) { findSeparator(); }

    const QByteArray& bytes() const { return m_bytes; }
    /// Whether the value that follows the separator is quoted-printable; never before the separator has come.
    bool isQuotedPrintable() const { return m_isQuotedPrintable; }

    void append(QByteArrayView bytes)
    {
        m_bytes += bytes;
        findSeparator();
    }

    /// Drops the soft break that ends a fold of quoted-printable text, which lies past the separator.
    void dropSoftBreak() { m_bytes.chop(1); }

private:
    void findSeparator()
    {
        for (; !m_isSeparatorFound && m_scanned < m_bytes.size(); ++m_scanned) {
            if (m_bytes[m_scanned] == '"') {
                m_isQuoted = !m_isQuoted;
            } else if (m_bytes[m_scanned] == ':' && !m_isQuoted) {
                m_isSeparatorFound = true;
                m_isQuotedPrintable = m_bytes.left(m_scanned).toUpper().contains("QUOTED-PRINTABLE");
            }
        }
    }

    QByteArray m_bytes;
    qsizetype m_scanned = 0;
    bool m_isQuoted = false;
    bool m_isSeparatorFound = false;
    bool m_isQuotedPrintable = false;
};

/// Works on bytes, because a fold may fall inside a character.
QList<QByteArray> unfoldedLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    std::optional<UnfoldingLine> last;
    for (QByteArray line : text.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (last && last->bytes().endsWith('=') && last->isQuotedPrintable()) {
            last->dropSoftBreak();
            last->append(line);
        } else if (last && (line.startsWith(' ') || line.startsWith('\t'))) {
            last->append(QByteArrayView(line).sliced(1));
        } else if (!line.isEmpty()) {
            if (last)
                lines.append(last->bytes());
            last.emplace(std::move(line));
        }
    }
    if (last)
        lines.append(last->bytes());
    return lines;
}

QString decodeText(const QByteArray& bytes, const QString& characterSet)
{
    QStringDecoder decoder(qUtf8Printable(characterSet), QStringDecoder::Flag::Stateless);
    const QString text = decoder.isValid() ? QString(decoder(bytes)) : QString();
    return decoder.isValid() && !decoder.hasError() ? text : QString::fromLatin1(bytes);
}

std::optional<VCardLine> parseLine(const QByteArray& bytes)
{
    const qsizetype colon = valueSeparator(bytes);
    if (colon <= 0)
        return std::nullopt;

    QStringList parameters = QString::fromUtf8(bytes.left(colon)).toLower().remove('"').split(';');
    VCardLine line { parameters.takeFirst().section('.', -1).toUpper() };
    QString characterSet = "utf-8";
    for (const QString& parameter : parameters) {
        // The oldest version writes types bare.
        if (parameter.startsWith("type=") || !parameter.contains('='))
            line.types += parameter.section('=', -1).split(',');
        else if (parameter.startsWith("charset="))
            characterSet = parameter.section('=', -1);
    }

    const QByteArray value = bytes.mid(colon + 1);
    line.source
        = decodeText(isQuotedPrintable(bytes) ? QByteArray::fromPercentEncoding(value, '=') : value, characterSet);
    return line;
}

} // namespace

QString VCardLine::text() const
{
    return parts(QChar::Null).first();
}

QStringList VCardLine::parts(QChar separator) const
{
    QStringList parts { QString() };
    for (qsizetype index = 0; index < source.size(); ++index) {
        if (source[index] == '\\' && index + 1 < source.size()) {
            const QChar escaped = source[++index];
            parts.last() += escaped.toLower() == 'n' ? QChar('\n') : escaped;
        } else if (source[index] == separator) {
            parts.append(QString());
        } else {
            parts.last() += source[index];
        }
    }
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

std::optional<QList<VCard>> parseVCards(const QByteArray& text)
{
    QList<VCard> cards;
    // A card may quote another, whose lines are not its own.
    int depth = 0;
    for (const QByteArray& bytes : unfoldedLines(text)) {
        const auto line = parseLine(bytes);
        const bool isBracket = line && line->source.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0;
        if (isBracket && line->name == u"BEGIN") {
            if (depth++ == 0)
                cards.append(VCard());
        } else if (depth == 0) {
            return std::nullopt;
        } else if (isBracket && line->name == u"END") {
            --depth;
        } else if (line && depth == 1) {
            cards.last().append(*line);
        }
    }
    return depth == 0 ? std::optional(cards) : std::nullopt;
}

} // namespace kestrune
