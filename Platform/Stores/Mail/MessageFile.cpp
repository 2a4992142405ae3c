#include "Platform/Stores/Mail/MessageFile.h"

#include "Platform/System/Files.h"

#include <QFile>
#include <QRegularExpression>

#include <gmime/gmime.h>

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
        if (line.isEmpty() || line == "\n" || line == "\r\n")
            break;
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
    const auto message = parsed(path, *text, error);
    if (!message)
        return QString();
    // Files hold the line ends of the network; scripts and actions expect those of this system.
    const auto textOf
        = [](GMimeTextPart* part) { return taken(g_mime_text_part_get_text(part)).replace("\r\n", "\n"); };
    GMimeObject* body = g_mime_message_get_mime_part(message.get());
    if (GMimeTextPart* plain = body ? textPart(body, "plain") : nullptr)
        return textOf(plain);
    if (GMimeTextPart* html = body ? textPart(body, "html") : nullptr)
        return plainTextOfHTML(textOf(html)).trimmed();
    return QString();
}

} // namespace kestrune::MessageFile
