/*
 * Turns a media object into the dictionary of attributes that predicates reach through
 * `valueForKey`. The first call to `attributes` asks the store for the picture's metadata and
 * fills what is missing from the path and the file's date. Later calls, also on copies, answer
 * from the same shared dictionary.
 */
#include "Platform/Stores/MediaBrowserPhoto.h"

#include <QFileInfo>

namespace kestrune {
namespace {

using Names = MediaNames;

// The division is between integers and drops the rest: 80 gives 4 stars, 50 gives 2.
constexpr int ratingPerStar = 20;

double secondsSinceReferenceDate(const QDateTime& date)
{
    // Dividing as a double keeps the milliseconds: 978307201500 ms gives 1.5. Dates before 2001
    // come out negative.
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 - MediaBrowserPhoto::referenceDate;
}

} // namespace

MediaBrowserPhoto::MediaBrowserPhoto(const MediaStore& store, MediaObject object)
    : m_store(&store)
    , m_object(std::move(object))
{
}

Dictionary MediaBrowserPhoto::attributes() const
{
    // Threads that ask at the same time wait here until the first has filled the values, so the
    // file is read once.
    std::call_once(m_attributes->once, [this] {
        const QString& path = m_object.path;
        const auto metadata = m_store->pictureMetadata(path);
        const PictureMetadata none;
        // Without metadata the defaults stand in: empty texts, no stars and invalid dates, which
        // lead to the fallbacks below.
        const PictureMetadata& read = metadata ? *metadata : none;
        // A picture that does not tell when it was taken or changed goes by its file, as the photo library does.
        const QDateTime fileDate = QFileInfo(path).lastModified();
        const auto dateOr = [&](const QDateTime& date) { return date.isValid() ? date : fileDate; };

        m_attributes->values = Dictionary {
            { Names::NVPathKey, path },
            { Names::NVLumistoImagePathKey, path },
            { Names::NVNameKey, read.title.isEmpty() ? QFileInfo(path).completeBaseName() : read.title },
            { Names::NVLumistoCommentKey, read.comment },
            { Names::NVMediaObjectKeywordsKey, Array(read.keywords) },
            { Names::NVLumistoRatingKey, read.rating / ratingPerStar },
            { Names::NVLumistoFlaggedKey, read.isFlagged },
            { Names::NVLumistoDateAsTimerIntervalKey, secondsSinceReferenceDate(dateOr(read.taken)) },
            { Names::NVLumistoModDateAsTimerIntervalKey, secondsSinceReferenceDate(dateOr(read.modified)) },
            { Names::NVLumistoOriginalPathKey, read.originalPath.isEmpty() ? path : read.originalPath },
        };
    });
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): call_once returns only once the values are made
    return *m_attributes->values;
}

Value MediaBrowserPhoto::valueForKey(const QString& key) const
{
    return key == u"attributes" ? Value(attributes()) : Value();
}

} // namespace kestrune
