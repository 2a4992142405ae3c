#pragma once

#include "Engine/Actions/KTActionRunner.h"

namespace kestrune {

class KTConversion;
class KTVariable;
class KTWorkflowController;
class KTWorkflowDisplay;
class UndoManager;

/// The host of a workflow controller. Every call is made on the main thread, and may release the controller.
class KTWorkflowControllerDelegate {
public:
    using ActionRef = std::shared_ptr<KTAction>;

    virtual ~KTWorkflowControllerDelegate() = default;

    virtual void workflowControllerDidAddWorkflow(KTWorkflowController&, const std::shared_ptr<KTWorkflow>&) { }
    virtual void workflowControllerDidRemoveWorkflow(KTWorkflowController&, const std::shared_ptr<KTWorkflow>&) { }
    /// Not sent during a run.
    virtual void workflowControllerWorkflowWasModified(KTWorkflowController&, const std::shared_ptr<KTWorkflow>&) { }
    virtual void workflowViewSelectionDidChange(KTWorkflowDisplay&) { }
    virtual void workflowDidAddVariable(const std::shared_ptr<KTWorkflow>&, const std::shared_ptr<KTVariable>&) { }
    /// The workflow has got its first variable.
    virtual void showVariablesView() { }
    /// That of the host's document. Without one, edits cannot be undone.
    virtual std::shared_ptr<UndoManager> documentUndoManager() { return nullptr; }

    // A run ends with "did run", "did stop" or "did error". One that could not be started has only the last.

    virtual void workflowControllerWillRun(KTWorkflowController&) { }
    virtual void workflowControllerWillStop(KTWorkflowController&) { }
    virtual void workflowControllerWillPause(KTWorkflowController&) { }
    virtual void workflowControllerDidPause(KTWorkflowController&) { }
    /// With the action that was working when the run was paused, or null.
    virtual void workflowControllerDidResumeWithAction(KTWorkflowController&, const ActionRef&) { }
    /// The workflow's output can be read now.
    virtual void workflowControllerDidRun(KTWorkflowController&) { }
    virtual void workflowControllerDidStop(KTWorkflowController&) { }
    virtual void workflowControllerDidError(KTWorkflowController&, const Error&) { }

    virtual void workflowControllerWillRunAction(KTWorkflowController&, const ActionRef&) { }
    virtual void workflowControllerDidRunAction(KTWorkflowController&, const ActionRef&) { }
    /// The action is the one that runs, which for the runner process is a stand-in: see `localActionForAction`.
    virtual void workflowControllerDidLogMessage(KTWorkflowController&, const QString&, KTLogLevel, const ActionRef&) {
    }
    virtual void workflowControllerWillRunConversion(KTWorkflowController&, const std::shared_ptr<KTConversion>&) { }
    virtual void workflowControllerDidRunConversion(KTWorkflowController&, const std::shared_ptr<KTConversion>&) { }
};

} // namespace kestrune
