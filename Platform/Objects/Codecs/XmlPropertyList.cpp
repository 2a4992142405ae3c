/*
 * Converts property lists between XML and `Value` trees, and can also test a tree without writing
 * it. `Reader` pulls tokens from a stream: each of its value methods starts on an opening tag and
 * leaves the stream on the matching closing tag, which is what lets them call each other. `Writer`
 * appends to a single string and uses its depth both as indentation and as the nesting limit.
 * Reader, writer and `check` count containers against the same `PropertyList::maximumDepth`, and
 * all report failure by throwing a `CodingFault`.
 */
#include "Platform/Objects/Codecs/XmlPropertyList.h"

#include "Platform/Objects/Codecs/Coding.h"
#include "Platform/Objects/Format.h"
#include "Platform/Objects/PropertyList.h"

#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string>

namespace kestrune::XmlPropertyList {
namespace {

// XML has no way to write most control characters, yet a script or a file name may hold one. A text that does is
// written as base-64 UTF-16, in an element that carries this attribute.
constexpr QLatin1String encodingAttribute("encoding");
constexpr QLatin1String utf16Base64("utf-16be-base64");

// Besides control characters, this rules out 0xFFFE and 0xFFFF, and through `isValidUtf16` any
// surrogate without its partner. Tab, line feed and carriage return are allowed.
bool fitsInXml(const QString& text)
{
    const auto isForbidden = [](QChar character) {
        const char16_t code = character.unicode();
        return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code >= 0xFFFE;
    };
    return std::ranges::none_of(text, isForbidden) && QStringView(text).isValidUtf16();
}

class Reader {
public:
    explicit Reader(const QByteArray& data) : m_xml(data) { m_xml.setNamespaceProcessing(false); }

    Value readDocument()
    {
        if (!nextElement())
            throw fault("There is no property list.");
        // The wrapper is optional: a document whose root is, say, a bare `dict` is read as well.
        // The name has to be compared now, because the next step of the stream replaces it.
        const bool isWrapped = m_xml.name() == u"plist";
        if (isWrapped && !nextElement())
            throw fault("The property list is empty.");
        Value root = readValue();
        // In a wrapped document the first call meets the closing `plist` tag and the second the
        // end of the document; a bare value needs only one call. A further element makes one of
        // them true.
        if ((isWrapped && nextElement()) || nextElement())
            throw fault("There is more than one value.");
        return root;
    }

private:
    CodingFault fault(const QString& reason) const
    {
        // If the parser itself has failed, its own message says more than the caller's reason and
        // takes its place.
        return { formatString("Line %ld: %@", m_xml.lineNumber(), m_xml.hasError() ? m_xml.errorString() : reason) };
    }

    /// False at the end of the enclosing element or of the document.
    bool nextElement()
    {
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return false;
            case QXmlStreamReader::Invalid:
                throw fault("The data is not XML.");
            case QXmlStreamReader::DTD:
                // A plain DOCTYPE line passes. Declared entities are refused here, before the root
                // element, so none of them is ever expanded.
                if (!m_xml.entityDeclarations().isEmpty())
                    throw fault("A property list may not declare entities.");
                break;
            case QXmlStreamReader::Characters:
                // Indentation between elements arrives as characters too, and only blank text is
                // let through.
                if (!m_xml.isWhitespace())
                    throw fault("There is text outside any value.");
                break;
            // Comments, processing instructions and the start of the document are passed over.
            default:
                break;
            }
        }
    }

    QString readText()
    {
        // The attributes have to be read first, since `readElementText` moves the stream on to the
        // closing tag.
        const bool isEncoded = m_xml.attributes().value(encodingAttribute) == utf16Base64;
        // A child element inside the text is an error to the parser, so the check below catches it
        // too.
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            throw fault({});
        return isEncoded ? fromUtf16Bytes(fromBase64(text)) : text;
    }

    Value readValue()
    {
        const QStringView name = m_xml.name();
        if (name == u"string")
            return readText();
        if (name == u"dict")
            return readDictionary();
        if (name == u"array")
            return readArray();
        if (name == u"integer")
            return readInteger();
        if (name == u"real")
            return readReal();
        if (name == u"date")
            return readDate();
        if (name == u"data")
            return fromBase64(readText());
        if (name != u"true" && name != u"false")
            throw fault(formatString("“%@” is not a kind of value.", name.toString()));
        // `name` is a view of the stream's current token, so the flag is worked out before
        // `readText` moves on. That call is still needed, to bring the stream to the closing tag.
        const bool flag = name == u"true";
        readText();
        return flag;
    }

    Value readDictionary()
    {
        // This bounds the recursion through `readValue`, so deeply nested input ends in a fault
        // and not in a stack overflow.
        const NestingLevel level(m_depth, PropertyList::maximumDepth);
        Dictionary dictionary;
        while (nextElement()) {
            // Keys and values alternate as siblings, so each round of the loop consumes two
            // elements.
            if (m_xml.name() != u"key")
                throw fault("A value has no key.");
            const QString key = readText();
            if (!nextElement())
                throw fault("A key has no value.");
            dictionary.set(key, readValue());
        }
        return dictionary;
    }

    Value readArray()
    {
        const NestingLevel level(m_depth, PropertyList::maximumDepth);
        Array array;
        while (nextElement())
            array.append(readValue());
        return array;
    }

    Value readInteger()
    {
        const QString text = readText().trimmed();
        bool isValid = false;
        // `0x1F` is read as 31. The base is otherwise given as 10, so that `010` is ten and not an
        // octal eight. A number beyond 64 signed bits counts as invalid.
        const qint64 number = text.toLongLong(&isValid, text.contains(u'x', Qt::CaseInsensitive) ? 16 : 10);
        if (!isValid)
            throw fault("An integer is malformed or too large.");
        return number;
    }

    Value readReal()
    {
        const QString text = readText().trimmed().toLower().replace("infinity", "inf");
        bool isValid = false;
        const double number = text.toDouble(&isValid);
        if (!isValid)
            throw fault("A real number is malformed.");
        return number;
    }

    Value readDate()
    {
        QDateTime date = QDateTime::fromString(readText().trimmed(), Qt::ISODate);
        // Text without a zone is parsed as local time. Changing the specification keeps the clock
        // reading, so `2020-01-02T03:04:05` means 03:04:05 UTC wherever the program runs.
        if (date.timeSpec() == Qt::LocalTime)
            date.setTimeSpec(Qt::UTC);
        if (!date.isValid())
            throw fault("A date is malformed.");
        return date;
    }

    QByteArray fromBase64(const QString& text) const
    {
        // Long data is often wrapped and indented, so all white space is removed first. The
        // decoder is set to stop at any other foreign character instead of skipping it, which
        // would return wrong bytes.
        const auto result = QByteArray::fromBase64Encoding(
            text.toLatin1().simplified().replace(" ", ""), QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            throw fault("Data is not in base 64.");
        return *result;
    }

    QXmlStreamReader m_xml;
    int m_depth = 0;
};

/// What the characters of a text ask of the writer.
struct TextNeeds {
    // Set for `&`, `<`, `>` and the carriage return, the characters that `appendEscaped` replaces.
    bool escape = false;
    /// Beyond ASCII, or a control character that XML cannot hold as it is.
    bool notPlainAscii = false;
};

// Keys and strings are most of what is written, and nearly all of them are ASCII that XML can hold, and that needs
// no escape. A long text is most of the work of a document that holds one, so both passes over it go eight
// characters at a time.
using Codes = char16_t __attribute__((vector_size(16)));
using Bytes = char __attribute__((vector_size(8)));
// 16 bytes of 2 each make 8 lanes. `Bytes` must have as many elements, because the conversion in
// `narrow` maps them one to one.
constexpr qsizetype lanes = sizeof(Codes) / sizeof(char16_t);

// Finds both answers in one pass. Comparing vectors sets all bits of each lane where the test
// holds, and the lanes are merged with OR over the whole text; they are looked at only after the
// loop, so there is no early exit. Tab, line feed and carriage return do not count as unfit.
TextNeeds needsOf(const char16_t* codes, qsizetype size)
{
    Codes escape {};
    Codes unfit {};
    qsizetype index = 0;
    for (; index + lanes <= size; index += lanes) {
        Codes chunk;
        // Copying with `memcpy` makes no demand on the alignment of the text.
        std::memcpy(&chunk, codes + index, sizeof chunk);
        escape |= (chunk == u'&') | (chunk == u'<') | (chunk == u'>') | (chunk == u'\r');
        unfit |= (chunk >= 0x80) | ((chunk < 0x20) & (chunk != u'\t') & (chunk != u'\n') & (chunk != u'\r'));
    }
    TextNeeds needs;
    for (qsizetype lane = 0; lane < lanes; ++lane) {
        needs.escape = needs.escape || escape[lane];
        needs.notPlainAscii = needs.notPlainAscii || unfit[lane];
    }
    // The rest, of at most seven characters: a text of 19 has two chunks of 8 and leaves 3 for
    // this loop.
    for (; index < size; ++index) {
        const char16_t code = codes[index];
        needs.escape = needs.escape || code == u'&' || code == u'<' || code == u'>' || code == u'\r';
        needs.notPlainAscii
            = needs.notPlainAscii || code >= 0x80 || (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r');
    }
    return needs;
}

/// For ASCII only.
void narrow(const char16_t* codes, qsizetype size, char* bytes)
{
    // Only the low byte of each code is kept, so a code above 0x7F would come out as something
    // else. The caller provides room for `size` bytes.
    qsizetype index = 0;
    for (; index + lanes <= size; index += lanes) {
        Codes chunk;
        std::memcpy(&chunk, codes + index, sizeof chunk);
        const Bytes narrowed = __builtin_convertvector(chunk, Bytes);
        std::memcpy(bytes + index, &narrowed, sizeof narrowed);
    }
    for (; index < size; ++index)
        bytes[index] = static_cast<char>(codes[index]);
}

class Writer {
public:
    QByteArray writeDocument(const Value& root)
    {
        m_bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
        writeValue(root);
        m_bytes += "</plist>\n";
        return QByteArray(m_bytes.data(), std::ssize(m_bytes));
    }

private:
    void writeLine(std::string_view line) { m_bytes.append(m_depth, '\t').append(line) += '\n'; }

    // The content goes in as it is. Callers may pass only what needs no escape, such as numbers,
    // dates and base 64; other text belongs in `writeText`.
    void writeElement(const char* name, const QByteArray& content, const QByteArray& attributes = {})
    {
        m_bytes.append(m_depth, '\t').append("<").append(name).append(attributes.constData(), attributes.size()) += '>';
        m_bytes.append(content.constData(), content.size()).append("</").append(name).append(">\n");
    }

    void writeText(const char* name, const QString& text)
    {
        // Keys and strings are most of what is written, and nearly all of them are ASCII that XML can hold, and that
        // needs no escape. One pass without branches tells, and a second copies; a long text is most of the work of
        // a document that holds one.
        const auto* codes = reinterpret_cast<const char16_t*>(text.constData());
        const TextNeeds needs = needsOf(codes, text.size());
        const bool isPlainAscii = !needs.notPlainAscii;
        // The costlier test runs only for text that is not plain ASCII, since plain text always
        // passes it. The text “a” followed by the character 1 is the bytes 00 61 00 01, and is
        // written as `AGEAAQ==`.
        if (!isPlainAscii && !fitsInXml(text)) {
            const QString attribute = u' ' + encodingAttribute + "=\"" + utf16Base64 + u'"';
            return writeElement(name, toUtf16Bytes(text).toBase64(), attribute.toLatin1());
        }

        m_bytes.append(m_depth, '\t').append("<").append(name) += '>';
        if (isPlainAscii && !needs.escape) {
            const auto start = std::ssize(m_bytes);
            // The string grows first, because `narrow` writes straight into its storage.
            m_bytes.resize(start + text.size());
            narrow(codes, text.size(), m_bytes.data() + start);
        } else if (isPlainAscii) {
            for (const QChar character : text)
                appendEscaped(static_cast<char>(character.unicode()));
        } else {
            // Escaping single bytes is correct in UTF-8: every byte of a longer sequence is 0x80
            // or above and cannot be mistaken for one of the escaped characters.
            for (const char byte : text.toUtf8())
                appendEscaped(byte);
        }
        m_bytes.append("</").append(name).append(">\n");
    }

    void appendEscaped(char character)
    {
        switch (character) {
        case '&':
            m_bytes += "&amp;";
            break;
        case '<':
            m_bytes += "&lt;";
            break;
        case '>':
            m_bytes += "&gt;";
            break;
        case '\r':
            // A reader would turn a literal carriage return into a line feed.
            m_bytes += "&#13;";
            break;
        default:
            m_bytes += character;
        }
    }

    void writeValue(const Value& value)
    {
        switch (value.kind()) {
        case Value::Kind::Bool:
            return writeLine(value.toBool() ? "<true/>" : "<false/>");
        case Value::Kind::Integer:
            return writeElement("integer", QByteArray::number(value.toInteger()));
        case Value::Kind::Real:
            // The shortest digits that read back as the same number, so 0.1 is written as `0.1`.
            // An infinity becomes `inf`, which `readReal` accepts.
            return writeElement("real", QByteArray::number(value.toReal(), 'g', QLocale::FloatingPointShortest));
        case Value::Kind::String:
            return writeText("string", value.toString());
        case Value::Kind::Data:
            return writeElement("data", value.toData().toBase64());
        case Value::Kind::Date:
            return writeDate(value.toDate());
        case Value::Kind::Array:
            return writeArray(value.toArray());
        case Value::Kind::Dictionary:
            return writeDictionary(value.toDictionary());
        default:
            // Null, objects and URLs among others have no element of their own. The fault abandons
            // the whole document, not just this value.
            throw unwritable(value);
        }
    }

    void writeDate(const QDateTime& date)
    {
        // This format has no fraction of a second, so milliseconds are dropped. Qt gives an empty
        // text for an invalid date.
        const QString text = date.toUTC().toString(Qt::ISODate);
        if (text.isEmpty())
            throw unwritable(date);
        writeElement("date", text.toLatin1());
    }

    void writeArray(const Array& array)
    {
        if (array.isEmpty())
            return writeEmpty("<array/>");
        writeLine("<array>");
        // The level lives just as long as the loop, so the items are indented by one more tab and
        // the closing tag lines up with the opening one. An array that contains itself runs into
        // the limit here.
        for (const NestingLevel level(m_depth, PropertyList::maximumDepth); const Value& item : array)
            writeValue(item);
        writeLine("</array>");
    }

    void writeDictionary(const Dictionary& dictionary)
    {
        if (dictionary.isEmpty())
            return writeEmpty("<dict/>");
        writeLine("<dict>");
        for (const NestingLevel level(m_depth, PropertyList::maximumDepth); const auto& [key, value] : dictionary) {
            writeText("key", key);
            writeValue(value);
        }
        writeLine("</dict>");
    }

    /// An empty container counts as a level too, so that whatever is written can be read.
    void writeEmpty(std::string_view element)
    {
        // Written before the level begins, so the element is indented like its siblings. The level
        // then exists only to throw at the limit, where the reader would refuse the element.
        writeLine(element);
        const NestingLevel level(m_depth, PropertyList::maximumDepth);
    }

    std::string m_bytes;
    int m_depth = 0;
};

} // namespace

// Throws a `CodingFault` for malformed input, which the caller has to catch, for instance through
// `codeOrReport`.
Value decode(const QByteArray& data)
{
    return Reader(data).readDocument();
}

// A fault leaves through the exception, so a partly written document is never returned.
QByteArray encode(const Value& root)
{
    return Writer().writeDocument(root);
}

namespace {

/// Follows the writer without writing: every container is a level, empty or not.
void checkValue(const Value& value, int& depth)
{
    switch (value.kind()) {
    // These can be written whatever they hold; a string that does not fit in XML goes out as base
    // 64.
    case Value::Kind::Bool:
    case Value::Kind::Integer:
    case Value::Kind::Real:
    case Value::Kind::String:
    case Value::Kind::Data:
        return;
    case Value::Kind::Date:
        // The same conversion as in `writeDate`, so both refuse the same dates. A change to one
        // has to be made in the other.
        if (value.toDate().toUTC().toString(Qt::ISODate).isEmpty())
            throw unwritable(value.toDate());
        return;
    case Value::Kind::Array:
        // The level is counted even if the loop has no items, as in `writeEmpty`.
        for (const NestingLevel level(depth, PropertyList::maximumDepth); const Value& item : value.toArray())
            checkValue(item, depth);
        return;
    case Value::Kind::Dictionary:
        for (const NestingLevel level(depth, PropertyList::maximumDepth);
             const auto& [key, item] : value.toDictionary())
            checkValue(item, depth);
        return;
    default:
        throw unwritable(value);
    }
}

} // namespace

// Returns quietly if `encode` would accept the tree, and otherwise throws the fault that it would
// meet, without the cost of building the text.
void check(const Value& root)
{
    int depth = 0;
    checkValue(root, depth);
}

} // namespace kestrune::XmlPropertyList
