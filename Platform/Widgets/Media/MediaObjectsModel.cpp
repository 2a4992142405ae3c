/*
 * Lists the objects of a group and supplies their names, icons and drag data, while a pool of two
 * threads does the reading. A load cancels what came before, empties the rows and fills them when
 * the store answers. Thumbnails are requested as a view asks for icons, and an icon for the file
 * type stands in until they arrive. Results come back to the model's thread, so the rows and
 * caches are touched there alone and need no lock.
 */
#include "Platform/Widgets/Media/MediaObjectsModel.h"

#include "Platform/System/Files.h"
#include "Platform/System/Icons.h"
#include "Platform/System/Pasteboard.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

namespace kestrune {
namespace {

/// The picture centred in a square, so that the names below a row of them line up. Null when it cannot be read.
QImage readThumbnail(const QString& path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Scaling while decoding saves memory, and small pictures are not enlarged. For a side of 160,
    // 4000 by 3000 becomes 160 by 120; 10000 by 20 would become 160 by 0, so each edge is kept at
    // 1 or more.
    if (const QSize size = reader.size(); size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({ 1, 1 }));
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};

    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter(&square).drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    return square;
}

QIcon iconOfKind(const MediaObject& object)
{
    return iconFor(Icons::forFileType(Files::extension(object.path)));
}

} // namespace

MediaObjectsModel::MediaObjectsModel(const MediaStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    m_threads.setMaxThreadCount(2);
}

MediaObjectsModel::~MediaObjectsModel()
{
    // Running reads use the store and this object, so they must end before the members go.
    // Cancelling first drops the queued ones, which leaves at most two to wait for.
    cancelWork();
    m_threads.waitForDone();
}

template <class Read, class Use> void MediaObjectsModel::inBackground(Read read, Use use)
{
    // The token is taken when the work is queued, so it belongs to the load of that time. It is
    // checked on the model's thread, where cancelling happens too, so no load can slip in between
    // the check and the use.
    const auto work = [=, this, stop = m_stop.get_token()] {
        QMetaObject::invokeMethod(this, [=, result = read()] {
            if (!stop.stop_requested())
                use(result);
        });
    };
    // The latest request goes first: it is for what the user has scrolled to.
    m_threads.start(work, ++m_requestCount);
}

void MediaObjectsModel::cancelWork()
{
    // Work already queued or running keeps the old, stopped source, and later work gets a fresh
    // one.
    std::exchange(m_stop, {}).request_stop();
    m_threads.clear();
    m_requestCount = 0;
}

void MediaObjectsModel::load(const MediaGroup& group)
{
    cancelWork();
    m_type = group.mediaType;
    setObjects({}, true);
    // This must follow the cancelling, or the work would carry a token that is already stopped.
    inBackground([&store = m_store, group, stop = m_stop.get_token()] { return store.mediaObjects(group, stop); },
        [this](const QList<MediaObject>& objects) { setObjects(objects, false); });
}

void MediaObjectsModel::setObjects(const QList<MediaObject>& objects, bool isLoading)
{
    beginResetModel();
    m_objects = objects;
    m_isLoading = isLoading;
    // Thumbnails are kept by row number, which means another object once the list changes.
    m_thumbnails.clear();
    m_awaitedThumbnails.clear();
    endResetModel();
}

QIcon MediaObjectsModel::iconAt(int row) const
{
    if (const QIcon* thumbnail = m_thumbnails.object(row))
        return *thumbnail;
    // Views ask for the same icon at every repaint, so a row that is awaited is not requested
    // again. One that the cache has dropped is.
    if (m_type == MediaType::Image && !m_awaitedThumbnails.contains(row))
        const_cast<MediaObjectsModel*>(this)->requestThumbnail(row);
    return iconOfKind(objectAt(row));
}

void MediaObjectsModel::requestThumbnail(int row)
{
    m_awaitedThumbnails.insert(row);
    // Pictures are read in device pixels: 80 points at a ratio of 2 take 160.
    const int side = qRound(ThumbnailSide * qApp->devicePixelRatio());
    inBackground([path = objectAt(row).path, side] { return readThumbnail(path, side); },
        [this, row](const QImage& picture) {
            m_awaitedThumbnails.remove(row);
            // An unreadable picture gets its type's icon in the cache, so that it is not tried at
            // each repaint.
            m_thumbnails.insert(
                row, new QIcon(picture.isNull() ? iconOfKind(objectAt(row)) : QIcon(QPixmap::fromImage(picture))));
            Q_EMIT dataChanged(index(row), index(row), { Qt::DecorationRole });
        });
}

int MediaObjectsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_objects.size());
}

QVariant MediaObjectsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index becomes role -1, which no case handles, so no row is looked up for it.
    switch (index.isValid() ? role : -1) {
    case Qt::DisplayRole:
        return objectAt(index.row()).name;
    case Qt::ToolTipRole:
        // A tool tip takes what looks like markup for markup.
        return QString("<nobr>" + Files::abbreviateWithTilde(objectAt(index.row()).path).toHtmlEscaped() + "</nobr>");
    case Qt::DecorationRole:
        return iconAt(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags MediaObjectsModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index).setFlag(Qt::ItemIsDragEnabled, index.isValid());
}

QStringList MediaObjectsModel::mimeTypes() const
{
    return { Pasteboard::mimeTypeFor(PasteboardType::Filenames) };
}

QMimeData* MediaObjectsModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes)
        urls.append(QUrl::fromLocalFile(objectAt(index.row()).path));
    auto* contents = new QMimeData;
    contents->setUrls(urls);
    return contents;
}

} // namespace kestrune
