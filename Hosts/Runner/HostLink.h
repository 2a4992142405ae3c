#pragma once

#include "Engine/Workflow/Running/KTWorkflowRunnerDelegate.h"
#include "Platform/System/Completion.h"

#include <QHash>

namespace kestrune {

class KTApplicationStub;
class KTWorkflowRunner;
class SocketConnection;

/// The runner process's side of the link: makes the one run that the host asks for, obeys the host's commands and
/// sends it the callbacks. The run stops when the host goes away.
class HostLink : public KTWorkflowRunnerDelegate, public std::enable_shared_from_this<HostLink> {
public:
    /// With the archive of the input, nil for none, and the commands that the host sent before the run began.
    HostLink(std::shared_ptr<SocketConnection> host, const Dictionary& startMessage, const Value& archivedInput,
        const QList<Value>& earlyCommands);

    /// Returns when the run has ended and its actions have wound down.
    void run(const Dictionary& propertyList);

    void workflowRunnerWillRun(KTRunner& runner) override;
    void workflowRunnerWillStop(KTRunner&) override;
    void workflowRunnerWillPause(KTRunner&) override;
    void workflowRunnerDidPause(KTRunner&) override;
    void workflowRunnerDidResumeWithAction(KTRunner&, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRun(KTRunner& runner) override;
    void workflowRunnerDidStop(KTRunner& runner) override;
    void workflowRunnerDidError(KTRunner& runner, const Error& error) override;
    void workflowRunnerDidFinish(KTRunner&) override;
    void workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerProgressDidChange(KTRunner&, double progress, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidLogMessage(
        KTRunner&, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion) override;
    void workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion) override;

private:
    bool loadWorkflow(const Dictionary& propertyList, Error* error);
    void announceRunner();
    void listen();
    void obey(const Value& command);
    void stop(const Error& error);

    void send(const char* name, Dictionary message = {});
    Value indexOf(const std::shared_ptr<KTAction>& action) const;
    Dictionary resultOf(const std::shared_ptr<KTAction>& action, bool includesOutput, Error* error = nullptr) const;
    Array resultsAtEnd(Error* outputError = nullptr) const;
    bool wantsActionOutputs() const;

    const std::shared_ptr<SocketConnection> m_host;
    const Dictionary m_startMessage;
    const Value m_archivedInput;
    const QList<Value> m_earlyCommands;
    const std::shared_ptr<KTWorkflowRunner> m_runner;
    /// The link to the monitor, when the host wants progress shown there.
    std::shared_ptr<KTApplicationStub> m_monitor;
    std::vector<Subscription> m_signalHandlers;
    /// How often each action has run. The host has the whole output of one that ran once.
    QHash<const KTAction*, qsizetype> m_runCounts;
    /// Either may come before the run has started. No error is a plain stop.
    std::optional<Error> m_stopRequest;
    bool m_isPauseRequested = false;
    Completion m_end;
};

} // namespace kestrune
