#pragma once

#include "Platform/System/Image.h"

#include <QHash>

#include <functional>
#include <mutex>

namespace kestrune {

enum class KTImageSize {
    /// 16 by 16 points.
    Small = 1,
    /// 32 by 32 points.
    Large = 2,
    /// The picture's own.
    Natural = 3,
};

/// Finds the icons and images that the library shows, each once. A null Image means that there is none. Every answer
/// is a value of its own, so asking for another size changes none that was handed out. Safe on any thread.
class KTImageRegistry {
public:
    static KTImageRegistry& sharedImageRegistry();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    /// The picture in the file if it is one, else the file's icon.
    Image imageForURL(const QUrl& url, KTImageSize size);
    /// See `Icons::forFileType`.
    Image iconForFileType(const QString& fileType, KTImageSize size);
    /// One of the library's own images. It is found by its name, whichever format `type` asks for.
    Image imageFromFrameworkNamed(const QString& name, const QString& type, KTImageSize size);
    /// "GenericFolderIcon", "SmartFolderIcon" and their like.
    Image imageFromSystemNamed(const QString& name, KTImageSize size);
    /// One of the editor application's images.
    Image imageFromKestruneApplicationNamed(const QString& name, KTImageSize size);
    Image iconForApplicationWithIdentifier(const QString& identifier, KTImageSize size);
    Image iconForApplicationName(const QString& displayName, KTImageSize size);

    /// Empty for an application that is not one of the well-known ones.
    static QString _bundleIdentifierForApplicationNamed(const QString& displayName);

    static Image resizeImage();
    static Image progressImage();
    static Image warningImage();
    static Image successImage();
    static Image errorImage();

private:
    KTImageRegistry() = default;

    Image _imageForKey(const QString& key, KTImageSize size, const std::function<Image()>& generate);

    std::mutex m_mutex;
    QHash<QString, Image> m_imageCache;
};

} // namespace kestrune
