#pragma once

#include "Platform/Objects/Value.h"
#include "Platform/Stores/ImageMetadataStore.h"

#include <sys/stat.h>

namespace kestrune {

/// The names of the attributes that a metadata query can test.
namespace MetadataAttributeName {
inline constexpr char FSName[] = "kMDItemFSName";
inline constexpr char DisplayName[] = "kMDItemDisplayName";
inline constexpr char Path[] = "kMDItemPath";
/// What follows the last "." of the name, as `Files::extension` has it.
inline constexpr char FSExtension[] = "kMDItemFSExtension";
/// In bytes. A folder has none.
inline constexpr char FSSize[] = "kMDItemFSSize";
inline constexpr char ContentModificationDate[] = "kMDItemContentModificationDate";
inline constexpr char FSCreationDate[] = "kMDItemFSCreationDate";
/// When the file was last read.
inline constexpr char LastUsedDate[] = "kMDItemLastUsedDate";
inline constexpr char ContentType[] = "kMDItemContentType";
/// The type and every type that it conforms to.
inline constexpr char ContentTypeTree[] = "kMDItemContentTypeTree";
/// What a user calls the type.
inline constexpr char Kind[] = "kMDItemKind";
inline constexpr char Keywords[] = "kMDItemKeywords";
/// 0, for none, to 7.
inline constexpr char FSLabel[] = "kMDItemFSLabel";
/// The text of a text file.
inline constexpr char TextContent[] = "kMDItemTextContent";
inline constexpr char PixelWidth[] = "kMDItemPixelWidth";
inline constexpr char PixelHeight[] = "kMDItemPixelHeight";
inline constexpr char FNumber[] = "kMDItemFNumber";
inline constexpr char ExposureTimeSeconds[] = "kMDItemExposureTimeSeconds";
inline constexpr char FocalLength[] = "kMDItemFocalLength";
inline constexpr char ISOSpeed[] = "kMDItemISOSpeed";
/// 1 when the flash fired, else 0.
inline constexpr char FlashOnOff[] = "kMDItemFlashOnOff";
inline constexpr char AcquisitionMake[] = "kMDItemAcquisitionMake";
inline constexpr char AcquisitionModel[] = "kMDItemAcquisitionModel";
} // namespace MetadataAttributeName

/// The keywords of a file: the extended attribute "user.xdg.tags", whose text lists them with commas between.
inline constexpr char KeywordsAttributeName[] = "user.xdg.tags";
/// The label of a file: the extended attribute "user.kestrune.label", whose text is the label's number.
inline constexpr char LabelAttributeName[] = "user.kestrune.label";

/// One file or folder, whose attributes are read when they are first asked for and then kept: the name costs nothing,
/// the rest needs the file's status, its extended attributes, its type, its image metadata or its content. Used by one
/// thread at a time.
class MetadataItem {
public:
    enum class Attribute {
        FSName,
        Path,
        FSExtension,
        FSSize,
        ContentModificationDate,
        FSCreationDate,
        LastUsedDate,
        ContentType,
        ContentTypeTree,
        Kind,
        Keywords,
        FSLabel,
        TextContent,
        PixelWidth,
        PixelHeight,
        FNumber,
        ExposureTimeSeconds,
        FocalLength,
        ISOSpeed,
        FlashOnOff,
        AcquisitionMake,
        AcquisitionModel,
    };

    /// Nothing for a name that no attribute has.
    static std::optional<Attribute> attributeNamed(const QString& name);
    /// How much reading the attribute costs, from 0 up, so that cheap tests can be made first.
    static int costOf(Attribute attribute);
    /// Of every attribute that holds text, the content excepted.
    static int costOfTexts();

    /// An entry of a folder that is open, as reading the folder gives it: its name, and its `d_type`. The folder must
    /// stay open while the item is in use.
    /// An entry of a folder that is being walked, as `FileNames::walk` gives it. A link is taken as itself.
    MetadataItem(int folder, const QString& path, const QByteArray& name, unsigned char entryType);
    /// The file at an absolute path.
    explicit MetadataItem(const QString& path);

    const QString& path();
    const QString& name();

    /// Nil when the item has no such attribute. Dates are seconds since 1 January 2001 GMT; lists are arrays.
    Value value(Attribute attribute);
    /// The values of every attribute that holds text, the content excepted.
    QStringList texts();

    /// Follows a link. False when there is nothing to be seen.
    bool exists();
    bool isFolder();
    /// Whether something that was asked for could not be read, though the item is there.
    bool isUnreadable() const { return m_isUnreadable; }

private:
    enum Part : unsigned { Status = 1, Type = 2, ExtendedAttributes = 4, Content = 8, Image = 16 };

    void needStatus();
    void needType();
    void needExtendedAttributes();
    void needContent();
    void needImage();
    std::optional<QByteArray> readExtendedAttribute(const char* name);
    bool isFirstNeed(Part part);

    int m_folder;
    QByteArray m_nativeName;
    QString m_name;
    QString m_path;
    unsigned char m_entryType;
    unsigned m_loaded = 0;
    bool m_isUnreadable = false;

    bool m_exists = false;
    struct statx m_status { };
    QString m_type;
    QStringList m_typeTree;
    QStringList m_keywords;
    qint64 m_label = 0;
    Value m_content;
    std::optional<ImageMetadata> m_image;
};

} // namespace kestrune
