#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

class KTAction;
class KTWorkflow;

/// A run of a workflow as its host sees it, whether the actions work in this process (`KTWorkflowRunner`) or in the
/// runner process. What happens in the run is told to a `KTWorkflowRunnerDelegate`.
///
/// Held by `std::shared_ptr` and used on the main thread, except where a function says otherwise.
class KTRunner : public Object {
public:
    enum class State { Idle, Running, Paused, Stopping };

    /// From any thread.
    virtual State state() const = 0;
    bool isIdle() const { return state() == State::Idle; }
    bool isRunning() const { return state() == State::Running; }
    bool isPaused() const { return state() == State::Paused; }
    bool isStopping() const { return state() == State::Stopping; }

    /// The workflow whose actions the callbacks name.
    virtual std::shared_ptr<KTWorkflow> workflow() const = 0;
    /// The actions that are working now.
    virtual QList<std::shared_ptr<KTAction>> runningActions() const = 0;

    /// Starts a fresh run when idle, and resumes when paused.
    virtual void run() = 0;
    /// As `run`, but pauses again after one action.
    virtual void step() = 0;
    /// Holds a running workflow: at once if the working action can pause, else when that action has finished.
    virtual void pause() = 0;
    /// Ends a running or paused run. No error, or `KTUserCancelledError`, is a plain stop. From any thread, while the
    /// main thread serves events.
    virtual void stopWithError(const Error& error) = 0;
};

} // namespace kestrune
