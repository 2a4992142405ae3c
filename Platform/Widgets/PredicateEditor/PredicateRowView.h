#pragma once

#include "Platform/Objects/Value.h"

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace kestrune {

class MergedRowTemplates;
class PredicateRow;

/// One line of a `PredicateEditor`, which owns it: the controls of a row, and the buttons that add and remove rows.
/// What the user enters goes into the row at once.
class PredicateRowView : public QWidget {
    Q_OBJECT

public:
    /// The row and the templates must last until the view is retired.
    PredicateRowView(PredicateRow& row, int depth, const MergedRowTemplates& templates, const Dictionary& formatting,
        QWidget* parent);

    const PredicateRow* row() const { return m_row; }
    /// One for each control of the row.
    const QList<QWidget*>& controls() const { return m_controls; }
    void setRemovable(bool isRemovable);

    /// Gives the keyboard to the row's field, or else to its first control.
    void takeFocus();
    /// Puts the controls and buttons into the tab order.
    void chainFocusAfter(QWidget* previous);
    QWidget* lastControl() const;

    /// Lets go of the row, hides, and is deleted later.
    void retire();

Q_SIGNALS:
    void edited();
    void additionRequested(bool isCompound);
    void removalRequested();

private:
    QToolButton* addButton(const QString& name, QChar symbol, const QString& description);
    void makeControlsFrom(qsizetype firstColumn);
    QWidget* makeControl(qsizetype column);
    QWidget* makePopUp(qsizetype column);
    void choose(qsizetype column, const QString& title);
    void enter(qsizetype column, const Value& value);
    QString localized(const QString& title) const;

    PredicateRow* m_row;
    const MergedRowTemplates& m_templates;
    const Dictionary m_formatting;
    QHBoxLayout* m_layout;
    QList<QWidget*> m_controls;
    QList<QToolButton*> m_buttons;
};

} // namespace kestrune
