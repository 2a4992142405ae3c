#pragma once

#include "Engine/Editor/KTAlert.h"
#include "Platform/Objects/Error.h"

// All that the workflow controller asks of the views library. Used on the main thread.

namespace kestrune {

class KTAction;
class KTWorkflow;
class KTWorkflowController;

/// The window that a workflow is shown in.
class KTWorkflowWindow {
public:
    /// Whether it is the window of a document that the user is editing.
    virtual bool hasWindowController() const = 0;
    /// The keys that are held in the event being handled.
    virtual Qt::KeyboardModifiers modifierKeys() const = 0;

    /// Shows the alert as a sheet and returns at once. The handler may be empty.
    virtual void beginAlert(const KTAlert& alert, std::function<void(KTAlert::Answer)> handler) = 0;
    /// Shows the alert as a sheet, and serves events until it is answered.
    virtual KTAlert::Answer runAlert(const KTAlert& alert) = 0;

protected:
    ~KTWorkflowWindow() = default;
};

/// The workflow view, as its controller sees it. The view belongs to its parent widget; before it dies it unbinds
/// itself with `setWorkflowView(nullptr)`.
class KTWorkflowDisplay {
public:
    using ActionRef = std::shared_ptr<KTAction>;

    /// The view now loads the controller's workflow. Null when the controller lets go of the view, or is dying.
    virtual void setWorkflowController(const std::shared_ptr<KTWorkflowController>& controller) = 0;
    /// Null while the view is in no window. Nothing is then asked of the user.
    virtual KTWorkflowWindow* workflowWindow() { return nullptr; }
    virtual void loadWorkflow(const std::shared_ptr<KTWorkflow>&) { }
    /// Whether the user may change the workflow now.
    virtual bool _isEditable() const { return true; }
    virtual void _clearHeaderView() { }
    virtual void _updateHeaderView() { }

    // The workflow has changed.
    virtual void addAction(const ActionRef&) { }
    virtual void removeAction(const ActionRef&) { }
    virtual void moveActionAtIndex(qsizetype /*from*/, qsizetype /*to*/) { }
    virtual void actionViewDidChangeConnections(const ActionRef&) { }
    virtual void actionViewDidChangeInput(const ActionRef&) { }
    virtual void actionViewDidChangeOutput(const ActionRef&) { }
    virtual void actionViewWasModified(const ActionRef&) { }
    virtual void actionViewWasRenamed(const ActionRef&) { }

    // The run. The actions, that in an error too, are the workflow's own, wherever they run.
    virtual void reset() { }
    virtual void workflowControllerWillRun() { }
    virtual void workflowControllerWillRunAction(const ActionRef&) { }
    /// A paused run goes on by one action.
    virtual void workflowControllerWillStep() { }
    virtual void workflowControllerDidRunAction(const ActionRef&) { }
    virtual void workflowControllerDidStop() { }
    virtual void workflowControllerDidError(const Error&) { }

protected:
    ~KTWorkflowDisplay() = default;
};

} // namespace kestrune
