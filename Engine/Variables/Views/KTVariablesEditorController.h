#pragma once

#include "Engine/Variables/KTVariable.h"
#include "Platform/Objects/Subscription.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;

namespace kestrune {

class KTVariablesEditorView;
class KTWorkflow;

/// Edits one variable of a workflow. The editor's controls work on a copy of the variable; Done commits the copy, and
/// Cancel drops it. While the copy differs from the variable the editor refuses to be taken away by anything else.
///
/// Each workflow view owns one, and so does the show-when-run panel. The pane that shows the edit is someone else's:
/// the presenter's editor window, or the controller's own sheet. Main thread only.
class KTVariablesEditorController : public QObject {
    Q_OBJECT

public:
    explicit KTVariablesEditorController(QObject* parent = nullptr);
    ~KTVariablesEditorController() override;

    /// Not kept alive. Null: the edited variable belongs to no workflow, which is then not told of commits.
    std::shared_ptr<KTWorkflow> workflow() const { return m_workflow.lock(); }
    void setWorkflow(const std::shared_ptr<KTWorkflow>& workflow) { m_workflow = workflow; }
    QStringList workflowVariableNames() const;

    /// Starts an edit, with a new copy and no changes. Null ends the edit.
    void setVariable(const std::shared_ptr<KTVariable>& variable);
    const std::shared_ptr<KTVariable>& variable() const { return m_variable; }
    /// The copy that the controls change: same name, kind, value and children, another UUID. Null between edits.
    const std::shared_ptr<KTVariable>& tempVariable() const { return m_tempVariable; }

    /// Not owned. Setting a pane sets it up for the variable now edited.
    KTVariablesEditorView* variablesEditorView() const;
    void setVariablesEditorView(KTVariablesEditorView* pane);

    bool variableHasUnsavedChanges() const { return m_variableHasUnsavedChanges; }
    /// Set by the controls that the copy does not cover, such as the pattern fields.
    void setVariableHasUnsavedChanges(bool hasChanges);
    bool needsUserAttention() const { return m_variableHasUnsavedChanges; }

    /// Called by Done (with true) and Cancel once the edit has ended, to take the editor away. May be empty.
    void setEditingEndedHandler(std::function<void(bool isDone)> handler) { m_editingEnded = std::move(handler); }

    /// Done: commits the copy when it was changed, or when the pane filled in a value that the variable lacked (a
    /// path pop-up shows its first folder for an empty path), and ends the edit.
    void ok();
    /// Cancel: drops the copy and ends the edit.
    void cancel();
    /// Drops the copy and forgets the changes, without taking the editor away.
    void willClose();

    /// A dialog that shows the edit in a pane of its own, for a window that shows it as a sheet. Done and Cancel end
    /// the dialog, with `Accepted` and `Rejected`, after their own work.
    std::unique_ptr<QDialog> createSheet();

private:
    void commit();
    Value committedValue() const;
    void updateChildren(const Value& newValue) const;
    static void setValue(KTVariable& variable, const Value& value);
    static void registerUndo(const std::shared_ptr<KTWorkflow>& owner, const std::shared_ptr<KTVariable>& variable,
        const QString& name, const Value& value);
    void watchCopy();
    void copyDidChange(const Change& change);
    void endEditing(bool isDone);

    std::weak_ptr<KTWorkflow> m_workflow;
    std::shared_ptr<KTVariable> m_variable;
    std::shared_ptr<KTVariable> m_tempVariable;
    QPointer<KTVariablesEditorView> m_variablesEditorView;
    std::function<void(bool)> m_editingEnded;
    Subscription m_nameObservation;
    Subscription m_valueObservation;
    bool m_variableHasUnsavedChanges = false;
    /// While the pane is being set up, what it does to the copy is no edit of the user's.
    bool m_isSettingUpPane = false;
    /// The pane showed a value where the variable had none, which Done keeps although nothing was edited.
    bool m_paneFilledInValue = false;
};

} // namespace kestrune
