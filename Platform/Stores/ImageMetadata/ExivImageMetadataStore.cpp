#include "Platform/Stores/ImageMetadataStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/FileNames.h"

#include <exiv2/exiv2.hpp>

namespace kestrune {
namespace {

/// The value of an Exif entry, when the image has one of a kind that can be a number.
std::optional<double> numberAt(const Exiv2::ExifData& exif, const char* key)
{
    const auto entry = exif.findKey(Exiv2::ExifKey(key));
    if (entry == exif.end() || entry->count() == 0)
        return std::nullopt;
    const Exiv2::Rational fraction = entry->toRational();
    if (fraction.second == 0)
        return std::nullopt;
    return static_cast<double>(fraction.first) / fraction.second;
}

QString textAt(const Exiv2::ExifData& exif, const char* key)
{
    const auto entry = exif.findKey(Exiv2::ExifKey(key));
    return entry == exif.end() ? QString() : QString::fromStdString(entry->toString()).trimmed();
}

std::optional<qint64> wholeNumber(std::optional<double> number)
{
    return number ? std::optional(static_cast<qint64>(*number)) : std::nullopt;
}

/// A size that the format does not give is taken from the camera's note of it.
std::optional<qint64> pixels(int fromFormat, const Exiv2::ExifData& exif, const char* key)
{
    return fromFormat > 0 ? std::optional<qint64>(fromFormat) : wholeNumber(numberAt(exif, key));
}

ImageMetadata metadataOf(Exiv2::Image& image)
{
    image.readMetadata();
    const Exiv2::ExifData& exif = image.exifData();
    ImageMetadata metadata {
        .pixelWidth = pixels(image.pixelWidth(), exif, "Exif.Photo.PixelXDimension"),
        .pixelHeight = pixels(image.pixelHeight(), exif, "Exif.Photo.PixelYDimension"),
        .fNumber = numberAt(exif, "Exif.Photo.FNumber"),
        .exposureTimeInSeconds = numberAt(exif, "Exif.Photo.ExposureTime"),
        .focalLengthInMillimetres = numberAt(exif, "Exif.Photo.FocalLength"),
        .isoSpeed = wholeNumber(numberAt(exif, "Exif.Photo.ISOSpeedRatings")),
        .flashFired = std::nullopt,
        .cameraMake = textAt(exif, "Exif.Image.Make"),
        .cameraModel = textAt(exif, "Exif.Image.Model"),
    };
    // The lowest bit of the flash entry says whether it fired; the others say how it was set.
    if (const auto flash = numberAt(exif, "Exif.Photo.Flash"))
        metadata.flashFired = (static_cast<qint64>(*flash) & 1) != 0;
    return metadata;
}

class ExivImageMetadataStore final : public ImageMetadataStore {
public:
    ExivImageMetadataStore()
    {
        // The library writes its warnings to standard error, which is the command's own. The parser of embedded XML
        // must be set up once, before threads use it.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    }

    std::optional<ImageMetadata> metadataOfImage(const QString& path) const override
    {
        try {
            // By the bytes of the name, which may not be UTF-8.
            const auto image = Exiv2::ImageFactory::open(FileNames::bytes(path).toStdString());
            return image.get() ? std::optional(metadataOf(*image)) : std::nullopt;
        } catch (const Exiv2::AnyError&) {
            return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

} // namespace
} // namespace kestrune

KT_EXPORT_STORE(kestrune::ImageMetadataStore, kestrune::ExivImageMetadataStore)
