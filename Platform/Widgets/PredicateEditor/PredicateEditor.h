#pragma once

#include "Platform/Predicates/Rows/MergedRowTemplates.h"

#include <QWidget>

class QVBoxLayout;

namespace kestrune {

class PredicateRow;
class PredicateRowView;

/// Edits a predicate as nested rows of controls, made from row templates. It draws no background, only a line between
/// rows, and its height follows their number. Forms may name it. Main thread only.
class PredicateEditor : public QWidget {
    Q_OBJECT

public:
    explicit PredicateEditor(QWidget* parent = nullptr);
    ~PredicateEditor() override;

    /// The present predicate is shown anew with them.
    void setRowTemplates(RowTemplates templates);
    /// A string table with the texts to show in place of the titles of the rows' items, labels and buttons.
    void setFormattingDictionary(const Dictionary& table);
    /// The least height of a row.
    void setRowHeight(int height);
    /// Whether the user may remove the last criterion, which leaves no predicate. At first they may.
    void setCanRemoveAllRows(bool canRemove);

    /// Nothing when there are no rows. What the user has not edited comes back exactly as it was set.
    std::optional<Predicate> predicate() const;
    void setPredicate(const std::optional<Predicate>& predicate);

    /// Appends a row of the first template, beneath a compound row that is made if there is none.
    void addRow();
    /// From top to bottom.
    const QList<PredicateRowView*>& rowViews() const { return m_views; }

Q_SIGNALS:
    /// After each edit and after `addRow`, but not after `setPredicate`.
    void predicateChanged();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void addRowAfter(PredicateRow& row, bool isCompound);
    void removeRow(PredicateRow& row);
    void reloadRows();
    void addViews(PredicateRow& row, int depth, bool isAlone);
    void discardViews();
    void finishEdit(const PredicateRow* rowToFocus);

    MergedRowTemplates m_templates;
    Dictionary m_formatting;
    std::unique_ptr<PredicateRow> m_root;
    QList<PredicateRowView*> m_views;
    QVBoxLayout* m_layout;
    int m_rowHeight = 0;
    bool m_canRemoveAllRows = true;
};

} // namespace kestrune
