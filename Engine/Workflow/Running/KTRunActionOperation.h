#pragma once

#include "Engine/Actions/KTActionRunner.h"
#include "Platform/System/Operation.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace kestrune {

class KTWorkflow;
class KTWorkflowRunner;

/// One run of one action, on a thread of its runner's queue. The operation is the action's run delegate, so a report
/// always reaches the run that it belongs to. It holds the action, the workflow and the runner, and lets go of them
/// on the main thread.
///
/// This class serves an action that has finished when its entry point returns.
class KTRunActionOperation : public Operation, public KTActionRunDelegate {
public:
    /// How long a stopped action is given to wind down.
    static constexpr std::chrono::seconds patience { 10 };

    template <std::derived_from<KTRunActionOperation> T = KTRunActionOperation>
    static std::shared_ptr<T> create(std::shared_ptr<KTAction> action, std::shared_ptr<KTWorkflowRunner> runner)
    {
        auto operation = std::make_shared<T>();
        operation->attach(std::move(action), std::move(runner));
        return operation;
    }
    ~KTRunActionOperation() override;

    /// The operation for which the action has been started and has not yet reported, or null.
    static std::shared_ptr<KTRunActionOperation> workingOn(const KTAction& action);
    void setWorking(bool isWorking) { m_isWorking = isWorking; }

    const std::shared_ptr<KTAction>& action() const { return m_action; }
    /// What the action runs on; nothing when it is not to run. Given on the main thread before the operation starts.
    const std::optional<Value>& input() const { return m_input; }
    void setInput(std::optional<Value> input) { m_input = std::move(input); }
    /// The action's report, held from any thread until the main thread takes it as the operation ends. Only the first
    /// counts: false, and nothing kept, for any later one.
    bool keepReport(Error error);
    std::optional<Error> takeReport();
    /// Seconds since the operation began to execute; 0 before.
    double duration() const;

    /// Also stops the action.
    void cancel() override;
    /// Calls the handler on the main thread once this cancelled operation has finished.
    virtual void whenWoundDown(std::function<void()> handler);

    void didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary) override;

protected:
    /// Runs the action. An exception from anything but the action itself stops the run.
    void main() override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void attach(std::shared_ptr<KTAction> action, std::shared_ptr<KTWorkflowRunner> runner);
    void didFinish();

    std::shared_ptr<KTAction> m_action;
    std::shared_ptr<KTWorkflow> m_workflow;
    std::shared_ptr<KTWorkflowRunner> m_runner;
    std::atomic<TimePoint> m_startTime;
    std::atomic<bool> m_isWorking = false;
    std::optional<Value> m_input;
    std::mutex m_reportMutex;
    bool m_hasReported = false;
    std::optional<Error> m_report;
};

} // namespace kestrune
