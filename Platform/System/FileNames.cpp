#include "Platform/System/FileNames.h"

#include "Platform/System/FileDescriptor.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <ranges>
#include <set>

namespace kestrune::FileNames {
namespace {

constexpr char16_t firstEscape = 0xDC80;
constexpr char16_t lastEscape = 0xDCFF;

/// The length of the valid UTF-8 sequence that begins there, or 0.
qsizetype sequenceLength(const unsigned char* bytes, qsizetype left)
{
    const unsigned char lead = bytes[0];
    qsizetype length = 0;
    char32_t least = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, least = 0x10000;
    else
        return 0;
    if (left < length)
        return 0;
    char32_t code = lead & (0x7F >> length);
    for (qsizetype index = 1; index < length; ++index) {
        if ((bytes[index] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[index] & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not UTF-8.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

bool isEscape(char16_t unit)
{
    return unit >= firstEscape && unit <= lastEscape;
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

/// A folder's device and inode, the same by whatever path it is reached.
using Identity = std::pair<dev_t, ino_t>;

} // namespace

QString text(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    QString result;
    result.reserve(size);
    qsizetype start = 0;
    qsizetype index = 0;
    // Runs of valid text go to Qt's decoder at once; only the stray bytes are taken one by one.
    while (index < size) {
        const qsizetype length = sequenceLength(data + index, size - index);
        if (length > 0) {
            index += length;
            continue;
        }
        result += QString::fromUtf8(bytes.sliced(start, index - start));
        result += QChar(char16_t(firstEscape + (data[index] - 0x80)));
        start = ++index;
    }
    if (start == 0)
        return QString::fromUtf8(bytes);
    result += QString::fromUtf8(bytes.sliced(start));
    return result;
}

QByteArray bytes(QStringView text)
{
    if (std::ranges::none_of(text, [](QChar character) { return isEscape(character.unicode()); }))
        return text.toUtf8();
    QByteArray result;
    result.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        // A low surrogate that ends a pair is half of a character, not an escape.
        const bool endsPair = index > 0 && text[index - 1].isHighSurrogate();
        if (!isEscape(unit) || endsPair)
            continue;
        result += text.sliced(start, index - start).toUtf8();
        result += char(unit - firstEscape + 0x80);
        start = index + 1;
    }
    result += text.sliced(start).toUtf8();
    return result;
}

QUrl urlForPath(const QString& path)
{
    const QByteArray encoded = bytes(absolutePath(path)).toPercentEncoding("/!$&'()*+,;=:@~");
    return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
}

QString pathOfUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The encoded form keeps each byte that is not UTF-8 as it was given.
    return text(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString absolutePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    // QDir's cleaning works on the string alone, so the escapes pass through it.
    return QDir::cleanPath(path.startsWith(u'/') ? path : joined(text(QDir::currentPath().toUtf8()), path));
}

std::optional<struct stat> status(const QString& path, bool followLinks)
{
    struct stat found { };
    const QByteArray name = bytes(path);
    const int result = followLinks ? ::stat(name.constData(), &found) : ::lstat(name.constData(), &found);
    return result == 0 ? std::optional(found) : std::nullopt;
}

int open(const QString& path, int flags)
{
    return ::open(bytes(path).constData(), flags | O_CLOEXEC);
}

void walk(const QStringList& folders, const std::function<bool(const Entry&)>& visit, const std::stop_token& stop)
{
    struct Pending {
        FileDescriptor descriptor;
        QString path;
        bool isGiven = false;
    };
    // A folder that was given is walked under the path it was given by, and not again where another holds it.
    std::set<Identity> given;
    std::vector<Pending> pending;
    for (const QString& folder : folders | std::views::reverse) {
        FileDescriptor descriptor(open(folder, O_RDONLY | O_DIRECTORY));
        struct stat found { };
        if (descriptor && fstat(descriptor.number(), &found) == 0)
            given.emplace(found.st_dev, found.st_ino);
        pending.push_back({ std::move(descriptor), folder, true });
    }
    std::set<Identity> entered;
    while (!pending.empty() && !stop.stop_requested()) {
        Pending current = std::move(pending.back());
        pending.pop_back();
        struct stat found { };
        if (!current.descriptor || fstat(current.descriptor.number(), &found) != 0
            || (!current.isGiven && given.contains({ found.st_dev, found.st_ino }))
            || !entered.emplace(found.st_dev, found.st_ino).second)
            continue;
        const int copy = fcntl(current.descriptor.number(), F_DUPFD_CLOEXEC, 0);
        DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
        if (!listing) {
            if (copy >= 0)
                close(copy);
            continue;
        }
        std::vector<Pending> subfolders;
        int count = 0;
        while (const dirent* entry = readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            if (++count % 1024 == 0 && stop.stop_requested())
                break;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat itself { };
                if (fstatat(current.descriptor.number(), entry->d_name, &itself, AT_SYMLINK_NOFOLLOW) == 0)
                    type = IFTODT(itself.st_mode);
            }
            const Entry found { current.descriptor.number(), joined(current.path, text(name)), name, type };
            if (visit(found) && type == DT_DIR) {
                // Not by a link, even one put there since the entry was read.
                FileDescriptor subfolder(openat(
                    current.descriptor.number(), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (subfolder)
                    subfolders.push_back({ std::move(subfolder), found.path });
            }
        }
        closedir(listing);
        std::ranges::move(subfolders | std::views::reverse, std::back_inserter(pending));
    }
}

} // namespace kestrune::FileNames
