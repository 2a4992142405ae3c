#pragma once

#include "Engine/Actions/KTAction.h"

#include <QAbstractListModel>

namespace kestrune {

/// The results that match a search, for the icons and the list of a results pane. An item is asked for its name and
/// picture only when it is drawn, searched or copied.
class KTResultsModel : public QAbstractListModel {
public:
    /// For the icon presentation: the name without folders, and a picture's own content in place of its icon.
    enum Role { ImageTitleRole = Qt::UserRole, ImageRepresentationRole };

    using QAbstractListModel::QAbstractListModel;

    /// Whether or not they match.
    const KTResultsItemList& results() const { return m_results; }
    void setResults(const KTResultsItemList& results);
    void setSearchText(const QString& text);

    /// The names, one to a line and in the order shown. Null when none of the items has a name.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    QStringList mimeTypes() const override { return { "text/plain" }; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void arrange();

    KTResultsItemList m_results;
    KTResultsItemList m_arranged;
    QString m_searchText;
};

} // namespace kestrune
