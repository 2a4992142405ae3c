#include "Platform/Stores/Media/PictureMetadataReading.h"

#include "Platform/System/Clock.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace kestrune {

namespace {

QString toQString(const std::string& text)
{
    return QString::fromStdString(text).trimmed();
}

/// The library writes its warnings to standard error, and parses XMP safely on several threads only once set up.
void prepareLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

/// The text of a language alternative is that of the default language, or else the first.
QString textOf(const Exiv2::Value& value)
{
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&value)) {
        const auto chosen = alternatives->value_.find("x-default");
        if (chosen != alternatives->value_.end())
            return toQString(chosen->second);
        return alternatives->value_.empty() ? QString() : toQString(alternatives->value_.begin()->second);
    }
    if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&value))
        return toQString(comment->comment());
    return toQString(value.toString());
}

template <class Data, class Key> QString firstText(const Data& data, const char* key)
{
    const auto found = data.findKey(Key(key));
    return found == data.end() ? QString() : textOf(found->value());
}

/// The first of these that is set.
QString firstOf(const Exiv2::Image& image, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const std::string name(key);
        QString text;
        if (name.starts_with("Xmp."))
            text = firstText<Exiv2::XmpData, Exiv2::XmpKey>(image.xmpData(), key);
        else if (name.starts_with("Exif."))
            text = firstText<Exiv2::ExifData, Exiv2::ExifKey>(image.exifData(), key);
        else
            text = firstText<Exiv2::IptcData, Exiv2::IptcKey>(image.iptcData(), key);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QStringList keywordsOf(const Exiv2::Image& image)
{
    QStringList keywords;
    const auto subjects = image.xmpData().findKey(Exiv2::XmpKey("Xmp.dc.subject"));
    if (subjects != image.xmpData().end()) {
        for (long index = 0; index < subjects->count(); ++index)
            keywords.append(toQString(subjects->toString(index)));
    }
    for (const Exiv2::Iptcdatum& datum : image.iptcData()) {
        if (datum.key() == "Iptc.Application2.Keywords")
            keywords.append(toQString(datum.toString()));
    }
    keywords.removeAll(QString());
    keywords.removeDuplicates();
    return keywords;
}

/// Stars from 0 to 5 in XMP or Exif, where -1 means rejected, or else a percentage in Exif.
int ratingOf(const Exiv2::Image& image)
{
    bool isNumber = false;
    if (const int stars = firstOf(image, { "Xmp.xmp.Rating", "Exif.Image.Rating" }).toInt(&isNumber); isNumber)
        return std::clamp(stars, 0, 5) * 20;
    const int percent = firstOf(image, { "Exif.Image.RatingPercent" }).toInt(&isNumber);
    return isNumber ? std::clamp(percent, 0, 100) : 0;
}

/// Exif dates are "2014:05:14 09:30:00" on the camera's clock; XMP dates are ISO 8601, perhaps with a zone.
QDateTime dateOf(const QString& text)
{
    const QTimeZone zone = Clock::current()->timeZone();
    const QDateTime exif = QDateTime::fromString(text, "yyyy:MM:dd HH:mm:ss");
    if (exif.isValid())
        return QDateTime(exif.date(), exif.time(), zone);
    QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid() && iso.timeSpec() == Qt::LocalTime)
        return QDateTime(iso.date(), iso.time(), zone);
    return iso;
}

/// The picture's own path is recorded relative to its folder, or as it was where it was edited.
QString originalOf(const Exiv2::Image& image, const QString& path)
{
    const QString original = firstOf(image, { "Xmp.xmpMM.DerivedFrom/stRef:filePath" });
    if (original.isEmpty())
        return {};
    const QString absolute = QDir::cleanPath(QFileInfo(path).dir().absoluteFilePath(original));
    return absolute == QDir::cleanPath(path) ? QString() : absolute;
}

} // namespace

std::shared_ptr<const PictureMetadata> readPictureMetadata(const QString& path)
{
    prepareLibrary();
    try {
        // By the bytes of the name, which may not be UTF-8.
        const auto image = Exiv2::ImageFactory::open(FileNames::bytes(path).toStdString());
        image->readMetadata();

        auto metadata = std::make_shared<PictureMetadata>();
        metadata->title = firstOf(*image, { "Xmp.dc.title", "Iptc.Application2.ObjectName" });
        metadata->comment = firstOf(*image,
            { "Xmp.dc.description", "Exif.Image.ImageDescription", "Exif.Photo.UserComment",
                "Iptc.Application2.Caption" });
        metadata->keywords = keywordsOf(*image);
        metadata->rating = ratingOf(*image);
        metadata->isFlagged = firstOf(*image, { "Xmp.xmpDM.good" }).compare("True", Qt::CaseInsensitive) == 0;
        metadata->taken = dateOf(firstOf(
            *image, { "Exif.Photo.DateTimeOriginal", "Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated" }));
        metadata->modified = dateOf(firstOf(*image, { "Exif.Image.DateTime", "Xmp.xmp.ModifyDate" }));
        metadata->width = image->pixelWidth();
        metadata->height = image->pixelHeight();
        metadata->originalPath = originalOf(*image, path);
        return metadata;
    } catch (const std::exception& failure) {
        Log::message("Reading no metadata of the damaged file %@: %@", path, QString::fromLocal8Bit(failure.what()));
        return nullptr;
    }
}

} // namespace kestrune
