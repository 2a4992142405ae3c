#pragma once

#include "Platform/Stores/MediaStore.h"

#include <QWidget>

class QLabel;
class QListView;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrune {

class MediaObjectsModel;

/// The user default that keeps the media type that was shown last.
inline constexpr char MediaBrowserMediaTypeKey[] = "NVMediaBrowserMediaType";

/// The groups of one type of media above the objects of the selected group, which the user drags out as files. What it
/// lists is read anew each time it is shown. Main thread only.
class MediaBrowserView : public QWidget {
public:
    struct Delegate {
        /// A group that is not displayed hides those below it.
        std::function<bool(const MediaGroup&)> shouldDisplayMediaGroup;
        /// The line below the objects; there is no count while they are being read.
        std::function<QString(std::optional<int> count)> statusText;
    };

    MediaBrowserView(const MediaStore& store, Delegate delegate, QWidget* parent = nullptr);

    MediaType mediaType() const { return m_type; }
    void setMediaType(MediaType type);
    /// In the order in which they are listed.
    QList<MediaObject> selectedMediaObjects() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void layOutObjectsForType();
    void addGroupItem(const MediaGroup& group, QTreeWidgetItem& parent);
    void addChildItems(QTreeWidgetItem* item);
    void showObjectsOf(QTreeWidgetItem* item);
    void updateStatus();

    const MediaStore& m_store;
    Delegate m_delegate;
    MediaType m_type;
    QTreeWidget* m_groups;
    QListView* m_objects;
    MediaObjectsModel* m_model;
    QLabel* m_status;
};

} // namespace kestrune
