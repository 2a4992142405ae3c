#pragma once

#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

/// Notes each callback as a line, such as "willRunAction A".
class RunRecorder : public KTWorkflowRunnerDelegate {
public:
    QStringList events;
    Error error;
    /// The output that each action was reported with, by its UUID, in the order of the reports.
    QList<std::pair<QString, Value>> outputs;
    /// Called from within the callback that has just been noted.
    std::function<void(const QString& event)> reaction;
    bool followsEachTurn = true;
    bool readsOnlyWorkflowOutput = false;

    /// Serves events until the callback has come, and answers and forgets all that came until then.
    QStringList takeThrough(const QString& event);

    void workflowRunnerWillRun(KTRunner&) override { note("willRun"); }
    void workflowRunnerWillStop(KTRunner&) override { note("willStop"); }
    void workflowRunnerWillPause(KTRunner&) override { note("willPause"); }
    void workflowRunnerDidPause(KTRunner&) override { note("didPause"); }
    void workflowRunnerDidRun(KTRunner&) override { note("didRun"); }
    void workflowRunnerDidStop(KTRunner&) override { note("didStop"); }
    void workflowRunnerDidFinish(KTRunner&) override { note("didFinish"); }
    void workflowRunnerDidError(KTRunner&, const Error& reported) override;
    void workflowRunnerDidResumeWithAction(KTRunner&, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRunActionWithUUID(KTRunner&, const QString& uuid, const Value& output) override
    {
        outputs.append({ uuid, output });
    }
    void workflowRunnerProgressDidChange(KTRunner&, double progress, const std::shared_ptr<KTAction>&) override;
    void workflowRunnerDidLogMessage(
        KTRunner&, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>&) override;
    void workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>&) override;
    void workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>&) override;
    bool followsEachTurnOfALoop() const override { return followsEachTurn; }
    bool readsOnlyTheWorkflowOutput() const override { return readsOnlyWorkflowOutput; }

private:
    void note(const QString& event, const std::shared_ptr<KTAction>& action = nullptr);
};

/// A workflow with a runner and a recorder.
struct TestRun {
    explicit TestRun(const KTActionList& actions, const Value& input = Array { "x" });

    /// Answers the callbacks.
    QStringList runToEnd() const;

    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    std::shared_ptr<KTWorkflowRunner> runner = std::make_shared<KTWorkflowRunner>();
    std::shared_ptr<RunRecorder> recorder = std::make_shared<RunRecorder>();
};

/// A document's entry for the installed action with that identifier.
Dictionary actionEntry(const QString& identifier, const Dictionary& parameters = {});
Dictionary shellEntry(const QString& source);
/// Writes a document into the scratch folder and answers its path.
QString writeDocument(const QString& name, const Array& actionEntries, const Array& variables = {});

} // namespace kestrune
