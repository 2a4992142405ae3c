/*
 * Shows a tree of media groups above a list of the current group's objects, and fills both lazily.
 * Each showing or change of type rebuilds the tree from its root: expanding an item asks the store
 * for the next level, and making an item current has the model load that group. The model then
 * works in the background, and its resets drive the line of text at the bottom. The list switches
 * between a grid of thumbnails and plain rows by media type, and a delegate fits the names into
 * the grid's cells.
 */
#include "Platform/Widgets/Media/MediaBrowserView.h"

#include "Platform/System/Icons.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/ImageDrawing.h"
#include "Platform/Widgets/Media/MediaObjectsModel.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrune {
namespace {

// Keeps the group with its row. The slots that expand and show a row cast to this type without a
// check, so the tree must hold no other kind of item.
struct GroupItem : QTreeWidgetItem {
    explicit GroupItem(MediaGroup shown) : group(std::move(shown))
    {
        setText(0, group.name);
        setIcon(0, iconFor(Image::fromTheme({ Icons::GenericFolder })));
    }

    MediaGroup group;
};

/// Gives a name below a thumbnail two lines. The first breaks between words where it can, and the second is shortened
/// in the middle, so that what tells similar names apart, often their end, stays in view.
class ThumbnailNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// All of a cell but a gap between the highlights of neighbours, rather than the size of the first name.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the thumbnail grid has a valid grid size; plain rows keep the usual size. A cell
        // 100 wide gives an item 94 wide.
        const auto* list = qobject_cast<const QListView*>(option.widget);
        if (!list || list->viewMode() != QListView::IconMode || !list->gridSize().isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        return list->gridSize() - QSize(6, 6);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Icons stand above the text only in the thumbnail grid, and without a valid rectangle
        // there is no width to break lines at.
        if (option->decorationPosition != QStyleOptionViewItem::Top || !option->rect.isValid())
            return;
        const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
        // Item views inset text by this margin on both sides. The lines have to be measured for
        // what remains, or they would be wrapped or cut once more when drawn.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
        option->text = inTwoLines(option->text, option->font, option->rect.width() - 2 * margin);
    }

private:
    static QString inTwoLines(const QString& text, const QFont& font, int width)
    {
        QTextLayout layout(text, font);
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(width);
        layout.endLayout();
        // The layout is used only to learn how many characters the first line takes. If nothing
        // but spaces is left after them, the name fits and is returned as it is.
        const QString rest = text.mid(first.textLength()).trimmed();
        if (rest.isEmpty())
            return text;
        // The line separator forces the break at the place measured here, so the delegate does not
        // have to find it again.
        return text.left(first.textLength()).trimmed() + QChar::LineSeparator
            + QFontMetrics(font).elidedText(rest, Qt::ElideMiddle, width);
    }
};

/// A colour scheme may name a dark background for lists but no alternate one, and Qt then shades every other row in
/// its own light default, under light text. Such rows are shaded a little towards the text instead.
void fitAlternateRowsToTheScheme(QWidget& list)
{
    QPalette palette = list.palette();
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const QColor base = palette.color(group, QPalette::Base);
        const QColor text = palette.color(group, QPalette::Text);
        // Colours on the same side of the middle already suit each other. With a base of 0.1, an
        // alternate of 0.96 and text of 0.9, the sides differ, and the alternate becomes 0.1 + 0.8
        // * 0.06 = 0.148.
        if ((base.lightnessF() < 0.5F) == (palette.color(group, QPalette::AlternateBase).lightnessF() < 0.5F))
            continue;
        const auto towardsText = [](float part, float ink) { return part + (ink - part) * 0.06F; };
        palette.setColor(group, QPalette::AlternateBase,
            QColor::fromRgbF(towardsText(base.redF(), text.redF()), towardsText(base.greenF(), text.greenF()),
                towardsText(base.blueF(), text.blueF())));
    }
    list.setPalette(palette);
}

MediaType storedMediaType()
{
    const qint64 stored = UserDefaults::standard().value(MediaBrowserMediaTypeKey).toInteger();
    // The number is checked before the cast, since the defaults may hold anything: -1, or one
    // beyond the last type, gives Audio.
    return stored >= 0 && stored <= qint64(MediaType::Movie) ? MediaType(stored) : MediaType::Audio;
}

} // namespace

// Reads no groups yet; that waits for the first showing. The model is a child of the list view, so
// the view has to be initialised before it. The other widgets get their parents from the splitter
// and the layout.
MediaBrowserView::MediaBrowserView(const MediaStore& store, Delegate delegate, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_delegate(std::move(delegate))
    , m_type(storedMediaType())
    , m_groups(new QTreeWidget)
    , m_objects(new QListView)
    , m_model(new MediaObjectsModel(store, m_objects))
    , m_status(new QLabel)
{
    m_groups->setHeaderHidden(true);
    m_groups->setUniformRowHeights(true);
    m_objects->setModel(m_model);
    m_objects->setItemDelegate(new ThumbnailNameDelegate(m_objects));
    m_objects->setUniformItemSizes(true);
    m_objects->setResizeMode(QListView::Adjust);
    m_objects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_objects->setTextElideMode(Qt::ElideMiddle);
    m_objects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitAlternateRowsToTheScheme(*m_objects);
    m_status->setAlignment(Qt::AlignCenter);

    auto* panes = new QSplitter(Qt::Vertical);
    panes->addWidget(m_groups);
    panes->addWidget(m_objects);
    panes->setChildrenCollapsible(false);
    panes->setStretchFactor(1, 1);
    panes->setSizes({ 150, 300 });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(panes, 1);
    layout->addWidget(m_status);

    connect(m_groups, &QTreeWidget::itemExpanded, this, &MediaBrowserView::addChildItems);
    connect(m_groups, &QTreeWidget::currentItemChanged, this, &MediaBrowserView::showObjectsOf);
    // Each load resets the model twice, so the text goes from "no count" to the number of objects
    // read.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MediaBrowserView::updateStatus);
}

void MediaBrowserView::setMediaType(MediaType type)
{
    // The member already has the new type when the old one is compared, so a repeated call neither
    // writes the default nor reads again. A hidden view only notes the type, as its next showing
    // reloads.
    if (std::exchange(m_type, type) == type)
        return;
    UserDefaults::standard().set(MediaBrowserMediaTypeKey, qint64(type));
    if (isVisible())
        reload();
}

QList<MediaObject> MediaBrowserView::selectedMediaObjects() const
{
    QModelIndexList indexes = m_objects->selectionModel()->selectedIndexes();
    // The selection model gives the indexes in no order to rely on, while callers are promised
    // that of the list.
    std::ranges::sort(indexes, {}, &QModelIndex::row);
    QList<MediaObject> objects;
    for (const QModelIndex& index : std::as_const(indexes))
        objects.append(m_model->objectAt(index.row()));
    return objects;
}

void MediaBrowserView::showEvent(QShowEvent* event)
{
    // Coming back from another desktop keeps the user's place.
    if (!event->spontaneous())
        reload();
}

// The list is laid out before a group is loaded, so rows appear in the right mode from the start.
// Expanding the root emits the signal that adds its children, and making it current loads its
// objects. There is no root item when the delegate declines the root group.
void MediaBrowserView::reload()
{
    m_groups->clear();
    layOutObjectsForType();
    addGroupItem(m_store.rootMediaGroup(m_type), *m_groups->invisibleRootItem());
    if (QTreeWidgetItem* root = m_groups->topLevelItem(0)) {
        root->setExpanded(true);
        m_groups->setCurrentItem(root);
    }
}

void MediaBrowserView::layOutObjectsForType()
{
    const bool showsThumbnails = m_type == MediaType::Image;
    const int side = showsThumbnails ? MediaObjectsModel::ThumbnailSide : 16;
    m_objects->setViewMode(showsThumbnails ? QListView::IconMode : QListView::ListMode);
    m_objects->setIconSize({ side, side });
    m_objects->setWordWrap(showsThumbnails);
    // A larger font widens the cells too, or its names would be cut to a few letters.
    const QSize cell(
        std::max(side + 20, 14 * fontMetrics().averageCharWidth()), side + 2 * fontMetrics().lineSpacing() + 16);
    // The grid has room for the picture and two lines of text. With a side of 80 and characters 6
    // wide, a cell is max(100, 84) = 100 wide; at 9 it is 126. The empty size turns the grid off,
    // which the delegate checks for too.
    m_objects->setGridSize(showsThumbnails ? cell : QSize());
    m_objects->setAlternatingRowColors(!showsThumbnails);
    // The view mode and the movement both reset whether items can be dragged.
    m_objects->setMovement(QListView::Static);
    m_objects->setDragDropMode(QAbstractItemView::DragOnly);
}

void MediaBrowserView::addGroupItem(const MediaGroup& group, QTreeWidgetItem& parent)
{
    if (!m_delegate.shouldDisplayMediaGroup(group))
        return;
    auto* item = new GroupItem(group);
    // The arrow has to show before there are child items, because expanding is what creates them.
    if (!m_store.childGroups(group).isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    parent.addChild(item);
}

void MediaBrowserView::addChildItems(QTreeWidgetItem* item)
{
    // An item that is collapsed and expanded again keeps its children; adding them again would
    // list each twice.
    if (item->childCount() > 0)
        return;
    for (const MediaGroup& child : m_store.childGroups(static_cast<GroupItem*>(item)->group))
        addGroupItem(child, *item);
    // The delegate may have declined all the children, and then the arrow goes away.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void MediaBrowserView::showObjectsOf(QTreeWidgetItem* item)
{
    // There is no current item when the tree is cleared.
    if (item)
        m_model->load(static_cast<GroupItem*>(item)->group);
}

void MediaBrowserView::updateStatus()
{
    m_status->setText(m_delegate.statusText(m_model->isLoading() ? std::nullopt : std::optional(m_model->rowCount())));
}

} // namespace kestrune
