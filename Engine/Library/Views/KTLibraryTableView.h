#pragma once

#include "Application/KTGroup.h"

#include <QListView>

namespace kestrune {

class KTLibraryBrowser;

/// Lists actions or variables by icon and name, which it asks for only as their rows are drawn. What keys, drags and
/// drops do is the browser's to say.
class KTLibraryTableView : public QListView {
public:
    explicit KTLibraryTableView(KTLibraryBrowser& browser);

    const KTGroup::Assets& assets() const;
    /// Those that were selected stay so.
    void setAssets(const KTGroup::Assets& assets);

    KTGroup::Assets selectedAssets() const;
    /// In order.
    QList<qsizetype> selectedRows() const;
    /// Scrolls to the first. Does nothing when one of them is not there.
    void selectRows(const QList<qsizetype>& rows);

    /// As wide as the row of the widest name, beside the scroll bar, so that a larger font does not cut names short.
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Model;

    KTLibraryBrowser& m_browser;
    Model* m_model;
};

} // namespace kestrune
