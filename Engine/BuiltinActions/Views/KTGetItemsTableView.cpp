/*
 * Shows an action's items as a flat table and turns buttons, keys and drags into calls on that
 * action. Edits do not touch the model's own copy of the list: they go to the action, whose
 * "items" notification makes the model load the list again. attachToAction() has to come first,
 * since it sets the model on which the selection, the drop positions and the buttons depend.
 * During a drag of the table's own rows, their numbers wait in m_draggedIndexes until dropEvent()
 * moves or copies them.
 */
#include "Engine/BuiltinActions/Views/KTGetItemsTableView.h"

#include "Engine/BuiltinActions/KTGetItemsAction.h"
#include "Engine/BuiltinActions/KTGetItemsPanelController.h"
#include "Platform/System/Bundle.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/Form.h"
#include "Platform/Widgets/ImageDrawing.h"
#include "Platform/Widgets/ModifierKeys.h"
#include "Platform/Widgets/Sheets.h"

#include <QBoxLayout>
#include <QDropEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>

namespace kestrune {

REGISTER_FORM_CLASS(KTGetItemsTableView)

namespace {

/// Whether moving the rows, which are in order, into the gap would leave them where they are.
bool isOwnPlace(const QList<qsizetype>& rows, qsizetype gap)
{
    // Rows 2, 3 and 4 are one block, as 4 - 2 + 1 equals their count, so gaps 2 to 5 change
    // nothing and gap 6 does. Rows 1 and 3 span three places but are only two, so even gap 2
    // counts as a move, which brings them together.
    return rows.isEmpty()
        || (rows.last() - rows.first() + 1 == rows.size() && gap >= rows.first() && gap <= rows.last() + 1);
}

using Column = KTGetItemsAction::Column;

// Keeps a copy of the action's items, so that the row count the view sees changes only together
// with the signals that reload() emits. The columns are read once, when the model is made.
class ItemsModel : public QAbstractTableModel {
public:
    ItemsModel(const std::shared_ptr<KTGetItemsAction>& action, QObject* parent)
        : QAbstractTableModel(parent)
        , m_action(action)
        , m_columns(action->itemsColumns())
        , m_items(action->items().items())
    {
        m_observation
            = action->observe("items", [this](const Change&) { reload(); }, { .delivery = Delivery::MainThread });
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    int columnCount(const QModelIndex&) const override { return int(m_columns.size()); }

    QVariant headerData(int column, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? m_columns.value(column).title : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Column::Kind kind = m_columns.value(index.column()).kind;
        Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
        return flags.setFlag(Qt::ItemIsEditable, kind == Column::EditableText)
            .setFlag(Qt::ItemIsUserCheckable, kind == Column::CheckBox);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto action = m_action.lock();
        if (!action || !index.isValid())
            return {};
        const Value& item = m_items[index.row()];
        const bool isCheckBox = m_columns[index.column()].kind == Column::CheckBox;
        if (isCheckBox && role == Qt::CheckStateRole)
            return action->valueInColumn(item, index.column()).toBool() ? Qt::Checked : Qt::Unchecked;
        if (!isCheckBox && (role == Qt::DisplayRole || role == Qt::EditRole))
            return action->valueInColumn(item, index.column()).toString();
        const Image icon = role == Qt::DecorationRole && index.column() == 0 ? action->iconOfItem(item) : Image();
        return icon ? QVariant(iconFor(icon)) : QVariant();
    }

    bool setData(const QModelIndex& index, const QVariant& data, int role) override
    {
        const auto action = m_action.lock();
        if (!action)
            return false;
        const Value value = role == Qt::CheckStateRole ? Value(data.toInt() == Qt::Checked) : Value(data.toString());
        action->items().replace(
            index.row(), action->itemWithValueInColumn(m_items[index.row()], index.column(), value));
        action->rearrangeObjects();
        return true;
    }

private:
    // When the action is gone the list becomes empty. A move of rows keeps the count, so it takes
    // the first branch too, and the selection stays on the same row numbers, whatever items they
    // now show.
    void reload()
    {
        const auto action = m_action.lock();
        const QList<Value> items = action ? action->items().items() : QList<Value>();
        // An edit in place keeps the selection, and the editor that may still be open.
        if (items.size() == m_items.size() && !items.isEmpty()) {
            m_items = items;
            Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
            return;
        }
        beginResetModel();
        m_items = items;
        endResetModel();
    }

    const std::weak_ptr<KTGetItemsAction> m_action;
    const QList<Column> m_columns;
    QList<Value> m_items;
    Subscription m_observation;
};

class AddPanel : public QDialog, public Responder {
public:
    explicit AddPanel(std::unique_ptr<QWidget> form)
    {
        setWindowTitle(form->windowTitle());
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(form.release());
        // The form's default button was made before the dialog held it, and the dialog would otherwise take its first
        // button for the default one: Return would cancel.
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                // setDefault() does nothing when the flag stays the same, so it is cleared first;
                // setting it again registers the button with the dialog.
                button->setDefault(false);
                button->setDefault(true);
            }
        }
    }

    std::optional<Command> commandNamed(const QString& name) override
    {
        if (name != "addAction" && name != "cancelAction")
            return std::nullopt;
        return Command { [this, name](QObject*) { done(name == "addAction" ? Accepted : Rejected); } };
    }
};

bool isPlainDeleteKey(const QKeyEvent& event)
{
    // The keypad's Delete key carries KeypadModifier and still counts as plain, while Backspace
    // with Shift or Control does not.
    return (event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace)
        && !(event.modifiers() & ~Qt::KeypadModifier);
}

} // namespace

KTGetItemsTableView::KTGetItemsTableView(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(ExtendedSelection);
    setTextElideMode(Qt::ElideMiddle);
    setDragEnabled(true);
}

void KTGetItemsTableView::attachToAction(const std::shared_ptr<KTBundleAction>& owner)
{
    const auto action = std::dynamic_pointer_cast<KTGetItemsAction>(owner);
    if (!action)
        return;
    m_action = action;
    // The model comes before the next two calls: without it the header has no sections to size,
    // and there is no selection model to connect to.
    setModel(new ItemsModel(action, this));
    setUpColumns(*action);
    connectButtons();
    setAcceptDrops(!action->itemsPasteboardTypes().isEmpty());
    viewport()->setAcceptDrops(acceptDrops());
}

void KTGetItemsTableView::setUpColumns(const KTGetItemsAction& action)
{
    const QList<Column> columns = action.itemsColumns();
    setHeaderHidden(std::ranges::all_of(columns, &QString::isEmpty, &Column::title));
    for (int index = 0; index < columns.size(); ++index) {
        header()->setSectionResizeMode(
            index, columns[index].kind == Column::CheckBox ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
    }
}

void KTGetItemsTableView::connectButtons()
{
    // The form is not in a box yet.
    QWidget* form = window();
    // window() gives the topmost parent, so attaching after the form was put into a larger window
    // would bind and search that whole window.
    m_placeInChain = ResponderChain::attach(*form, *this);
    if (QWidget* removeButton = Form::findOutlet(*form, "removeButton")) {
        const auto update = [this, removeButton] { removeButton->setEnabled(selectionModel()->hasSelection()); };
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, removeButton, update);
        // A reset clears the selection without sending selectionChanged, so without this the
        // button could stay enabled with no row selected.
        connect(model(), &QAbstractItemModel::modelReset, removeButton, update);
        update();
    }
}

std::optional<Command> KTGetItemsTableView::commandNamed(const QString& name)
{
    if (name == "addItems")
        return Command { [this](QObject*) { addItems(); } };
    // The button's command is taken wherever the focus is, the Delete command only while the table
    // has it.
    if (name == "removeItems" || (name == CommandName::Delete && hasFocus()))
        return Command { [this](QObject*) { removeSelectedItems(); },
            [this](QAction&) { return !selectedRows().isEmpty(); } };
    if (name == CommandName::SelectAll && hasFocus())
        return Command { [this](QObject*) { selectAll(); } };
    return std::nullopt;
}

void KTGetItemsTableView::addItems()
{
    const auto action = m_action.lock();
    if (!action || !action->bundle() || action->itemsPanelNibName().isEmpty())
        return;
    const auto controller = ClassRegistry::create<KTGetItemsPanelController>(action->itemsPanelControllerClass());
    if (!controller)
        return;
    Error error;
    auto form = Form::load(*action->bundle(), action->itemsPanelNibName(), controller, &error);
    if (!form)
        return Alert::forError(error).begin(this);
    // The handler keeps the controller alive until the sheet ends, because the new items are read
    // from it then. The action is held weakly: if it goes while the sheet is open, nothing is
    // added.
    Sheets::begin(this, std::make_unique<AddPanel>(std::move(form)), [controller, weakAction = m_action](int code) {
        if (const auto owner = weakAction.lock(); owner && code == QDialog::Accepted)
            owner->appendItems(owner->itemsFromPanelController(*controller));
    });
}

QList<qsizetype> KTGetItemsTableView::selectedRows() const
{
    QList<qsizetype> rows;
    for (const QModelIndex& index : selectionModel() ? selectionModel()->selectedRows() : QModelIndexList())
        rows.append(index.row());
    // Qt promises no order for the selected rows, while isOwnPlace() takes first() and last() for
    // the lowest and the highest.
    std::ranges::sort(rows);
    return rows;
}

void KTGetItemsTableView::removeSelectedItems()
{
    if (const auto action = m_action.lock())
        action->removeItems(selectedRows());
}

bool KTGetItemsTableView::event(QEvent* event)
{
    // A menu item with the same key would delete the whole action.
    if (event->type() == QEvent::ShortcutOverride && isPlainDeleteKey(static_cast<QKeyEvent&>(*event))) {
        // Accepting this event makes Qt send the key as an ordinary press, which keyPressEvent()
        // then handles, instead of triggering the shortcut.
        event->accept();
        return true;
    }
    return QTreeView::event(event);
}

void KTGetItemsTableView::keyPressEvent(QKeyEvent* event)
{
    if (isPlainDeleteKey(*event))
        removeSelectedItems();
    else
        QTreeView::keyPressEvent(event);
}

void KTGetItemsTableView::startDrag(Qt::DropActions)
{
    const auto action = m_action.lock();
    const QStringList types = action ? action->itemsPasteboardTypes() : QStringList();
    m_draggedIndexes = selectedRows();
    if (types.isEmpty() || m_draggedIndexes.isEmpty())
        return;
    // The drag carries no items. The table knows its own by the source, and the rows are kept here.
    auto contents = std::make_unique<QMimeData>();
    Pasteboard::setPropertyList(*contents, "KTGetItemsRows", "Placeholder");
    // The table may be destroyed before Drag::run() returns. The rows are cleared only afterwards,
    // because a drop on the table itself reads them in between.
    const QPointer self(this);
    Drag::run(*this, std::move(contents));
    if (self)
        m_draggedIndexes.clear();
}

Qt::DropAction KTGetItemsTableView::draggingStatus(const QDropEvent& event) const
{
    const auto action = m_action.lock();
    const bool isOwn = Drag::source() == this;
    if (!action || (!isOwn && Pasteboard::availableType(*event.mimeData(), action->itemsPasteboardTypes()).isEmpty()))
        return Qt::IgnoreAction;
    // Own rows without Alt and foreign items with Alt make the two sides unequal, which means a
    // move. Own rows with Alt and foreign items without it are copied.
    return isOwn != ModifierKeys::current().testFlag(Qt::AltModifier) ? Qt::MoveAction : Qt::CopyAction;
}

int KTGetItemsTableView::gapAt(QPoint point) const
{
    // Only the height matters, so x is 0. With unscrolled rows 20 pixels high, row 2 covers 40 to
    // 59 and its centre is 49: y = 49 gives gap 2, y = 50 gives gap 3. Below the last row, or in
    // an empty table, the gap is the row count.
    const QModelIndex index = indexAt({ 0, point.y() });
    if (!index.isValid())
        return model()->rowCount();
    return index.row() + (point.y() > visualRect(index).center().y() ? 1 : 0);
}

void KTGetItemsTableView::showGap(std::optional<int> row)
{
    m_shownGap = row;
    viewport()->update();
}

void KTGetItemsTableView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void KTGetItemsTableView::dragMoveEvent(QDragMoveEvent* event)
{
    Drag::answer(*event, draggingStatus(*event));
    showGap(event->isAccepted() ? std::optional(gapAt(event->position().toPoint())) : std::nullopt);
}

void KTGetItemsTableView::dragLeaveEvent(QDragLeaveEvent*)
{
    showGap(std::nullopt);
}

void KTGetItemsTableView::dropEvent(QDropEvent* event)
{
    showGap(std::nullopt);
    // The status is worked out again, as the Alt key may have changed since the last move. It is
    // IgnoreAction when the action is gone, so after an accepted event the pointer is used without
    // a test.
    Drag::answer(*event, draggingStatus(*event));
    if (!event->isAccepted())
        return;

    const auto action = m_action.lock();
    const int row = gapAt(event->position().toPoint());
    // The selection goes by row number, and after the drop those numbers may hold other items.
    clearSelection();
    if (Drag::source() != this) {
        const Array items = action->itemsFromPasteboard(*event->mimeData(), action->itemsPasteboardTypes());
        if (items.isEmpty())
            Drag::answer(*event, Qt::IgnoreAction);
        action->insertItems(items, row);
    } else if (event->dropAction() == Qt::MoveAction) {
        // The gap is counted with the dragged rows still in the list. Copies skip this test, since
        // a copy beside its own rows does add items.
        if (isOwnPlace(m_draggedIndexes, row))
            return Drag::answer(*event, Qt::IgnoreAction);
        action->moveItems(m_draggedIndexes, row);
    } else {
        action->copyItems(m_draggedIndexes, row);
    }
}

void KTGetItemsTableView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!m_shownGap)
        return;
    // The last gap has no row below it, so each gap but the first is placed by the row above. With
    // unscrolled 20-pixel rows, gap 3 starts at y = 59, the bottom of row 2.
    const int y = *m_shownGap == 0 ? 0 : visualRect(model()->index(*m_shownGap - 1, 0)).bottom();
    QPainter(viewport()).fillRect(0, y, viewport()->width(), 2, palette().highlight());
}

} // namespace kestrune
