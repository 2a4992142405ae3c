/*
 * Shows an action's bindings as a tree, with a heading for each group and a pop-up cell in the row
 * of each entry, and takes variables that are dropped on those rows. setAction() builds all rows
 * anew. During a drag the enter handler looks only at the contents, while the move and drop
 * handlers also check the row through validateDrop(). A drop adds the variables to the workflow
 * and then binds them through the row's cell, just as a choice from its menu would.
 */
#include "Engine/Editor/Views/Bindings/KTBindingsViewController.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/Views/Bindings/KTBindingsPopUpButtonCell.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/Form.h"

#include <QBoxLayout>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

namespace kestrune {

REGISTER_FORM_CLASS(KTBindingsViewController)

namespace {

// Applies the same filter as the pop-up's allowedVariables(), so a drop cannot bind what the menu
// would not offer. An empty list means that the drag is refused.
KTVariableList editableVariablesIn(const QMimeData& contents)
{
    KTVariableList variables = KTPasteboardVariables::read(contents);
    variables.removeIf([](const auto& variable) { return !variable->isEditable(); });
    return variables;
}

/// The action's bindings, with entries for its input and output, which nothing else makes.
Array completeBindingsOf(KTAction& action)
{
    Dictionary properties = action.parameterProperties();
    for (const QString& key : { KTActionInputParameter, KTActionOutputParameter })
        properties.ensureDictionary(key);
    // This makes the action forget a tree that it built without the two.
    action.setParameterProperties(properties);
    return action.bindings();
}

/// What the action's view calls the parameter: the label beside its control, else its key in words ("inputMethod"
/// reads "Input method"). The input and the result have their names already.
QString readableNameOf(KTAction& action, const Dictionary& entry)
{
    const QString name = entry[KTParameterPropertyKey::Name].toString();
    const QString key = entry[KTParameterPropertyKey::ParameterKey].toString();
    // A name that differs from the key was given on purpose and is kept. Only a name that merely
    // repeats the key is worth replacing.
    if (key.isEmpty() || key == KTActionInputParameter || key == KTActionOutputParameter || name != key)
        return name;
    // A view that is not loaded is left alone, and the name is then made from the key.
    if (QWidget* view = action.isViewLoaded() ? action.view() : nullptr) {
        for (const QLabel* label : view->findChildren<QLabel*>()) {
            const QWidget* buddy = label->buddy();
            // The label may point to a real buddy widget or only carry the control's object name
            // in a property. The property counts only when there is no widget.
            const bool isBeside = buddy ? buddy->objectName() == key : label->property("buddy").toString() == key;
            // Removes the mnemonic mark and the outer spaces before the colon is tested, so
            // "&Quality: " becomes "Quality".
            QString text = label->text().remove(u'&').trimmed();
            if (text.endsWith(u':'))
                text.chop(1);
            if (isBeside && !text.isEmpty())
                return text;
        }
    }
    QString words;
    for (const QChar letter : key) {
        // Each capital after the start begins a new word: "outputURL" gives "Output u r l".
        // Underscores become spaces at the end, so "max_size" gives "Max size".
        if (letter.isUpper() && !words.isEmpty())
            words += u' ' + letter.toLower();
        else
            words += words.isEmpty() ? letter.toUpper() : QChar(letter);
    }
    return words.replace(u'_', u' ');
}

} // namespace

KTBindingsViewController::KTBindingsViewController(QWidget* parent) : QTreeWidget(parent)
{
    QFont small = font();
    // The size is not positive when the font was set in pixels, and the font then stays as it is.
    // Otherwise 10 points become 9.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
    setHeaderLabels({ KTLocalized("Name"), KTLocalized("Variable") });
    header()->setSectionResizeMode(QHeaderView::Stretch);
    header()->setSectionsMovable(false);
    setAcceptDrops(true);
}

void KTBindingsViewController::setAction(const std::shared_ptr<KTAction>& action)
{
    m_action = action;
    // Removes the old rows together with their pop-ups, which belong to the previous action.
    clear();
    if (!action)
        return;

    QFont heading = font();
    heading.setBold(true);
    for (const Value& group : completeBindingsOf(*action)) {
        auto* groupRow = new QTreeWidgetItem(this, { KTLocalized(group["name"].toString()) });
        // Enabled but not selectable, as a heading has nothing to bind.
        groupRow->setFlags(Qt::ItemIsEnabled);
        groupRow->setFont(NameColumn, heading);
        groupRow->setFirstColumnSpanned(true);
        for (const Value& entry : group["children"].toArray()) {
            auto* row = new QTreeWidgetItem(groupRow, { readableNameOf(*action, entry.toDictionary()) });
            auto* cell = new KTBindingsPopUpButtonCell(action, entry.toDictionary());
            // The pop-up has no label of its own, so assistive tools are given the row's name.
            cell->setAccessibleName(row->text(NameColumn));
            setItemWidget(row, VariableNameColumn, spaced(cell));
        }
    }
    expandAll();
}

QWidget* KTBindingsViewController::spaced(KTBindingsPopUpButtonCell* cell) const
{
    // A row is as tall as what it holds, so pop-ups in rows one below the other would touch.
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    // The lower margin takes the odd pixel: a spacing of 5 gives 2 above and 3 below, which still
    // adds up to 5.
    layout->setContentsMargins(0, spacing / 2, 0, spacing - spacing / 2);
    layout->addWidget(cell);
    return holder;
}

KTBindingsPopUpButtonCell* KTBindingsViewController::cellForItem(QTreeWidgetItem* item) const
{
    // The item's widget is the holder from spaced(), so the cell is looked for inside it. A null
    // item is allowed, as itemAt() gives null beside the rows.
    QWidget* holder = item ? itemWidget(item, VariableNameColumn) : nullptr;
    return holder ? holder->findChild<KTBindingsPopUpButtonCell*>() : nullptr;
}

QTreeWidgetItem* KTBindingsViewController::validateDrop(QDropEvent& event) const
{
    QTreeWidgetItem* row = itemAt(event.position().toPoint());
    const auto bound = action();
    // The cell is tested first, which rules out headings and empty space. The action may have died
    // since the rows were built, so it is tested again on each event.
    const bool isWelcome
        = cellForItem(row) && bound && bound->workflow() && !editableVariablesIn(*event.mimeData()).isEmpty();
    Drag::answer(event, isWelcome ? Qt::CopyAction : Qt::IgnoreAction);
    return event.isAccepted() ? row : nullptr;
}

void KTBindingsViewController::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is refused here would never be offered to the rows.
    Drag::answer(*event, editableVariablesIn(*event->mimeData()).isEmpty() ? Qt::IgnoreAction : Qt::CopyAction);
}

void KTBindingsViewController::dragMoveEvent(QDragMoveEvent* event)
{
    // Marks the row that would take the drop. A refused position gives null, which leaves no row
    // current.
    setCurrentItem(validateDrop(*event));
}

void KTBindingsViewController::dropEvent(QDropEvent* event)
{
    KTBindingsPopUpButtonCell* cell = cellForItem(validateDrop(*event));
    if (!cell)
        return;
    // Needs no test, because a cell is found only if validateDrop() has seen both the action and
    // its workflow.
    const auto workflow = action()->workflow();
    for (const auto& variable : editableVariablesIn(*event->mimeData())) {
        // An entry holds one variable, so each one replaces the last: of three that are dropped
        // and accepted, all join the workflow and the third stays bound.
        if (const auto own = workflow->addVariable(variable))
            cell->useVariable(own->UUID());
    }
}

} // namespace kestrune
