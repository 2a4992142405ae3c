#pragma once

#include "Engine/Actions/KTActionRunner.h"

namespace kestrune {

class KTConversion;
class KTRunner;

/// Is told what happens in a run, always on the main thread. The run waits for each call, and a call may pause or
/// stop it.
///
/// A run that starts sends "will run", then exactly one of "did run", "did stop" and "did error", and last "did
/// finish". A run that is refused because actions are missing sends "did error" alone.
class KTWorkflowRunnerDelegate {
public:
    virtual ~KTWorkflowRunnerDelegate() = default;

    virtual void workflowRunnerWillRun(KTRunner&) { }
    /// Only for a stop without an error.
    virtual void workflowRunnerWillStop(KTRunner&) { }
    virtual void workflowRunnerWillPause(KTRunner&) { }
    virtual void workflowRunnerDidPause(KTRunner&) { }
    /// With the action that was working when the run was paused, or null.
    virtual void workflowRunnerDidResumeWithAction(KTRunner&, const std::shared_ptr<KTAction>&) { }

    /// The last action has finished; the workflow's output can be read.
    virtual void workflowRunnerDidRun(KTRunner&) { }
    virtual void workflowRunnerDidStop(KTRunner&) { }
    virtual void workflowRunnerDidError(KTRunner&, const Error&) { }
    virtual void workflowRunnerDidFinish(KTRunner&) { }

    virtual void workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>&) { }
    /// From 0 to 1, or -1 for "cannot tell".
    virtual void workflowRunnerProgressDidChange(KTRunner&, double /*progress*/, const std::shared_ptr<KTAction>&) { }
    virtual void workflowRunnerDidLogMessage(
        KTRunner&, const QString& /*message*/, KTLogLevel, const std::shared_ptr<KTAction>&)
    {
    }
    /// The action finished without an error and was not stopped.
    virtual void workflowRunnerDidRunAction(KTRunner&, const std::shared_ptr<KTAction>&) { }

    // A runner's owner is not told the following; only its delegate is.

    /// Just before `workflowRunnerDidRunAction`, with the action's output as `KTAction::output` gives it: what a shell
    /// action printed comes as its items. A receiver that does not answer it is not sent it again, so that the items
    /// are not made for no one; so one that answers it does not call this default.
    virtual void workflowRunnerDidRunActionWithUUID(KTRunner&, const QString& /*uuid*/, const Value& /*output*/)
    {
        m_answersActionOutputs = false;
    }
    /// Around a conversion between two actions that has at least one step. A failed one has no "did".
    virtual void workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>&) { }
    virtual void workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>&) { }

    /// Whether it is told of each action's start and end in each turn of a loop over single items. Unless one is,
    /// the turns run one after the other without waiting for the main thread: "will run action" comes for the loop's
    /// first action as they start, and "did run action" for each of its actions once they end, with what it gave in
    /// all of them.
    virtual bool followsEachTurnOfALoop() const { return true; }
    /// Whether it reads no action's output but the workflow's. For one that does not, what a shell action printed is
    /// let go once the action it was handed to has finished, so that a run holds at most two actions' printed bytes.
    virtual bool readsOnlyTheWorkflowOutput() const { return false; }
    /// Whether the receiver is still sent `workflowRunnerDidRunActionWithUUID`. One that passes the callbacks on
    /// answers for the receiver it passes them to.
    virtual bool answersActionOutputs() const { return m_answersActionOutputs; }

protected:
    /// For a receiver that does not answer `workflowRunnerDidRunActionWithUUID`, which then is not sent it even once.
    void ignoreActionOutputs() { m_answersActionOutputs = false; }

private:
    bool m_answersActionOutputs = true;
};

} // namespace kestrune
