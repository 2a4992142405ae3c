/*
 * Builds the controls of one predicate row from its content and writes what the user enters back
 * into the row. A choice in a pop-up gives the row new content, so the controls to the right of it
 * are made anew; a value entered in a field is written in place and replaces no widget. Both end
 * with the `edited` signal, while the buttons just ask the owner to add or remove rows. A retired
 * view has no row, and edits that still reach it do nothing.
 */
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"

#include "Platform/Predicates/Rows/PredicateRow.h"
#include "Platform/Widgets/PredicateEditor/RowFields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

namespace kestrune {
namespace {

constexpr int indentation = 20;
constexpr int spacing = 6;

/// A criterion changes only when the user chooses another: the wheel scrolls the view that holds the rows.
class RowPopUp : public QComboBox {
public:
    using QComboBox::QComboBox;

    /// In a narrow editor it gives up letters of its choice, down to a few.
    QSize minimumSizeHint() const override
    {
        // Room for five average letters takes the place of the widest title. With a hint of 200, a
        // widest title of 150 and letters of 8, the minimum is 200 - 150 + 40 = 90. The `min`
        // keeps short titles from asking for more than the full width.
        const QSize full = sizeHint();
        int widest = 0;
        for (int index = 0; index < count(); ++index)
            widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(index)));
        return { std::min(full.width(), full.width() - widest + 5 * fontMetrics().averageCharWidth()), full.height() };
    }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

void discard(QWidget& widget)
{
    // This works because the connections of controls and views name the parent as their receiver.
    // They are cut before the widget hides, so that a value reported while it loses the focus goes
    // nowhere. Deletion waits for the event loop, since the widget may be the sender of the signal
    // being served.
    widget.disconnect(widget.parentWidget());
    widget.hide();
    widget.deleteLater();
}

} // namespace

PredicateRowView::PredicateRowView(
    PredicateRow& row, int depth, const MergedRowTemplates& templates, const Dictionary& formatting, QWidget* parent)
    : QWidget(parent)
    , m_row(&row)
    , m_templates(templates)
    , m_formatting(formatting)
    , m_layout(new QHBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // At depth 2 the controls start at 6 + 2 * 20 = 46 pixels.
    m_layout->setContentsMargins(spacing + depth * indentation, 4, spacing, 3);
    m_layout->setSpacing(spacing);
    // The stretch divides the row: buttons are appended after it, and controls are inserted before
    // it at the index of their column.
    m_layout->addStretch();
    // The remove button must be made first, because `setRemovable` takes the first in the list.
    connect(addButton("remove", u'−', "Remove this rule"), &QToolButton::clicked, this,
        [this] { Q_EMIT removalRequested(); });
    connect(
        addButton("add", u'+', "Add a rule"), &QToolButton::clicked, this, [this] { Q_EMIT additionRequested(false); });
    connect(addButton("addGroup", u'…', "Add a group of rules"), &QToolButton::clicked, this,
        [this] { Q_EMIT additionRequested(true); });
    makeControlsFrom(0);
}

QToolButton* PredicateRowView::addButton(const QString& name, QChar symbol, const QString& description)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(symbol);
    button->setToolTip(localized(description));
    button->setAccessibleName(localized(description));
    const int side = fontMetrics().height() + 8;
    button->setFixedSize(side, side);
    m_layout->addWidget(button);
    m_buttons.append(button);
    return button;
}

void PredicateRowView::setRemovable(bool isRemovable)
{
    m_buttons.first()->setEnabled(isRemovable);
}

// Replaces the controls from `firstColumn` on and leaves those before it alone. `m_controls` stays
// in the order of the columns, so a column is an index into it as well as into the layout.
void PredicateRowView::makeControlsFrom(qsizetype firstColumn)
{
    while (m_controls.size() > firstColumn) {
        QWidget* control = m_controls.takeLast();
        m_layout->removeWidget(control);
        discard(*control);
    }
    // A row without content has one control, the text that cannot be edited.
    const qsizetype count = m_row->content() ? m_row->content()->templateViews().size() : 1;
    for (qsizetype column = firstColumn; column < count; ++column) {
        QWidget* control = makeControl(column);
        // The space that is left goes to a text field, or else to the gap before the buttons.
        m_layout->insertWidget(static_cast<int>(column), control, qobject_cast<QLineEdit*>(control) ? 1 : 0);
        control->show();
        m_controls.append(control);
    }
}

QWidget* PredicateRowView::makeControl(qsizetype column)
{
    if (!m_row->content()) {
        // A row that no template claims keeps the predicate that it was made from.
        const auto predicate = m_row->predicate();
        auto* field = new QLineEdit(predicate ? predicate->format() : QString(), this);
        field->setReadOnly(true);
        field->setCursorPosition(0);
        field->setToolTip(localized("This rule cannot be edited here."));
        return field;
    }

    // This is a copy, so the translated text of a label does not get into the row.
    RowControl control = m_row->content()->templateViews()[column];
    if (control.kind == RowControl::Kind::PopUp)
        return makePopUp(column);
    if (control.kind == RowControl::Kind::Label)
        control.value = localized(control.value.toString());
    QWidget* field = makeRowField(control, *this, [this, column](const Value& value) { enter(column, value); });
    field->setAccessibleName(localized("Value"));
    return field;
}

QWidget* PredicateRowView::makePopUp(qsizetype column)
{
    RowTemplate& content = *m_row->content();
    // A single choice leaves nothing to pick and becomes a label, except in the first column,
    // which stays a pop-up.
    const QList<RowControl::Item> choices = m_templates.choices(content, column);
    if (choices.size() == 1 && column > 0)
        return makeRowField(RowControl::label(localized(choices.first().title)), *this, {});

    auto* popUp = new RowPopUp(this);
    popUp->setMaxVisibleItems(40);
    // An item shows the translated title and keeps the plain one as its data, by which the
    // selection is found below and a choice is reported.
    for (const RowControl::Item& item : choices) {
        if (item.isSeparator)
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(localized(item.title), item.title);
    }
    // Selected before the signal is connected, so that filling the pop-up does not count as an
    // edit.
    popUp->setCurrentIndex(popUp->findData(content.templateViews()[column].selectedTitle()));
    connect(
        popUp, &QComboBox::currentIndexChanged, this, [=, this] { choose(column, popUp->currentData().toString()); });
    return popUp;
}

void PredicateRowView::choose(qsizetype column, const QString& title)
{
    if (!m_row)
        return;
    m_row->setEditedContent(m_templates.choose(m_row->content(), column, title));
    // The pop-up in `column` is the sender of the signal being served and stays. What follows it
    // depends on the choice.
    makeControlsFrom(column + 1);
    // New controls come last in Qt's tab order, behind the buttons, so the row is chained again
    // from its first control.
    chainFocusAfter(m_controls.first());
    Q_EMIT edited();
}

void PredicateRowView::enter(qsizetype column, const Value& value)
{
    if (!m_row)
        return;
    m_row->content()->templateViews()[column].value = value;
    m_row->setEditedContent(m_row->content());
    Q_EMIT edited();
}

void PredicateRowView::takeFocus()
{
    // Just the direct children are searched, since spin boxes and date fields have a line edit
    // inside them.
    QWidget* field = findChild<QLineEdit*>({}, Qt::FindDirectChildrenOnly);
    (field ? field : m_controls.value(0, lastControl()))->setFocus();
}

void PredicateRowView::chainFocusAfter(QWidget* previous)
{
    // Qt chains only widgets that take the focus.
    const Qt::FocusPolicy policy = previous->focusPolicy();
    QWidget* const anchor = previous;
    // The anchor may be the editor, which need not take the focus itself, so it gets a policy that
    // does until the chain is made.
    anchor->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* widget : m_controls + QList<QWidget*>(m_buttons.begin(), m_buttons.end())) {
        // The exchange yields the link before and moves `previous` on to this widget. Labels take
        // no focus and are passed over.
        if (widget->focusPolicy() != Qt::NoFocus && widget != previous)
            setTabOrder(std::exchange(previous, widget), widget);
    }
    anchor->setFocusPolicy(policy);
}

QWidget* PredicateRowView::lastControl() const
{
    return m_buttons.last();
}

void PredicateRowView::retire()
{
    m_row = nullptr;
    discard(*this);
}

QString PredicateRowView::localized(const QString& title) const
{
    // The title is its own default, so one that the table lacks is shown as it stands.
    return m_formatting.value(title, title).toString();
}

} // namespace kestrune
