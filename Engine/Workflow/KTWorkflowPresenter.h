#pragma once

#include <QtGlobal>

#include <memory>

namespace kestrune {

class KTAction;
class KTVariable;
class UndoManager;

/// What a workflow tells and asks the controller that presents it. Every call is made on the main thread.
class KTWorkflowPresenter {
public:
    virtual ~KTWorkflowPresenter() = default;

    // Edits of several actions are reported one action at a time.
    virtual void workflowWillAddAction(const std::shared_ptr<KTAction>&) { }
    virtual void workflowDidAddAction(const std::shared_ptr<KTAction>&) { }
    virtual void workflowDidRemoveAction(const std::shared_ptr<KTAction>&) { }
    virtual void workflowDidMoveAction(const std::shared_ptr<KTAction>&, qsizetype /*from*/, qsizetype /*to*/) { }

    virtual void actionWasModified(const std::shared_ptr<KTAction>&) { }
    virtual void actionWasRenamed(const std::shared_ptr<KTAction>&) { }
    virtual void actionDidChangeConnections(const std::shared_ptr<KTAction>&) { }
    virtual void actionDidChangeInputType(const std::shared_ptr<KTAction>&) { }
    virtual void actionDidChangeOutputType(const std::shared_ptr<KTAction>&) { }

    /// The workflow has gone from saved to unsaved.
    virtual void workflowWasModified() { }

    virtual void workflowDidAddVariable(const std::shared_ptr<KTVariable>&) { }
    /// The workflow got its first variable, so the window should show its list of them.
    virtual void showVariablesView() { }

    /// Sent before and after a change of the workflow's kind, for the workflow view.
    virtual void _clearHeaderView() { }
    virtual void _updateHeaderView() { }

    /// Where edits register their inverses. Null for no undo.
    virtual std::shared_ptr<UndoManager> _undoManager() const { return nullptr; }
    /// Whether the controller's runner is running. An action's change of type is then no edit.
    virtual bool isRunnerRunning() const { return false; }
};

} // namespace kestrune
