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
};

/// Takes an action's report in place of its runner.
class KTActionRunDelegate {
public:
    virtual ~KTActionRunDelegate() = default;

    virtual void didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary) = 0;
};

} // namespace kestrune
