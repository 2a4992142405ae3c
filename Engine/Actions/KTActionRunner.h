#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

class KTAction;
class KTWorkflow;

enum KTLogLevel { KTLogLevelDebug = 0, KTLogLevelInfo = 1, KTLogLevelWarn = 2, KTLogLevelError = 3 };

/// What an action requires of whoever runs it. The action calls from the thread that it is running on.
class KTActionRunner {
public:
    virtual ~KTActionRunner() = default;

    virtual std::shared_ptr<KTWorkflow> workflow() const = 0;
    /// What usage records call the workflow, and this run of it.
    virtual QString workflowID() const { return {}; }
    virtual QString currentRunUUID() const { return {}; }
    /// A running action is sent `resume` after this has become false again.
    virtual bool isRunPaused() const { return false; }
    /// Ends the run. With no error it ends as stopped, not as failed.
    virtual void stopWithError(const Error& error) = 0;
    /// The action has finished, with the details of its error or with nothing for success.
    virtual void actionDidRun(const std::shared_ptr<KTAction>& action, const std::optional<Dictionary>& errorDictionary)
        = 0;
    virtual void logMessage(const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action) = 0;

    // Loops. A runner that does not run the workflow's actions itself has none, and these do nothing.

    /// For a loop action that is running: ends its run as a success, and starts the workflow over from its first
    /// enabled action with this input. A stopped action does nothing by it.
    virtual void loopWorkflowFromAction(const std::shared_ptr<KTAction>& /*action*/, const Value& /*input*/) { }
    /// While a chain of actions that take single items is repeated for each item of a list: the list, the position of
    /// the item at hand from 0, and the number of items. Nil and 0 at other times.
    virtual Value loopData() const { return {}; }
    virtual qint64 loopIndex() const { return 0; }
    virtual qint64 numberOfTimesToLoop() const { return 0; }
    /// The data that the runner handed the action at hand, before it was fitted to the action's container, or before
    /// a loop took its first item: the whole list, then.
    virtual Value currentData() const { return {}; }
    /// The action whose run ended last, from that end until the next action starts: while the run is paused, say.
    virtual std::shared_ptr<KTAction> lastRunAction() const { return nullptr; }
};

/// Takes an action's report in place of its runner.
class KTActionRunDelegate {
public:
    virtual ~KTActionRunDelegate() = default;

    virtual void didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary) = 0;
};

} // namespace kestrune
