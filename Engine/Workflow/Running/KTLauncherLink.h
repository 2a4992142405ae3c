#pragma once

#include "Engine/Workflow/Running/KTWorkflowRunnerDelegate.h"

namespace kestrune {

class SocketConnection;

/// A host's connection to the monitor, to which it passes the callbacks of its runs. It never waits for the monitor
/// once it is connected. Main thread only.
class KTLauncherLink : public KTWorkflowRunnerDelegate {
public:
    struct Handlers {
        std::function<void()> stopWasRequested;
        std::function<void()> connectionDidDie;
    };

    /// Starts the monitor if need be, and serves events until it listens. Null, after logging why, when it cannot be
    /// reached.
    static std::shared_ptr<KTLauncherLink> connect(Handlers handlers);

    KTLauncherLink(std::shared_ptr<SocketConnection> connection, Handlers handlers);
    ~KTLauncherLink() override;

    void workflowRunnerWillRun(KTRunner& runner) override;
    void workflowRunnerWillRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerProgressDidChange(
        KTRunner& runner, double progress, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRun(KTRunner& runner) override;
    void workflowRunnerDidStop(KTRunner& runner) override;
    void workflowRunnerDidError(KTRunner& runner, const Error& error) override;

private:
    void send(const char* event, const KTRunner& runner, Dictionary message = {});
    void sendProgress(const char* event, const KTRunner& runner, const KTAction& action, double actionProgress);

    const std::shared_ptr<SocketConnection> m_connection;
    /// Of the working action. Finer steps are not worth a message.
    int m_sentPercentage = 0;
};

} // namespace kestrune
