/*
 * Lets a workflow run another one as a single step. The run starts on the main thread, where the
 * document is loaded, given the action's input and handed to a KTWorkflowRunner with this action
 * as its delegate. The runner's callbacks carry messages, progress and the result outwards;
 * success, stop and error all pass through finishInnerRun(), which ends the outer action. Pause,
 * resume and stop travel inwards through withInnerRunner().
 */
#include "Bundles/Actions/Support/OutputType.h"
#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/System/Files.h"
#include "Platform/System/MainThread.h"

#include <QDir>

namespace kestrune {

/// Runs the workflow that its parameter "documentPath" names, in this process. A relative path starts in the folder
/// of the action's own document. Pausing and stopping reach the inner run, and its messages come out.
class ExecuteWorkflowAction : public KTBundleAction, public KTWorkflowRunnerDelegate {
public:
    std::optional<Dictionary> providesDictionary() const override
    {
        return m_outputType.providesDictionary(KTBundleAction::providesDictionary());
    }

    void runAsynchronouslyWithInput(const Value& input) override
    {
        MainThread::run([&] {
            Error error;
            // If the action was stopped before it began, the error is still empty and the action
            // finishes without one. After a successful start nothing is finished here, as the
            // delegate callbacks do that later.
            if (isStopped() || !startInnerRun(input, &error))
                finishRunningWithError(reportable(error));
        });
    }

    void stop() override
    {
        withInnerRunner([](KTRunner& inner) { inner.stopWithError({}); });
    }
    void pause() override { withInnerRunner(&KTRunner::pause); }
    void resume() override
    {
        withInnerRunner([](KTRunner& inner) {
            // A resume without a pause before it must not run the workflow again.
            if (inner.isPaused())
                inner.run();
        });
    }

    void workflowRunnerDidLogMessage(
        KTRunner&, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action) override
    {
        logMessageWithLevel(level, "%@: %@", action, message);
    }

    void workflowRunnerDidRunAction(KTRunner& inner, const std::shared_ptr<KTAction>& action) override
    {
        const auto workflow = inner.workflow();
        // Counts from 1: after the second of four actions this is (1 + 1) / 4 = 0.5.
        setProgressValue(static_cast<double>(workflow->indexOfAction(action.get()) + 1)
            / static_cast<double>(workflow->actions().size()));
    }

    void workflowRunnerDidRun(KTRunner& inner) override
    {
        const Value result = inner.workflow()->output();
        const QStringList types = inner.workflow()->_workflowOutputTypeNames();
        // A declared type counts only if it is a single, definite one. With none, several or
        // KTAnyType, the type is guessed from the result itself.
        const bool isDeclared = types.size() == 1 && types.first() != KTAnyType;
        m_outputType.announce(*this, isDeclared ? types.first() : KTConverter::bestGuessOfTypeOfData(result));
        // The output must be in place before the action finishes, as finishing lets the outer run
        // go on.
        setOutput(result);
        finishInnerRun({});
    }

    void workflowRunnerDidStop(KTRunner&) override
    {
        // An action that the user cancels stops the outer workflow too.
        _stopWorkflow();
        finishInnerRun({});
    }

    void workflowRunnerDidError(KTRunner&, const Error& error) override { finishInnerRun(reportable(error)); }

private:
    /// A workflow that runs itself, directly or not, has no way to end.
    static constexpr int maximumDepth = 32;

    bool startInnerRun(const Value& input, Error* error)
    {
        // The outermost action has depth 0, so depths 0 to 31 may start a run and the action at
        // depth 32 reports the error.
        if (m_depth >= maximumDepth)
            return fail(error, KTError(KTActionFailedError, KTLocalized("The workflow runs itself without end.")));
        const QString path = documentPath();
        if (path.isEmpty())
            return fail(error, KTError(KTActionFailedError, KTLocalized("No workflow is chosen.")));
        const auto inner = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(path), error);
        if (!inner)
            return false;
        if (!inner->canRun())
            return fail(error, KTError(KTActionFailedError, KTLocalized("The workflow has nothing to run.")));

        // Loading the document makes new actions whose depth is 0, so a workflow that runs itself
        // would never reach the limit unless the depth were handed down before each run.
        for (const auto& action : inner->actions()) {
            if (auto* nested = dynamic_cast<ExecuteWorkflowAction*>(action.get()))
                nested->m_depth = m_depth + 1;
        }
        inner->setInput(input.isEmpty() ? Value() : input);
        // The runner is stored and fully set up before run(), because the callbacks end in
        // finishInnerRun(), which takes it from m_innerRunner.
        m_innerRunner = std::make_shared<KTWorkflowRunner>();
        m_innerRunner->setDelegate(sharedFrom(this));
        m_innerRunner->setWorkflow(inner);
        m_innerRunner->run();
        return true;
    }

    // If the outer workflow has no file yet, a relative path starts in the current directory. An
    // empty path is returned unchanged, since absoluteFilePath() would turn it into the folder and
    // hide that no workflow is chosen.
    QString documentPath() const
    {
        const QString path = Files::expandTilde(parameters()["documentPath"].toString());
        const auto outer = workflow();
        const QString outerPath = outer ? outer->fileURL().toLocalFile() : QString();
        const QDir base(outerPath.isEmpty() ? QString() : Files::parent(outerPath));
        return path.isEmpty() ? path : base.absoluteFilePath(path);
    }

    void withInnerRunner(const std::function<void(KTRunner&)>& work)
    {
        MainThread::run([&] {
            // The local copy keeps the runner alive during the work, even if a callback clears
            // m_innerRunner meanwhile. Without an inner run nothing happens.
            if (const auto inner = m_innerRunner)
                work(*inner);
        });
    }

    /// The action is not over until the inner run's last action is, so that a host which waits for it waits for both.
    void finishInnerRun(const Error& error)
    {
        // The member is cleared first, so a pause or stop that comes during the wait finds no
        // runner. The captured self keeps the action alive until then.
        std::exchange(m_innerRunner, nullptr)->whenStoppedActionsHaveEnded([self = sharedFrom(this), error] {
            self->finishRunningWithError(error);
        });
    }

    /// The outer run words its own description, so the inner one goes into the reason.
    Error reportable(const Error& error) const
    {
        if (!error)
            return {};
        // An error from a nested action of this class already carries the inner description in its
        // reason, so its own description is left out rather than repeated at each level.
        const bool isFromNestedRun = error.details()[KTActionErrorKey].is<ExecuteWorkflowAction>();
        QStringList texts { isFromNestedRun ? QString() : error.description(), error.failureReason() };
        // The same key can hold a list of errors. An entry that is not an Error falls back to the
        // description already listed, which removeDuplicates() then drops.
        for (const Value& loadingError : error.details()[KTActionErrorKey].toArray())
            texts.append(loadingError.as<Error>().value_or(error).description());
        texts.removeAll(QString());
        texts.removeDuplicates();
        return KTError(KTActionFailedError, texts.join(' '), {}, error.recoverySuggestion());
    }

    OutputType m_outputType;
    // Main thread only.
    std::shared_ptr<KTWorkflowRunner> m_innerRunner;
    int m_depth = 0;
};
KT_REGISTER_ACTION(ExecuteWorkflowAction, KTBundleAction)

} // namespace kestrune
