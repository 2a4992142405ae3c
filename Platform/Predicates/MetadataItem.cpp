/*
 * Reads the attributes of one file or folder on demand and keeps them for later requests. A
 * request for a value goes to the loader of the part that holds the attribute; the loader runs
 * once, fills the item's fields, and the value is then made from those, nil where there is
 * nothing. Parts build on each other: content and image metadata need the type, and the type needs
 * the status. Loaders return no errors; a failure to read is kept in a flag of the item, which
 * callers check after their test. A table ties the names used in queries to attributes and to the
 * cost of reading them.
 */
#include "Platform/Predicates/MetadataItem.h"

#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QFile>
#include <QHash>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kestrune {
namespace {

using Attribute = MetadataItem::Attribute;
namespace Name = MetadataAttributeName;

/// A text file is read only this far, so that a search of a folder of logs does not fill the memory.
constexpr qsizetype maximumContentSize = qsizetype(16) << 20;

/// Seconds between 1970 and 2001, the start of the dates of a query.
constexpr double referenceDate = 978'307'200;

/// The cost is that of the first attribute of its part; the others of the part then come free.
constexpr struct AttributeInfo {
    // Several names may lead to one attribute, as the display name and the file name do.
    const char* name;
    Attribute attribute;
    // 0 is taken from the path, 1 needs the status, 2 the extended attributes, 3 the type, 4 the
    // image metadata and 5 the content.
    int cost;
} attributes[] = {
    { Name::FSName, Attribute::FSName, 0 },
    { Name::DisplayName, Attribute::FSName, 0 },
    { Name::Path, Attribute::Path, 0 },
    { Name::FSExtension, Attribute::FSExtension, 0 },
    { Name::FSSize, Attribute::FSSize, 1 },
    { Name::ContentModificationDate, Attribute::ContentModificationDate, 1 },
    { Name::FSCreationDate, Attribute::FSCreationDate, 1 },
    { Name::LastUsedDate, Attribute::LastUsedDate, 1 },
    { Name::Keywords, Attribute::Keywords, 2 },
    { Name::FSLabel, Attribute::FSLabel, 2 },
    { Name::ContentType, Attribute::ContentType, 3 },
    { Name::ContentTypeTree, Attribute::ContentTypeTree, 3 },
    { Name::Kind, Attribute::Kind, 3 },
    { Name::PixelWidth, Attribute::PixelWidth, 4 },
    { Name::PixelHeight, Attribute::PixelHeight, 4 },
    { Name::FNumber, Attribute::FNumber, 4 },
    { Name::ExposureTimeSeconds, Attribute::ExposureTimeSeconds, 4 },
    { Name::FocalLength, Attribute::FocalLength, 4 },
    { Name::ISOSpeed, Attribute::ISOSpeed, 4 },
    { Name::FlashOnOff, Attribute::FlashOnOff, 4 },
    { Name::AcquisitionMake, Attribute::AcquisitionMake, 4 },
    { Name::AcquisitionModel, Attribute::AcquisitionModel, 4 },
    { Name::TextContent, Attribute::TextContent, 5 },
};

// The nanoseconds are added whatever the sign of the seconds. 978307200 s and 500000000 ns give
// 0.5; a time before 2001 gives a negative number.
double secondsSinceReferenceDate(const statx_timestamp& time)
{
    return static_cast<double>(time.tv_sec) - referenceDate + time.tv_nsec / 1e9;
}

// Only a missing number becomes nil; a zero that was read stays a zero.
template <class T> Value valueOf(const std::optional<T>& value)
{
    return value ? Value(*value) : Value();
}

Value textOrNil(const QString& text)
{
    return text.isEmpty() ? Value() : Value(text);
}

// Tells "there, but not to be read" from "not there". Errors such as ENOENT or ENODATA are plain
// answers and leave the item readable.
bool isAccessFailure(int number)
{
    return number == EACCES || number == EPERM || number == EIO;
}

} // namespace

std::optional<Attribute> MetadataItem::attributeNamed(const QString& name)
{
    // Built by the first call, once even when threads arrive together, and never freed, so it
    // stays valid while other static objects are destroyed at exit.
    static const auto* const byName = [] {
        auto* table = new QHash<QString, Attribute>;
        for (const auto& info : attributes)
            table->insert(info.name, info.attribute);
        return table;
    }();
    const auto found = byName->find(name);
    return found == byName->end() ? std::nullopt : std::optional(*found);
}

int MetadataItem::costOf(Attribute attribute)
{
    // The result of the search is used unchecked, so every attribute of the enumeration must have
    // an entry in the table.
    return std::ranges::find(attributes, attribute, &AttributeInfo::attribute)->cost;
}

// Stands for the dearest attribute that `texts` reads, the image metadata at 4. It has to follow
// if `texts` comes to read something dearer.
int MetadataItem::costOfTexts()
{
    return costOf(Attribute::AcquisitionModel);
}

MetadataItem::MetadataItem(int folder, const QString& path, const QByteArray& name, unsigned char entryType)
    : m_folder(folder)
    , m_nativeName(name)
    , m_path(path)
    , m_entryType(entryType)
{
}

// AT_FDCWD also marks the item as a path that was given: the status and the extended attributes
// are then read through a link. The unknown entry type makes `isFolder` ask the status.
MetadataItem::MetadataItem(const QString& path)
    : m_folder(AT_FDCWD)
    , m_nativeName(FileNames::bytes(path))
    , m_path(path)
    , m_entryType(DT_UNKNOWN)
{
}

const QString& MetadataItem::name()
{
    if (m_name.isNull())
        m_name = Files::lastComponent(m_path);
    return m_name;
}

const QString& MetadataItem::path()
{
    return m_path;
}

// The part is marked before its loader has done its work, so a load that fails is not tried again
// and the fields keep their defaults. With Status loaded, `m_loaded` is 1; the first need of Type
// makes it 3.
bool MetadataItem::isFirstNeed(Part part)
{
    const bool isFirst = !(m_loaded & part);
    m_loaded |= part;
    return isFirst;
}

void MetadataItem::needStatus()
{
    if (!isFirstNeed(Status))
        return;
    constexpr unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    // Inside a folder, a link is an item of its own, as a walk that stays inside the folder sees it. A path that was
    // given names what a link there leads to; a link whose target has gone is itself what is there.
    const bool isGiven = m_folder == AT_FDCWD;
    // For a given path the first call follows links, and the second finds a link that leads
    // nowhere. For an entry of a folder only the second is made.
    m_exists = (isGiven && statx(m_folder, m_nativeName.constData(), AT_STATX_SYNC_AS_STAT, mask, &m_status) == 0)
        || statx(m_folder, m_nativeName.constData(), AT_SYMLINK_NOFOLLOW, mask, &m_status) == 0;
    if (!m_exists && isAccessFailure(errno))
        m_isUnreadable = true;
    // Not every file system records a creation time. The earlier of the last change of content and
    // the last change of status stands in for it: with 100 s and 200 s, the creation date is 100
    // s.
    if (!(m_status.stx_mask & STATX_BTIME))
        m_status.stx_btime = std::min(m_status.stx_mtime, m_status.stx_ctime, [](const auto& time, const auto& other) {
            return std::pair(time.tv_sec, time.tv_nsec) < std::pair(other.tv_sec, other.tv_nsec);
        });
}

bool MetadataItem::exists()
{
    needStatus();
    return m_exists;
}

// The type from the folder's listing saves reading the status. A link listed in a folder is
// therefore no folder, even if it leads to one.
bool MetadataItem::isFolder()
{
    if (m_entryType == DT_DIR)
        return true;
    if (m_entryType != DT_UNKNOWN)
        return false;
    return exists() && S_ISDIR(m_status.stx_mode);
}

void MetadataItem::needType()
{
    if (!isFirstNeed(Type))
        return;
    // Telling the type of a device or a pipe by its content could wait for ever.
    if (exists() && !S_ISREG(m_status.stx_mode) && !S_ISDIR(m_status.stx_mode)) {
        // A link listed in a folder ends here as well, because its status is its own and not its
        // target's.
        m_type = TypeId::Item;
        m_typeTree = { m_type };
        return;
    }
    m_type = TypeIdentifiers::typeOfFile(path());
    if (m_type.isEmpty())
        m_isUnreadable = exists();
    else
        m_typeTree = TypeIdentifiers::lineage(m_type);
}

// Returns nothing when the attribute is missing or cannot be read; an attribute that is there but
// empty gives an empty text.
std::optional<QByteArray> MetadataItem::readExtendedAttribute(const char* name)
{
    QByteArray text(256, Qt::Uninitialized);
    const QByteArray file = FileNames::bytes(path());
    // Of a link inside a folder, the link's own.
    const auto getAttribute = m_folder == AT_FDCWD ? ::getxattr : ::lgetxattr;
    for (;;) {
        const ssize_t size = getAttribute(file.constData(), name, text.data(), text.size());
        if (size >= 0)
            return text.left(size);
        if (errno != ERANGE) {
            // No such attribute, or a file system that has none.
            m_isUnreadable = m_isUnreadable || isAccessFailure(errno);
            return std::nullopt;
        }
        // The value did not fit, so its size is asked for and the read repeated: 300 bytes fail
        // with the first 256, then fit in 301. It is a loop because the value may grow between the
        // two calls.
        text.resize(getAttribute(file.constData(), name, nullptr, 0) + 1);
    }
}

void MetadataItem::needExtendedAttributes()
{
    if (!isFirstNeed(ExtendedAttributes))
        return;
    if (const auto keywords = readExtendedAttribute(KeywordsAttributeName)) {
        // Blank entries are dropped and the rest trimmed: "red, ,blue " gives "red" and "blue".
        for (const QString& keyword : QString::fromUtf8(*keywords).split(u',')) {
            if (!keyword.trimmed().isEmpty())
                m_keywords.append(keyword.trimmed());
        }
    }
    // Text that is no number counts as 0, and numbers outside the range go to its nearest end: "9"
    // gives 7, "-2" gives 0.
    if (const auto label = readExtendedAttribute(LabelAttributeName))
        m_label = std::clamp(label->trimmed().toLongLong(), qint64(0), qint64(7));
}

void MetadataItem::needContent()
{
    if (!isFirstNeed(Content))
        return;
    // Must come before the test below, which uses the mode: finding the type also loads the
    // status.
    needType();
    if (!TypeIdentifiers::conformsTo(m_type, TypeId::Text) || !S_ISREG(m_status.stx_mode))
        return;
    QFile file;
    const int descriptor = FileNames::open(path(), O_RDONLY);
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // The file object owns the descriptor only once its open has succeeded, and closes it when
        // it goes out of scope. Until then it has to be closed by hand.
        if (descriptor >= 0)
            ::close(descriptor);
        m_isUnreadable = true;
        return;
    }
    // The limit counts bytes, not characters. One that is cut in two at the limit decodes to a
    // replacement character.
    m_content = QString::fromUtf8(file.read(maximumContentSize));
}

void MetadataItem::needImage()
{
    if (!isFirstNeed(Image))
        return;
    needType();
    // Without a store the image attributes are nil, and the item does not count as unreadable.
    const ImageMetadataStore* store = ImageMetadataStore::shared();
    if (store && TypeIdentifiers::conformsTo(m_type, TypeId::Image))
        m_image = store->metadataOfImage(path());
}

// The first switch answers what needs no image metadata; whatever it does not list falls through
// to the image part. An attribute in neither switch would load that part and give nil.
Value MetadataItem::value(Attribute attribute)
{
    switch (attribute) {
    case Attribute::FSName:
        return name();
    case Attribute::Path:
        return path();
    case Attribute::FSExtension:
        return Files::extension(name());
    case Attribute::FSSize:
        needStatus();
        return m_exists && !S_ISDIR(m_status.stx_mode) ? Value(qint64(m_status.stx_size)) : Value();
    case Attribute::ContentModificationDate:
    case Attribute::FSCreationDate:
    case Attribute::LastUsedDate: {
        needStatus();
        const statx_timestamp& time = attribute == Attribute::ContentModificationDate ? m_status.stx_mtime
            : attribute == Attribute::FSCreationDate                                  ? m_status.stx_btime
                                                                                      : m_status.stx_atime;
        // Without this test, the zeroed status of a missing file would pass for a date in 1970.
        return m_exists ? Value(secondsSinceReferenceDate(time)) : Value();
    }
    case Attribute::ContentType:
        needType();
        return textOrNil(m_type);
    case Attribute::ContentTypeTree:
        needType();
        return m_typeTree.isEmpty() ? Value() : Value(Array(m_typeTree));
    case Attribute::Kind: {
        needType();
        // A type without a description is shown by its identifier.
        const QString description = TypeIdentifiers::description(m_type);
        return textOrNil(description.isEmpty() ? m_type : description);
    }
    case Attribute::Keywords:
        needExtendedAttributes();
        return m_keywords.isEmpty() ? Value() : Value(Array(m_keywords));
    case Attribute::FSLabel:
        needExtendedAttributes();
        // Unlike the keywords, a missing label is not nil but 0, so a query can compare with it.
        return m_label;
    case Attribute::TextContent:
        needContent();
        return m_content;
    default:
        break;
    }

    needImage();
    if (!m_image)
        return {};
    switch (attribute) {
    case Attribute::PixelWidth:
        return valueOf(m_image->pixelWidth);
    case Attribute::PixelHeight:
        return valueOf(m_image->pixelHeight);
    case Attribute::FNumber:
        return valueOf(m_image->fNumber);
    case Attribute::ExposureTimeSeconds:
        return valueOf(m_image->exposureTimeInSeconds);
    case Attribute::FocalLength:
        return valueOf(m_image->focalLengthInMillimetres);
    case Attribute::ISOSpeed:
        return valueOf(m_image->isoSpeed);
    case Attribute::FlashOnOff:
        // Made a number, so that a query can test for 1 or 0; nil when the image does not say.
        return m_image->flashFired ? Value(qint64(*m_image->flashFired)) : Value();
    case Attribute::AcquisitionMake:
        return textOrNil(m_image->cameraMake);
    case Attribute::AcquisitionModel:
        return textOrNil(m_image->cameraModel);
    default:
        return {};
    }
}

QStringList MetadataItem::texts()
{
    QStringList texts { name() };
    for (const Attribute attribute :
        { Attribute::Kind, Attribute::Keywords, Attribute::AcquisitionMake, Attribute::AcquisitionModel }) {
        const Value value = this->value(attribute);
        // A list adds each of its entries, a text adds itself, and a value without text adds an
        // empty string, which is removed below.
        texts += value.isArray() ? value.toStringList() : QStringList(value.asString().value_or(QString()));
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace kestrune
