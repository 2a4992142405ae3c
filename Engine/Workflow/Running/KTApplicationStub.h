#pragma once

#include "Engine/Workflow/Running/KTWorkflowRunnerDelegate.h"
#include "Platform/Objects/NotificationCenter.h"

namespace kestrune {

class KTWorkflow;
class KTWorkflowRunner;

/// Stops the run of the stub that is its object.
inline constexpr char KTRunStoppedNotification[] = "RunStopped";

/// Hosts the runs of a saved application: loads its workflow, runs it in this process, queues the input that arrives
/// meanwhile and quits after the last run. When asked to, it shows the runs in the monitor.
///
/// Other hosts make one only for the monitor: they connect it and pass it the callbacks of a runner of their own.
/// Main thread only.
class KTApplicationStub : public Object, public KTWorkflowRunnerDelegate {
public:
    /// Makes a stub, or an instance of a subclass, and makes it the owner of its runner.
    template <std::derived_from<KTApplicationStub> T = KTApplicationStub> static std::shared_ptr<T> create()
    {
        auto stub = std::make_shared<T>();
        stub->setUp();
        return stub;
    }

    std::shared_ptr<KTWorkflow> workflow() const { return m_workflow; }
    void setWorkflow(std::shared_ptr<KTWorkflow> workflow) { m_workflow = std::move(workflow); }
    std::shared_ptr<KTWorkflowRunner> runner() const { return m_runner; }
    void setRunner(std::shared_ptr<KTWorkflowRunner> runner);

    /// "KTIsApplet" and "KTStayOpen" of the main bundle.
    bool isApplet() const;
    bool stayOpen() const;

    /// Whether a run connects to the monitor first.
    bool displayInMenuBar() const { return m_displayInMenuBar; }
    void setDisplayInMenuBar(bool display) { m_displayInMenuBar = display; }
    /// What stands for the monitor; null while there is no connection.
    std::shared_ptr<KTWorkflowRunnerDelegate> launcher() const { return m_launcher; }
    void setLauncher(std::shared_ptr<KTWorkflowRunnerDelegate> launcher) { m_launcher = std::move(launcher); }
    /// Connects to the monitor, starting it if need be. Serves events while it waits; with no display it does not
    /// wait. A failure is only logged. Stopping the run in the monitor posts `KTRunStoppedNotification`, and stops
    /// the runner whose callbacks were last passed on.
    void connectToLauncher();

    /// Fails when the document is damaged or one of its actions could not be loaded.
    bool loadWorkflowAtPath(const QString& path, Error* error = nullptr);
    bool loadWorkflowWithPropertyList(const Dictionary& propertyList, Error* error = nullptr);

    /// Loads the workflow unless one is loaded, and runs it. During a run the input is queued instead.
    bool runWorkflowAtPath(const QString& path, const Value& input, Error* error = nullptr);
    /// The path may be empty.
    bool runWorkflowWithPropertyList(
        const Dictionary& propertyList, const QString& path, const Value& input, Error* error = nullptr);
    bool runWorkflowWithInput(const Value& input, Error* error = nullptr);
    /// The older way in: runs with `passedFiles`, without the monitor, and reports to `actionNotification`.
    void launchWithDictionary(const Dictionary& propertyList);

    void workflowRunnerWillRun(KTRunner& runner) override;
    void workflowRunnerWillRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerProgressDidChange(
        KTRunner& runner, double progress, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRun(KTRunner& runner) override;
    void workflowRunnerDidStop(KTRunner& runner) override;
    void workflowRunnerDidError(KTRunner& runner, const Error& error) override;
    void workflowRunnerDidFinish(KTRunner& runner) override;

protected:
    /// Whether this is the stub of a saved application. No other runs queued input or quits.
    virtual bool isApplicationStubDelegate() const { return false; }
    /// After each run, however it ended.
    virtual void runCompleted() { }
    /// An input that had been queued could not be run.
    virtual void delayedRunDidFail(const Error&) { }
    virtual void actionNotification(const Notification&) { }
    virtual Value passedFiles() const { return {}; }
    /// Called five seconds after the last run, unless input arrives first. Quits the application.
    virtual void terminate();

    void discardQueuedInput() { m_inputItems.clear(); }

private:
    void setUp();
    void stopNotification(const Notification& notification);
    void observeActionNotifications();
    void relay(KTRunner& runner, const std::function<void(KTWorkflowRunnerDelegate&)>& callback);
    void ownerIsAnApplicationStubDelegateAndWorkflowRunnerDidFinish();
    void runDelayedInput();
    void runDidEnd();
    void _forceMeToQuit();

    std::shared_ptr<KTWorkflow> m_workflow;
    std::shared_ptr<KTWorkflowRunner> m_runner;
    std::shared_ptr<KTWorkflowRunnerDelegate> m_launcher;
    std::weak_ptr<KTRunner> m_relayedRunner;
    bool m_displayInMenuBar = false;
    /// From the moment an input is taken until the queue has been looked at after its run.
    bool m_isBusy = false;
    QList<Value> m_inputItems;
    /// Where the workflow is read again for each queued input. It outlasts a failure to read it.
    QString m_documentPath;
    Subscription m_pendingQuit;
    std::vector<Subscription> m_observations;
};

} // namespace kestrune
