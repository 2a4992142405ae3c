#pragma once

#include "Engine/Actions/Script/KTVantrelScriptAction.h"
#include "Platform/System/Image.h"

class QMimeData;

namespace kestrune {

class KTGetItemsPanelController;

/// The base of the actions that hand on a list of items which the user chose while building the workflow.
///
/// It keeps the list; a `KTGetItemsTableView` in the action's form shows and edits it. A subclass supplies the add
/// panel and the reading of dropped items, fills the list from its parameters, and stores it in `updateParameters`.
/// A hook that is not overridden turns its feature off. Main thread only.
class KTGetItemsAction : public KTVantrelScriptAction {
public:
    struct Column {
        enum Kind { Text, EditableText, CheckBox };
        QString title;
        Kind kind = Text;
    };

    /// The list itself, observable as "items". Whoever changes it in place calls `rearrangeObjects`.
    Array items() const { return m_items; }
    void setItems(const Array& items);
    /// Shows the list as it is now, stores it, and marks the parameters as changed.
    void rearrangeObjects();

    void appendItems(const Array& items) { insertItems(items, m_items.size()); }
    void insertItems(const Array& items, qsizetype row);
    /// The rows are in ascending order, and `row` counts them as the list stands before the change.
    void moveItems(const QList<qsizetype>& rows, qsizetype row);
    void copyItems(const QList<qsizetype>& rows, qsizetype row);
    void removeItems(const QList<qsizetype>& rows);

    /// The name under which the add panel's controller class is registered.
    virtual QString itemsPanelControllerClass() const { return {}; }
    virtual QString itemsPanelNibName() const { return {}; }
    virtual Array itemsFromPanelController(KTGetItemsPanelController&) { return {}; }
    /// What the table accepts. See `Pasteboard`.
    virtual QStringList itemsPasteboardTypes() const { return {}; }
    virtual Array itemsFromPasteboard(const QMimeData&, const QStringList& /*types*/) { return {}; }

    /// How the table shows the list: by default, each item's description in one untitled column.
    virtual QList<Column> itemsColumns() const { return { Column() }; }
    virtual Value valueInColumn(const Value& item, int column) const;
    virtual Image iconOfItem(const Value&) const { return {}; }
    /// What an item becomes when the user edits one of its columns.
    virtual Value itemWithValueInColumn(const Value& item, int /*column*/, const Value&) const { return item; }

    Value valueForKey(const QString& key) const override;

protected:
    /// Takes the list from stored parameters, which is no change by the user.
    void loadItems(const Array& items);

private:
    Array itemsAt(const QList<qsizetype>& rows) const;
    Array itemsNotAt(const QList<qsizetype>& rows) const;

    Array m_items;
};

} // namespace kestrune
