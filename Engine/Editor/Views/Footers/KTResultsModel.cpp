/*
 * Keeps the full results beside the ones that match the search, and shows only the latter to the
 * views. Both setters go through arrange(), which filters the full list anew, so a shorter search
 * brings items back. Rows index the filtered list in data() and in mimeData().
 */
#include "Engine/Editor/Views/Footers/KTResultsModel.h"

#include "Engine/Actions/KTResultsItem.h"
#include "Platform/System/Icons.h"
#include "Platform/System/Pasteboard.h"
#include "Platform/Widgets/ImageDrawing.h"

namespace kestrune {
namespace {

/// More than a row can show. A result may be a text of any length.
constexpr qsizetype LongestShownName = 1000;

QVariant decoration(const Image& image)
{
    return image ? QVariant(iconFor(image)) : QVariant();
}

// A picture's file is loaded only if the item represents itself by a path and that path is a
// picture. Otherwise its icon serves.
Image imageRepresentation(const KTResultsItem& item)
{
    const bool isPicture
        = item.imageRepresentationType() == KTImageRepresentationType::Path && Icons::isPicture(item.iconPath());
    return isPicture ? Image::fromFile(item.iconPath()) : item.icon();
}

} // namespace

void KTResultsModel::setResults(const KTResultsItemList& results)
{
    m_results = results;
    arrange();
}

void KTResultsModel::setSearchText(const QString& text)
{
    m_searchText = text;
    arrange();
}

void KTResultsModel::arrange()
{
    KTResultsItemList arranged = m_results;
    if (!m_searchText.isEmpty()) {
        arranged.removeIf([this](const auto& item) {
            return !item->humanReadableName().contains(m_searchText, Qt::CaseInsensitive);
        });
    }
    // The list is replaced between these calls, since indexes into the old one become invalid.
    beginResetModel();
    m_arranged = arranged;
    endResetModel();
}

QMimeData* KTResultsModel::mimeData(const QModelIndexList& indexes) const
{
    QModelIndexList sorted = indexes;
    // A selection comes in any order, and indexes sort by row.
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (const QModelIndex& index : std::as_const(sorted))
        names.append(m_arranged.at(index.row())->humanReadableName());
    // Empty names go too, as an empty string equals a null one.
    names.removeAll(QString());
    if (names.isEmpty())
        return nullptr;
    auto* contents = new QMimeData;
    Pasteboard::setString(*contents, PasteboardType::String, names.join(u'\n'));
    return contents;
}

int KTResultsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_arranged.size());
}

QVariant KTResultsModel::data(const QModelIndex& index, int role) const
{
    // An invalid or outdated row yields null here instead of failing.
    const auto item = m_arranged.value(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Cut before the line breaks are replaced, so that a huge text is not searched to its end.
        return item->humanReadableName().left(LongestShownName).replace(u'\n', u' ');
    case Qt::DecorationRole:
        return decoration(item->icon());
    case ImageTitleRole:
        return item->imageTitle().left(LongestShownName).replace(u'\n', u' ');
    case ImageRepresentationRole:
        return decoration(imageRepresentation(*item));
    default:
        return {};
    }
}

Qt::ItemFlags KTResultsModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

} // namespace kestrune
