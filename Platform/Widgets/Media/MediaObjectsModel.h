#pragma once

#include "Platform/Stores/MediaStore.h"

#include <QAbstractListModel>
#include <QCache>
#include <QIcon>
#include <QSet>
#include <QThreadPool>

namespace kestrune {

/// The objects of one media group, which can be dragged as files. The list and the thumbnails are read on other
/// threads, a thumbnail only when a view asks for it. Main thread only.
class MediaObjectsModel : public QAbstractListModel {
public:
    static constexpr int ThumbnailSide = 80;

    explicit MediaObjectsModel(const MediaStore& store, QObject* parent = nullptr);
    ~MediaObjectsModel() override;

    /// The model is reset at once, to no rows, and again when the objects have been read.
    void load(const MediaGroup& group);
    bool isLoading() const { return m_isLoading; }
    const MediaObject& objectAt(int row) const { return m_objects.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::LinkAction; }

private:
    void setObjects(const QList<MediaObject>& objects, bool isLoading);
    void cancelWork();
    QIcon iconAt(int row) const;
    void requestThumbnail(int row);
    /// Reads on another thread, and hands the result over on this one unless another group is shown by then.
    template <class Read, class Use> void inBackground(Read read, Use use);

    const MediaStore& m_store;
    MediaType m_type = MediaType::Audio;
    QList<MediaObject> m_objects;
    bool m_isLoading = false;
    QCache<int, QIcon> m_thumbnails { 1000 };
    QSet<int> m_awaitedThumbnails;
    std::stop_source m_stop;
    int m_requestCount = 0;
    QThreadPool m_threads;
};

} // namespace kestrune
