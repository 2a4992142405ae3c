/*
 * Edits the chosen list by building a new array and passing it to `setItems`, which replaces the
 * list, stores it and marks the parameters as changed. `loadItems` does the replacement alone.
 */
#include "Engine/BuiltinActions/KTGetItemsAction.h"

namespace kestrune {

KT_REGISTER_ACTION(KTGetItemsAction, KTVantrelScriptAction)

Value KTGetItemsAction::valueForKey(const QString& key) const
{
    return key == "items" ? Value(m_items) : KTVantrelScriptAction::valueForKey(key);
}

void KTGetItemsAction::loadItems(const Array& items)
{
    const auto change = changing("items");
    m_items = items;
}

void KTGetItemsAction::setItems(const Array& items)
{
    loadItems(items);
    updateParameters();
    parametersChanged();
}

void KTGetItemsAction::rearrangeObjects()
{
    setItems(m_items);
}

void KTGetItemsAction::insertItems(const Array& items, qsizetype row)
{
    if (items.isEmpty())
        return;
    const QList<Value> old = m_items.items();
    // A row outside the list becomes its start or end, which keeps `first` and `sliced` in range.
    row = std::clamp<qsizetype>(row, 0, old.size());
    setItems(Array(old.first(row) + items.items() + old.sliced(row)));
}

Array KTGetItemsAction::itemsAt(const QList<qsizetype>& rows) const
{
    Array found;
    for (const qsizetype row : rows)
        found.append(m_items[row]);
    return found;
}

Array KTGetItemsAction::itemsNotAt(const QList<qsizetype>& rows) const
{
    Array rest;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        // The binary search relies on ascending rows.
        if (!std::ranges::binary_search(rows, row))
            rest.append(m_items[row]);
    }
    return rest;
}

void KTGetItemsAction::moveItems(const QList<qsizetype>& rows, qsizetype row)
{
    const Array moved = itemsAt(rows);
    if (moved.isEmpty())
        return;
    // Stores nothing yet; `insertItems` does that once for the whole move.
    loadItems(itemsNotAt(rows));
    // Each moved row above the target shifts it up by one: moving rows 1 and 3 of A B C D E to row
    // 4 inserts at 2, giving A C B D E.
    insertItems(moved, row - (std::ranges::lower_bound(rows, row) - rows.begin()));
}

void KTGetItemsAction::copyItems(const QList<qsizetype>& rows, qsizetype row)
{
    insertItems(itemsAt(rows).deepCopy(), row);
}

void KTGetItemsAction::removeItems(const QList<qsizetype>& rows)
{
    if (!rows.isEmpty())
        setItems(itemsNotAt(rows));
}

Value KTGetItemsAction::valueInColumn(const Value& item, int) const
{
    return item.description();
}

} // namespace kestrune
