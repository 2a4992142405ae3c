/*
 * Stacks child widgets by setting their geometry itself, without a Qt layout. Adding, removing,
 * expanding or collapsing a row, a new width, or a LayoutRequest from a row leads to one shared
 * pass, which places the rows, evens out their pop-up columns and records the total height that
 * sizeHint reports. While layout is suspended, a pass is only noted, and the call that lifts the
 * last suspension runs it. Once an action is attached, each change of its "whoseItems" makes the
 * view match its rows to the action's items within one suspension.
 */
#include "Engine/BuiltinActions/Views/KTWhoseListView.h"

#include "Engine/BuiltinActions/KTFindItemsAction.h"
#include "Engine/BuiltinActions/KTWhoseViewItem.h"
#include "Engine/BuiltinActions/Views/KTWhoseItemView.h"
#include "Platform/System/Log.h"
#include "Platform/Widgets/Form.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>

namespace kestrune {

REGISTER_FORM_CLASS(KTWhoseListView)

namespace {

/// Where a collapsed row waits, out of sight.
constexpr int outOfSight = -10000;

/// What the row asks for, within its own limits.
int heightOf(const QWidget& row, int width)
{
    const int wanted = row.hasHeightForWidth() ? row.heightForWidth(width) : row.sizeHint().height();
    // std::clamp is undefined when its upper bound is below the lower, so the bound is raised
    // first: a minimum of 40 and a maximum of 30 give 40.
    return std::clamp(wanted, row.minimumHeight(), std::max(row.minimumHeight(), row.maximumHeight()));
}

} // namespace

KTWhoseListView::KTWhoseListView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // So that a row that is collapsed can hand the keyboard to the list.
    setFocusPolicy(Qt::ClickFocus);
}

KTWhoseListView::~KTWhoseListView()
{
    m_isDeallocating = true;
    // Never lifted again, so that a pass asked for from here on is only noted.
    disableSubviewLayout();
    m_rowsObservation = {};
    for (qsizetype index = m_rows.size() - 1; index >= 0; --index) {
        if (QWidget* row = m_rows[index])
            row->removeEventFilter(this);
    }
    m_rows.clear();
}

void KTWhoseListView::setHeadingHeight(double height)
{
    // This only repaints; the rows move by the new height at the next layout pass.
    if (std::exchange(m_headingHeight, height) != height)
        update();
}

void KTWhoseListView::setSubviewLeftMargin(double margin)
{
    if (std::exchange(m_subviewLeftMargin, margin) != margin)
        update();
}

void KTWhoseListView::setGutterThickness(double thickness)
{
    if (std::exchange(m_gutterThickness, thickness) != thickness)
        update();
}

qsizetype KTWhoseListView::indexOfSubview(const QWidget* row) const
{
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        if (m_rows[index] == row)
            return index;
    }
    return -1;
}

// The new row is not in the expanded set, so the pass parks it out of sight until expandSubview is
// called.
void KTWhoseListView::insertSubview(QWidget* row, qsizetype index)
{
    if (!row || index < 0 || index > m_rows.size())
        return;
    row->setParent(this);
    row->installEventFilter(this);
    m_rows.insert(index, row);
    // Needed because setParent hides the widget.
    row->show();
    _layoutSubviewsFromIndex(index);
}

void KTWhoseListView::addSubview(QWidget* row)
{
    if (row)
        row->setSizePolicy(QSizePolicy::Expanding, row->sizePolicy().verticalPolicy());
    insertSubview(row, m_rows.size());
}

// An index out of range does nothing. Afterwards the row is hidden, has no parent and is the
// caller's to delete or insert again.
void KTWhoseListView::removeSubviewAtIndex(qsizetype index)
{
    QWidget* row = m_rows.value(index);
    if (!row)
        return;
    // Must come before removeAt, because it looks the row up in the list.
    willRemoveSubview(row);
    m_rows.removeAt(index);
    row->hide();
    row->setParent(nullptr);
}

void KTWhoseListView::willRemoveSubview(QWidget* row)
{
    if (m_isDeallocating || m_ignoreSubviewAdditionAndRemoval)
        return;
    row->removeEventFilter(this);
    // The row is still in the list here, so the pass has to skip it for the gap to close.
    if (indexOfSubview(row) >= 0)
        _layoutSubviewsFromIndex(0, m_rows.size() - 1, row);
    // The set holds plain pointers: one left behind could make a later widget at the same address
    // count as expanded.
    m_expandedSubviews.remove(row);
}

void KTWhoseListView::expandSubview(QWidget* row)
{
    const qsizetype index = indexOfSubview(row);
    if (index < 0 || isSubviewExpanded(row))
        return;
    m_expandedSubviews.insert(row);
    _layoutSubviewsFromIndex(index);
}

void KTWhoseListView::collapseSubview(QWidget* row)
{
    const qsizetype index = indexOfSubview(row);
    if (index < 0 || !isSubviewExpanded(row))
        return;
    const auto holdsKeyboard = [&] {
        const QWidget* focus = window()->focusWidget();
        return focus && row->isAncestorOf(focus);
    };
    if (holdsKeyboard()) {
        setFocus(Qt::OtherFocusReason);
        // Asked again, since setFocus may not move the focus. Collapsing now would leave typing
        // going to a widget out of sight.
        if (holdsKeyboard())
            return;
    }
    m_expandedSubviews.remove(row);
    _layoutSubviewsFromIndex(index);
}

void KTWhoseListView::disableSubviewLayout()
{
    ++m_layoutSuspensionCount;
}

void KTWhoseListView::reenableSubviewLayout()
{
    // Without this check the unsigned count would wrap from 0 to its largest value, and layout
    // would stay suspended.
    if (m_layoutSuspensionCount == 0) {
        Log::message("warning: ignoring extraneous -reenableSubviewLayout");
        return;
    }
    if (--m_layoutSuspensionCount == 0)
        _layoutSubviewsIfNeeded();
}

void KTWhoseListView::_layoutSubviewsIfNeeded()
{
    if (m_pendingLayoutStart)
        _layoutSubviewsFromIndex(*m_pendingLayoutStart);
}

// With the default spacing and two expanded rows 30 high, the first starts at 20 + 2 = 22 and ends
// at 54 with its 2 points below. The second starts at 54 + 20 + 2 + 12 = 88, and the content
// height is 120. Were the second collapsed, its heading and gaps would still count, giving 90.
void KTWhoseListView::_layoutSubviewsFromIndex(qsizetype, qsizetype, const QWidget* ignoring)
{
    // Every row is placed, whatever the range: one that grows moves all below it.
    if (m_layoutSuspensionCount > 0) {
        m_pendingLayoutStart = 0;
        return;
    }

    // A LayoutRequest that arrives while rows are being placed must not start another pass inside
    // this one.
    const QScopedValueRollback placing(m_ignoreSubviewFrameChanges, true);
    const int x = int(m_subviewLeftMargin + 2.0);
    // Never negative: a width of 10 with a margin of 16 gives 0.
    const int rowWidth = std::max(0, width() - int(m_subviewLeftMargin + 4.0));
    double y = 0;
    bool isFirst = true;
    for (const QPointer<QWidget>& row : m_rows) {
        if (!row || row == ignoring)
            continue;
        y += m_headingHeight + 2.0 + (isFirst ? 0.0 : m_gutterThickness);
        isFirst = false;
        const int height = heightOf(*row, rowWidth);
        if (isSubviewExpanded(row)) {
            row->setGeometry(x, int(y), rowWidth, height);
            y += height;
        } else {
            row->setGeometry(outOfSight, int(y), rowWidth, height);
        }
        y += 2.0;
    }
    m_pendingLayoutStart.reset();
    alignColumns();
    // The parent is told only of a real change; otherwise a resize that leads here could ask for
    // yet another layout.
    if (const int height = m_rows.isEmpty() ? 0 : int(y); height != m_contentHeight) {
        m_contentHeight = height;
        updateGeometry();
    }
    update();
}

// Measures size hints, not current minimums, so a column can narrow again when its widest cell
// goes. Hints of 80 and 120 give both cells a minimum of 120.
void KTWhoseListView::alignColumns()
{
    // The values then start at one place, whatever the property and the qualifier of each row.
    for (const char* column : { "propertyPopUpButton", "qualifierPopUpButton" }) {
        QList<QWidget*> cells;
        int widest = 0;
        for (const QPointer<QWidget>& row : m_rows) {
            auto* view = qobject_cast<KTWhoseItemView*>(row.data());
            if (QWidget* cell = view ? view->outlet(column) : nullptr) {
                cells.append(cell);
                widest = std::max(widest, cell->sizeHint().width());
            }
        }
        for (QWidget* cell : cells) {
            if (cell->minimumWidth() != widest)
                cell->setMinimumWidth(widest);
        }
    }
}

// The height is that of the last completed pass, so it lags while layout is suspended. Collapsed
// rows do not count towards the width.
QSize KTWhoseListView::sizeHint() const
{
    int widest = 0;
    for (const QPointer<QWidget>& row : m_rows) {
        if (row && isSubviewExpanded(row))
            widest = std::max(widest, row->sizeHint().width());
    }
    return { widest + int(m_subviewLeftMargin + 4.0), m_contentHeight };
}

void KTWhoseListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    disableSubviewLayout();
    reenableSubviewLayout();
    layoutSubviews();
}

// Watches for a row whose contents want another size. The event is passed on, so the row still
// handles it itself.
bool KTWhoseListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        if (auto* row = qobject_cast<QWidget*>(watched); row && indexOfSubview(row) >= 0)
            subviewFrameChanged(row);
    }
    return QWidget::eventFilter(watched, event);
}

void KTWhoseListView::subviewFrameChanged(QWidget* row)
{
    if (!m_ignoreSubviewFrameChanges)
        _layoutSubviewsFromIndex(indexOfSubview(row));
}

// The rows of a find or filter action

void KTWhoseListView::attachToAction(const std::shared_ptr<KTBundleAction>& action)
{
    const auto findAction = std::dynamic_pointer_cast<KTFindItemsAction>(action);
    if (!findAction)
        return;
    m_action = findAction;
    // The action's box has margins of its own.
    setHeadingHeight(0);
    setSubviewLeftMargin(0);
    setGutterThickness(0);
    // Delivered on the main thread because the callback creates and moves widgets.
    m_rowsObservation = findAction->observe(
        "whoseItems", [this](const Change&) { showRowsOfAction(); }, { .delivery = Delivery::MainThread });
    showRowsOfAction();
}

KTWhoseItemView* KTWhoseListView::viewForItem(const KTWhoseViewItem& item) const
{
    for (const QPointer<QWidget>& row : m_rows) {
        // Compared by address: an equal but separate item has no view here.
        if (auto* view = qobject_cast<KTWhoseItemView*>(row.data()); view && view->item().get() == &item)
            return view;
    }
    return nullptr;
}

// Reuses the views of items that remain. With rows A, B, C and items C, A, the first loop drops B,
// and the second takes C out and inserts it before A.
void KTWhoseListView::showRowsOfAction()
{
    const auto action = m_action.lock();
    if (!action)
        return;
    const KTFindItemsAction::WhoseItems& items = action->whoseItems();

    disableSubviewLayout();
    // Backwards, so that a removal does not shift the rows still to be visited.
    for (qsizetype index = m_rows.size() - 1; index >= 0; --index) {
        auto* view = qobject_cast<KTWhoseItemView*>(m_rows[index].data());
        if (!view || !items.contains(view->item())) {
            QWidget* row = m_rows[index];
            removeSubviewAtIndex(index);
            // Deferred, so that a row whose own event led here outlives that event.
            if (row)
                row->deleteLater();
        }
    }
    for (qsizetype index = 0; index < items.size(); ++index) {
        KTWhoseItemView* view = viewForItem(*items[index]);
        if (view && indexOfSubview(view) == index)
            continue;
        if (view)
            removeSubviewAtIndex(indexOfSubview(view));
        else
            view = new KTWhoseItemView(items[index], action, this);
        insertSubview(view, index);
        // Needed for a moved row too, since its removal also took it out of the expanded set.
        expandSubview(view);
    }
    reenableSubviewLayout();
}

} // namespace kestrune
