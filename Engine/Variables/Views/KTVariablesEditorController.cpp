/*
 * Carries an edit from a variable to its copy and back. Setting the variable makes the copy and
 * watches its name and value; setting a pane after that lets the pane adjust the copy without this
 * counting as an edit. Done takes the value from the copy and the pane, settles the children,
 * writes the variable, then tells the workflow and registers an undo step. Done and Cancel both
 * finish in endEditing, which drops the copy before it calls the handler.
 */
#include "Engine/Variables/Views/KTVariablesEditorController.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/Views/KTVariablesEditorView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/UndoManager.h"

#include <QDialog>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace kestrune {

KTVariablesEditorController::KTVariablesEditorController(QObject* parent) : QObject(parent) { }

KTVariablesEditorController::~KTVariablesEditorController()
{
    // The pane may have been given to another controller since. Only a pane that still points here
    // is released.
    if (m_variablesEditorView && m_variablesEditorView->controller() == this)
        m_variablesEditorView->setController(nullptr);
}

QStringList KTVariablesEditorController::workflowVariableNames() const
{
    const auto owner = workflow();
    return owner ? owner->variableNames() : QStringList();
}

void KTVariablesEditorController::setVariable(const std::shared_ptr<KTVariable>& variable)
{
    // This clears the flags and observations of the previous edit before the new copy exists. It
    // also resets m_paneFilledInValue, so the variable must be set before the pane.
    willClose();
    m_variable = variable;
    m_tempVariable = variable ? variable->copy(false) : nullptr;
    watchCopy();
}

KTVariablesEditorView* KTVariablesEditorController::variablesEditorView() const
{
    return m_variablesEditorView;
}

void KTVariablesEditorController::setVariablesEditorView(KTVariablesEditorView* pane)
{
    if (m_variablesEditorView && m_variablesEditorView != pane && m_variablesEditorView->controller() == this)
        m_variablesEditorView->setController(nullptr);
    m_variablesEditorView = pane;
    if (!pane)
        return;
    // A shell variable's pane takes the shell off the copy's value, which the user has not changed by that.
    const QScopedValueRollback settingUp(m_isSettingUpPane, true);
    pane->setController(this);
    // Only nil and the empty string count as empty; an empty array is a value.
    const auto isEmpty
        = [](const Value& value) { return value.isNil() || (value.isString() && value.toString().isEmpty()); };
    m_paneFilledInValue
        = m_variable && m_tempVariable && isEmpty(m_variable->value()) && !isEmpty(m_tempVariable->value());
}

void KTVariablesEditorController::setVariableHasUnsavedChanges(bool hasChanges)
{
    // Without a copy the flag stays false, as there is nothing to commit.
    if (!m_isSettingUpPane)
        m_variableHasUnsavedChanges = hasChanges && m_tempVariable;
}

void KTVariablesEditorController::watchCopy()
{
    if (!m_tempVariable)
        return;
    const auto changed = [this](const Change& change) { copyDidChange(change); };
    m_nameObservation = m_tempVariable->observe(KeyPath(KTVariablePropertyListNameKey), changed);
    m_valueObservation = m_tempVariable->observe(KeyPath(KTVariablePropertyListValueKey), changed);
}

void KTVariablesEditorController::copyDidChange(const Change& change)
{
    if (m_isSettingUpPane || change.oldValue.isNull() || change.newValue.isNull())
        return;
    // The flag is not cleared when the user types the old text back. Done then commits, but if the
    // committed name and value equal the old ones, registerUndo adds no step.
    if (change.oldValue != change.newValue)
        m_variableHasUnsavedChanges = true;
}

// m_variable stays set; the null copy is what marks that no edit is running. A second call changes
// nothing more, which createSheet needs: Done comes here through endEditing and again through the
// dialog's finished signal.
void KTVariablesEditorController::willClose()
{
    m_nameObservation = {};
    m_valueObservation = {};
    m_tempVariable = nullptr;
    m_variableHasUnsavedChanges = false;
    m_paneFilledInValue = false;
}

void KTVariablesEditorController::ok()
{
    // The commit reads the copy, so it must come before endEditing drops it.
    if ((m_variableHasUnsavedChanges || m_paneFilledInValue) && m_variable && m_tempVariable)
        commit();
    endEditing(true);
}

void KTVariablesEditorController::cancel()
{
    endEditing(false);
}

void KTVariablesEditorController::endEditing(bool isDone)
{
    // The edit is over before the handler runs, so a handler that starts another edit does not
    // lose the new copy.
    willClose();
    if (m_editingEnded)
        m_editingEnded(isDone);
}

void KTVariablesEditorController::commit()
{
    const Value value = committedValue();
    // The children are settled while the variable still holds its old value, since the comparison
    // needs it.
    if (m_variable->isText() && m_tempVariable->value() != m_variable->value())
        updateChildren(m_tempVariable->value());
    const auto owner = workflow();
    const QString oldName = m_variable->name();
    const Value oldValue = m_variable->value().deepCopy();
    m_variable->setName(m_tempVariable->name());
    // Nil leaves the old value in place, though the name is committed all the same.
    if (!value.isNil())
        setValue(*m_variable, value);
    // Without a workflow the commit stands, but no undo step is registered.
    if (!owner)
        return;
    owner->variableWasEdited(m_variable);
    registerUndo(owner, m_variable, oldName, oldValue);
}

void KTVariablesEditorController::setValue(KTVariable& variable, const Value& value)
{
    // An equal value returns early and so keeps the stored result of the last run.
    if (value == variable.value())
        return;
    // What the last run found is no longer what the variable holds, and must not be shown as if it were.
    variable.setStoredEvaluatedValue({});
    variable.setValue(value);
}

/// Undoing puts back the name and the value that the variable had before the sheet was closed with Done.
void KTVariablesEditorController::registerUndo(const std::shared_ptr<KTWorkflow>& owner,
    const std::shared_ptr<KTVariable>& variable, const QString& name, const Value& value)
{
    const auto undoManager = owner->_undoManager();
    const bool isRenamed = variable->name() != name;
    if (!undoManager || (!isRenamed && variable->value() == value))
        return;
    // The step keeps neither object alive and does nothing once one of them is gone. It does not
    // capture the controller either, so it outlives it.
    undoManager->registerUndo([owner = std::weak_ptr(owner), variable = std::weak_ptr(variable), name, value] {
        const auto edited = variable.lock();
        const auto shown = owner.lock();
        if (!edited || !shown)
            return;
        const QString newName = edited->name();
        const Value newValue = edited->value().deepCopy();
        edited->setName(name);
        setValue(*edited, value);
        shown->updateVariableChildren();
        shown->variableWasEdited(edited);
        // Registering the state just replaced makes the opposite step. After a rename from "Old"
        // to "New", undoing puts "Old" back and registers "New" for the redo.
        registerUndo(shown, edited, newName, newValue);
    });
    if (!undoManager->isUndoing() && !undoManager->isRedoing())
        undoManager->setActionName(isRenamed ? KTLocalized("Rename Variable") : KTLocalized("Edit Variable"));
}

Value KTVariablesEditorController::committedValue() const
{
    Value edited = m_tempVariable->value().deepCopy();
    if (!m_variablesEditorView)
        return edited;
    if (m_variable->isShellScript()) {
        // The shell goes on the first line, ahead of the script.
        if (const QString shell = m_variablesEditorView->selectedShell(); !shell.isEmpty())
            return QString(shell + u'\n' + edited.toStringList().join(QString()));
        return edited;
    }
    if (m_variable->isCurrentDate() || m_variable->isCurrentTime()) {
        if (const std::optional<QString> pattern = m_variablesEditorView->customPattern())
            return *pattern;
    }
    return edited;
}

// Makes the children match the variables mentioned in the text. If the old children are P and Q
// and the new text mentions P and R, then R is added, Q is removed and P is left alone. A value
// that is neither array nor string changes no children.
void KTVariablesEditorController::updateChildren(const Value& newValue) const
{
    if (!newValue.isArray() && !newValue.isString())
        return;
    const QString text = newValue.isArray() ? newValue.toArray().join() : newValue.toString();
    const auto isInText = [&](const KTVariable& child) { return text.contains(child.UUIDWithVariableForm()); };
    const auto owner = workflow();
    const KTVariableList oldChildren = m_variable->children();
    const auto isOldChild = [&](const KTVariable& child) {
        return std::ranges::any_of(oldChildren, [&](const auto& old) { return old->UUID() == child.UUID(); });
    };
    // A variable pasted during the edit and deleted again before Done is no child.
    for (const auto& child : m_tempVariable->children()) {
        if (isOldChild(*child) || !isInText(*child))
            continue;
        // The workflow's own variable becomes the child, and a UUID it does not know adds nothing.
        // Without a workflow the copy's child is used itself.
        if (const auto own = owner ? owner->variableWithUUID(child->UUID()) : child)
            m_variable->addChild(own);
    }
    for (const auto& child : oldChildren) {
        if (!isInText(*child))
            m_variable->removeChild(child);
    }
}

std::unique_ptr<QDialog> KTVariablesEditorController::createSheet()
{
    auto sheet = std::make_unique<QDialog>();
    auto* pane = new KTVariablesEditorView(sheet.get());
    auto* layout = new QVBoxLayout(sheet.get());
    layout->setContentsMargins({});
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(pane);
    setVariablesEditorView(pane);
    sheet->setWindowTitle(pane->title());

    QDialog* shown = sheet.get();
    // This replaces any earlier handler and stays set after the dialog is gone, when the pointer
    // is null and the call does nothing.
    setEditingEndedHandler([shown = QPointer(shown)](bool isDone) {
        if (shown)
            shown->done(isDone ? QDialog::Accepted : QDialog::Rejected);
    });
    // Escape and the window's own close button cancel.
    connect(shown, &QDialog::finished, this, [this, pane = QPointer(pane)] {
        // If another pane was set in the meantime, closing this dialog must not drop the edit
        // shown there.
        if (m_variablesEditorView == pane)
            willClose();
    });
    return sheet;
}

} // namespace kestrune
