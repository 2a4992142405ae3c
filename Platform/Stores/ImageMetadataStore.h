#pragma once

#include <QString>

#include <optional>

namespace kestrune {

/// What an image file says of itself. Each is missing when the file does not say.
struct ImageMetadata {
    std::optional<qint64> pixelWidth;
    std::optional<qint64> pixelHeight;
    /// The lens opening, as the number after "f/".
    std::optional<double> fNumber;
    std::optional<double> exposureTimeInSeconds;
    std::optional<double> focalLengthInMillimetres;
    std::optional<qint64> isoSpeed;
    std::optional<bool> flashFired;
    QString cameraMake;
    QString cameraModel;
};

/// Reads the metadata of image files: their size in pixels, and the camera's settings. The libraries that know image
/// formats are loaded with the module "ImageMetadata" when first needed. Safe on any thread.
class ImageMetadataStore {
public:
    /// Null when the module cannot be loaded. The first failure is logged.
    static const ImageMetadataStore* shared();

    /// Nothing when the file cannot be read or is no image that the store knows.
    virtual std::optional<ImageMetadata> metadataOfImage(const QString& path) const = 0;

protected:
    ~ImageMetadataStore() = default;
};

} // namespace kestrune
