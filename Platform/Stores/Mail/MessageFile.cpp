#include "Platform/Stores/Mail/MessageFile.h"

#include "Platform/System/Files.h"

#include <QFile>
#include <QRegularExpression>

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace kestrune::MessageFile {
namespace {

// Headers longer than this are broken or hostile; what follows is taken for the body.
constexpr qint64 MaximumHeaderSize = 1 << 20;

struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class Type> using Owned = std::unique_ptr<Type, ObjectDeleter>;

struct TextDeleter {
    void operator()(char* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<char, TextDeleter>;

QString taken(char* text)
{
    const OwnedText owned(text);
    return QString::fromUtf8(owned.get());
}

/// Null for text without headers, which is no message.
Owned<GMimeMessage> parsed(const QString& path, const QByteArray& text, Error* error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { g_mime_init(); });
    const Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.constData(), size_t(text.size())));
    const Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    Owned<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message)
        reportError(error,
            Error(PlatformErrorDomain, UnreadableData, "The file " + path + " could not be read.",
                "It holds no message."));
    return message;
}

/// What a line is to the headers, as readers of mail take them: they end at a blank line, or at the first line that is
/// neither a header nor the continuation of one, which then begins the body. A line of continuation before the first
/// header continues nothing and is left out.
enum class LineRole { Header, LeftOut, Separator, FirstOfBody };

LineRole roleOf(const QByteArray& line, bool isFirst)
{
    if (line.isEmpty() || line == "\n" || line == "\r\n")
        return LineRole::Separator;
    if (line.startsWith(' ') || line.startsWith('\t'))
        return isFirst ? LineRole::LeftOut : LineRole::Header;
    // The envelope line of a mailbox file, which the parser knows.
    if (isFirst && line.startsWith("From "))
        return LineRole::Header;
    // A name of printable characters other than the colon, and the colon.
    qsizetype at = 0;
    while (at < line.size() && line[at] > ' ' && line[at] < 127 && line[at] != ':')
        ++at;
    return at > 0 && at < line.size() && line[at] == ':' ? LineRole::Header : LineRole::FirstOfBody;
}

/// The headers and what follows them, as the parser can read them: a blank line between, always.
struct Parts {
    QByteArray headers;
    qsizetype bodyStart = 0;
};

Parts partsOf(const QByteArray& text)
{
    Parts parts;
    qsizetype at = 0;
    while (at < text.size() && parts.headers.size() < MaximumHeaderSize) {
        const qsizetype end = text.indexOf('\n', at);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.sliced(at, next - at);
        const LineRole role = roleOf(line, parts.headers.isEmpty());
        if (role == LineRole::FirstOfBody)
            break;
        at = next;
        if (role == LineRole::Separator)
            break;
        if (role == LineRole::Header)
            parts.headers += line;
    }
    parts.bodyStart = at;
    return parts;
}

std::optional<QByteArray> headerText(const QString& path, Error* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportError(error, Error::fromErrno(errno, "The message " + path + " could not be read."));
        return std::nullopt;
    }
    QByteArray text;
    while (text.size() < MaximumHeaderSize) {
        const QByteArray line = file.readLine(MaximumHeaderSize);
        const LineRole role = roleOf(line, text.isEmpty());
        if (role == LineRole::Separator || role == LineRole::FirstOfBody)
            break;
        if (role == LineRole::Header)
            text += line;
    }
    return text;
}

QString header(GMimeMessage* message, const char* name)
{
    return QString::fromUtf8(g_mime_object_get_header(GMIME_OBJECT(message), name)).trimmed();
}

/// As the file has it, encoded words and all.
QString rawHeader(GMimeObject* object, const char* name)
{
    GMimeHeader* header = g_mime_header_list_get_header(g_mime_object_get_header_list(object), name);
    return header ? QString::fromUtf8(g_mime_header_get_raw_value(header)).trimmed() : QString();
}

/// Encoded words decoded, in whatever character set they name.
QString decodedText(const QString& text)
{
    return taken(g_mime_utils_header_decode_text(nullptr, text.toUtf8().constData())).trimmed();
}

void addAddresses(InternetAddressList* list, QStringList& addresses)
{
    for (int index = 0; list && index < internet_address_list_length(list); ++index) {
        InternetAddress* address = internet_address_list_get_address(list, index);
        // A group is its members; its name reaches no one.
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            addAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), addresses);
            continue;
        }
        const QString name = QString::fromUtf8(internet_address_get_name(address));
        const QString mailbox = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
        // A name with no address after it is taken for an address, whose encoded words are left as they are.
        if (name.isEmpty() && !mailbox.contains(u'@') && mailbox.contains(u"=?"))
            addresses.append(decodedText(mailbox));
        else
            addresses.append(taken(internet_address_to_string(address, nullptr, false)));
    }
}

/// Those of the header. A header that cannot be read as addresses, such as one of a name and an empty address
/// ("MAILER DAEMON <>"), is one entry of its decoded text, so that the name is not lost.
QStringList addresses(GMimeMessage* message, const char* name)
{
    const QString text = rawHeader(GMIME_OBJECT(message), name);
    if (text.isEmpty())
        return {};
    const Owned<InternetAddressList> list(internet_address_list_parse(nullptr, text.toUtf8().constData()));
    if (!list || internet_address_list_length(list.get()) == 0)
        return { decodedText(text) };
    QStringList addresses;
    addAddresses(list.get(), addresses);
    return addresses;
}

bool isMarkedAsSpam(GMimeMessage* message)
{
    return header(message, "X-Spam-Flag").compare(u"yes", Qt::CaseInsensitive) == 0
        || header(message, "X-Spam-Status").startsWith(u"yes", Qt::CaseInsensitive);
}

/// The first text part of that subtype, depth first, leaving out attachments and forwarded messages.
GMimeTextPart* textPart(GMimeObject* object, const char* subtype)
{
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        for (int index = 0; index < g_mime_multipart_get_count(multipart); ++index) {
            if (GMimeTextPart* found = textPart(g_mime_multipart_get_part(multipart, index), subtype))
                return found;
        }
        return nullptr;
    }
    if (!GMIME_IS_TEXT_PART(object) || g_mime_part_is_attachment(GMIME_PART(object)))
        return nullptr;
    // A type that is not valid, such as "text" without a subtype, makes the part plain text.
    const QString declared = rawHeader(object, "Content-Type");
    const bool isPlainByDefault
        = qstrcmp(subtype, "plain") == 0 && !declared.isEmpty() && !declared.section(u';', 0, 0).contains(u'/');
    const bool isWanted
        = isPlainByDefault || g_mime_content_type_is_type(g_mime_object_get_content_type(object), "text", subtype);
    return isWanted ? GMIME_TEXT_PART(object) : nullptr;
}

void addBoundaries(GMimeObject* object, QList<QByteArray>& boundaries)
{
    if (!GMIME_IS_MULTIPART(object))
        return;
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    if (const char* boundary = g_mime_multipart_get_boundary(multipart))
        boundaries.append(QByteArray("--") + boundary);
    for (int index = 0; index < g_mime_multipart_get_count(multipart); ++index)
        addBoundaries(g_mime_multipart_get_part(multipart, index), boundaries);
}

/// With a blank line after the headers of each part, where the sender left it out as after the message's headers;
/// nothing when no part needs one.
std::optional<QByteArray> withEndOfEachPartsHeaders(const QByteArray& text, const QList<QByteArray>& boundaries)
{
    if (boundaries.isEmpty())
        return std::nullopt;
    QByteArray fixed;
    bool isInHeaders = false;
    bool hasHeader = false;
    bool isChanged = false;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = text.indexOf('\n', at);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.sliced(at, next - at);
        at = next;
        const QByteArray trimmed = line.trimmed();
        if (std::ranges::any_of(boundaries, [&](const QByteArray& boundary) { return trimmed.startsWith(boundary); })) {
            // The last boundary, which ends in "--", begins no part.
            isInHeaders = boundaries.contains(trimmed);
            hasHeader = false;
        } else if (isInHeaders) {
            const LineRole role = roleOf(line, !hasHeader);
            hasHeader = hasHeader || role == LineRole::Header;
            isInHeaders = role == LineRole::Header || role == LineRole::LeftOut;
            if (role == LineRole::FirstOfBody) {
                fixed += '\n';
                isChanged = true;
            }
        }
        fixed += line;
    }
    return isChanged ? std::optional(fixed) : std::nullopt;
}

/// Base64 is written in lines of its alphabet alone.
bool looksLikeBase64(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        for (const char character : line.trimmed()) {
            if (!std::isalnum(static_cast<unsigned char>(character)) && character != '+' && character != '/'
                && character != '=')
                return false;
        }
    }
    return true;
}

/// With its transfer encoding undone. Text labelled base64 that holds what base64 never does, such as spaces between
/// words, was never encoded, and is taken as it is.
QByteArray bytesOf(GMimePart* part)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    const auto bytesIn = [](GMimeStream* stream) {
        const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
        return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
    };
    if (GMimeStream* source = g_mime_data_wrapper_get_stream(content);
        source && g_mime_data_wrapper_get_encoding(content) == GMIME_CONTENT_ENCODING_BASE64) {
        const Owned<GMimeStream> encoded(g_mime_stream_mem_new());
        g_mime_stream_reset(source);
        g_mime_stream_write_to_stream(source, encoded.get());
        g_mime_stream_reset(source);
        if (QByteArray text = bytesIn(encoded.get()); !looksLikeBase64(text))
            return text;
    }
    const Owned<GMimeStream> decoded(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, decoded.get());
    return bytesIn(decoded.get());
}

std::optional<QString> converted(const QByteArray& bytes, const char* charset)
{
    gsize written = 0;
    GError* failure = nullptr;
    char* text = g_convert(bytes.constData(), bytes.size(), "UTF-8", charset, nullptr, &written, &failure);
    if (!text) {
        g_clear_error(&failure);
        return std::nullopt;
    }
    const OwnedText owned(text);
    return QString::fromUtf8(text, qsizetype(written));
}

/// In the character set the part names. Bytes that it cannot read, or that a part naming none holds, are UTF-8 where
/// they can be, and else the western character set most such mail is written in, so that no letter is lost.
QString textOf(GMimeTextPart* part)
{
    const QByteArray bytes = bytesOf(GMIME_PART(part));
    // Text in ASCII has no bytes above 127: one that has them was written in another character set.
    const char* charset = g_mime_text_part_get_charset(part);
    if (charset && g_ascii_strcasecmp(g_mime_charset_canon_name(charset), "us-ascii") != 0) {
        if (const auto text = converted(bytes, g_mime_charset_iconv_name(charset)))
            return *text;
    }
    if (g_utf8_validate(bytes.constData(), bytes.size(), nullptr))
        return QString::fromUtf8(bytes);
    return converted(bytes, "WINDOWS-1252").value_or(QString::fromLatin1(bytes));
}

/// Leaves out what scripts and style sheets hold. One that is never closed hides the rest, as it does in a browser.
///
/// In one pass: a pattern that looks for the end of each "<script" from where it begins takes time by the square of
/// the length of a message that opens many and closes none, and such a message is easily sent.
QString withoutHiddenElements(const QString& html)
{
    static const QRegularExpression opening("<(script|style)\\b", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression closing("\\s*>");
    QString shown;
    qsizetype from = 0;
    for (QRegularExpressionMatch element = opening.match(html); element.hasMatch();
         element = opening.match(html, from)) {
        shown += QStringView(html).sliced(from, element.capturedStart() - from);
        const QString end = "</" + element.captured(1);
        qsizetype at = element.capturedEnd();
        for (;;) {
            at = html.indexOf(end, at, Qt::CaseInsensitive);
            if (at < 0)
                return shown;
            const QRegularExpressionMatch close = closing.match(
                html, at + end.size(), QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (close.hasMatch()) {
                from = close.capturedEnd();
                break;
            }
            at += end.size();
        }
    }
    return shown + html.sliced(from);
}

QString plainTextOfHTML(const QString& source)
{
    static const QRegularExpression breaks(
        "<(br|/p|/div|/li|/tr|/h[1-6])\\b[^>]*>", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags("<[^>]*>");
    static const QRegularExpression numbered("&#(x?)([0-9a-fA-F]+);");
    const QString html = withoutHiddenElements(source).replace(breaks, "\n").remove(tags);

    QString text;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : numbered.globalMatch(html)) {
        text += QStringView(html).sliced(last, match.capturedStart() - last);
        bool isNumber = false;
        const uint code = match.captured(2).toUInt(&isNumber, match.captured(1).isEmpty() ? 10 : 16);
        if (isNumber && QChar::isPrint(char32_t(code)))
            text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        last = match.capturedEnd();
    }
    text += QStringView(html).sliced(last);
    return text.replace("&nbsp;", " ")
        .replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&amp;", "&");
}

} // namespace

std::optional<MailHeaders> readHeaders(const QString& path, Error* error)
{
    const auto text = headerText(path, error);
    if (!text)
        return std::nullopt;
    const auto message = parsed(path, *text, error);
    if (!message)
        return MailHeaders();

    MailHeaders headers;
    headers.subject = QString::fromUtf8(g_mime_message_get_subject(message.get()));
    headers.sender = addresses(message.get(), "From").join(", ");
    headers.replyTo = addresses(message.get(), "Reply-To").join(", ");
    headers.toRecipients = addresses(message.get(), "To");
    headers.ccRecipients = addresses(message.get(), "Cc");
    if (GDateTime* date = g_mime_message_get_date(message.get()))
        headers.dateSent = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date), Qt::UTC);
    headers.messageID = QString::fromUtf8(g_mime_message_get_message_id(message.get()));
    headers.allHeaders = QString::fromUtf8(*text);
    headers.isJunk = isMarkedAsSpam(message.get());
    return headers;
}

std::optional<QString> readContent(const QString& path, Error* error)
{
    const auto text = Files::read(path, error);
    if (!text)
        return std::nullopt;
    // With the blank line that ends the headers, where the sender left it out.
    const Parts parts = partsOf(*text);
    auto message = parsed(path, parts.headers + "\n" + text->sliced(parts.bodyStart), error);
    if (!message)
        return QString();
    // And after the headers of each part, which the parser reads knowing the boundaries.
    QList<QByteArray> boundaries;
    if (GMimeObject* body = g_mime_message_get_mime_part(message.get()))
        addBoundaries(body, boundaries);
    if (const auto fixed = withEndOfEachPartsHeaders(text->sliced(parts.bodyStart), boundaries))
        message = parsed(path, parts.headers + "\n" + *fixed, error);
    if (!message)
        return QString();
    // Files hold the line ends of the network; scripts and actions expect those of this system.
    const auto textIn = [](GMimeTextPart* part) { return textOf(part).replace("\r\n", "\n"); };
    GMimeObject* body = g_mime_message_get_mime_part(message.get());
    if (GMimeTextPart* plain = body ? textPart(body, "plain") : nullptr)
        return textIn(plain);
    if (GMimeTextPart* html = body ? textPart(body, "html") : nullptr)
        return plainTextOfHTML(textIn(html)).trimmed();
    return QString();
}

} // namespace kestrune::MessageFile
