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

QStringList addresses(InternetAddressList* list)
{
    QStringList addresses;
    for (int index = 0; list && index < internet_address_list_length(list); ++index)
        addresses.append(
            taken(internet_address_to_string(internet_address_list_get_address(list, index), nullptr, false)));
    return addresses;
}

QString header(GMimeMessage* message, const char* name)
{
    return QString::fromUtf8(g_mime_object_get_header(GMIME_OBJECT(message), name)).trimmed();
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
    const bool isWanted = GMIME_IS_TEXT_PART(object) && !g_mime_part_is_attachment(GMIME_PART(object))
        && g_mime_content_type_is_type(g_mime_object_get_content_type(object), "text", subtype);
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
    headers.sender = addresses(g_mime_message_get_from(message.get())).join(", ");
    headers.replyTo = addresses(g_mime_message_get_reply_to(message.get())).join(", ");
    headers.toRecipients = addresses(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO));
    headers.ccRecipients = addresses(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_CC));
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
