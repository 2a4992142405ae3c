/*
 * Times the steps in the life of a workflow window: opening a document, deleting all its actions,
 * undoing that and closing. Each benchmark writes a document of the wanted length before its loop,
 * then builds an Editor, which joins a controller, a view and an undo manager. After a step
 * settle() drains the event loop, so that deferred work is charged to the step that caused it. The
 * promises at the end refer to the benchmarks by their registered names.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/UndoManager.h"
#include "Tests/Support/Testing.h"

#include <QCoreApplication>
#include <QScrollArea>

#include <sys/resource.h>

namespace kestrune {
namespace {

/// Does what an edit has left to the event loop: laying out, drawing and deleting.
void settle()
{
    // Handling events can post new ones, as when a layout asks for a repaint, so a single turn
    // could leave work over for the next step.
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::processEvents();
        // Called outside an event loop, processEvents() leaves objects given to deleteLater()
        // alone, so their deletion has to be sent for by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QUrl writeDocument(qsizetype actionCount)
{
    const auto installed
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier("com.vantrel.GetSpecifiedText");
    const auto workflow = KTWorkflow::create();
    for (qsizetype index = 0; index < actionCount; ++index)
        workflow->addAction(installed->realAction()->copy());
    QUrl url = QUrl::fromLocalFile(scratchPath("Long.workflow"));
    workflow->writeToURL(url);
    return url;
}

/// A window that shows a document.
struct Editor : KTWorkflowControllerDelegate {
    explicit Editor(const QUrl& document)
    {
        window.setWidgetResizable(true);
        window.setWidget(view);
        window.resize(700, 700);
        window.show();
        // The delegate is set before the workflow, so that documentUndoManager() can already
        // answer when the controller gets its document.
        controller->setDelegate(this);
        controller->setWorkflow(KTWorkflow::createWithContentsOfURL(document));
        controller->setWorkflowView(view);
        settle();
    }

    std::shared_ptr<UndoManager> documentUndoManager() override { return undoManager; }

    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();
    std::shared_ptr<KTWorkflowController> controller = std::make_shared<KTWorkflowController>();
    // Members are destroyed in reverse order, so the window goes while the controller and the undo
    // manager still exist. It takes the view with it, which it owns since setWidget().
    QScrollArea window;
    KTWorkflowView* view = new KTWorkflowView;
};

void deleteSelection(Editor& editor)
{
    editor.view->selectAll();
    editor.view->deleteActionViews();
}

enum class Step { Open, Delete, Undo, Close };

/// Times one step in the life of a window.
void editor(benchmark::State& state, Step timed)
{
    const QUrl document = writeDocument(state.range());
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Editor> editor;
        // Runs a step and what it leaves to the event loop, with the clock running only if it is
        // the step under test. The number of boxes is checked with the clock paused, and not at
        // all once the editor is gone.
        const auto perform = [&](Step step, qsizetype boxesAfterwards, const auto& work) {
            if (step == timed)
                state.ResumeTiming();
            work();
            settle();
            if (step == timed)
                state.PauseTiming();
            if (editor && editor->view->actionViews().size() != boxesAfterwards)
                throw std::logic_error("The view has the wrong number of boxes.");
        };
        // With Step::Undo and 1,000 actions, opening leaves 1,000 boxes and deleting leaves 0,
        // both untimed; then undoing is timed and must bring back 1,000.
        perform(Step::Open, state.range(), [&] { editor.emplace(document); });
        if (timed == Step::Delete || timed == Step::Undo)
            perform(Step::Delete, 0, [&] { deleteSelection(*editor); });
        if (timed == Step::Undo)
            perform(Step::Undo, state.range(), [&] { editor->undoManager->undo(); });
        perform(Step::Close, 0, [&] { editor.reset(); });
        // The library pauses the clock itself when the loop ends and expects to find it running.
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    // With a fixed single iteration the library does not repeat the loop until the timed part is
    // long enough, which could take very long here because of the untimed steps.
    benchmark->Arg(100)->Arg(1000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(editor, open, Step::Open)->Apply(sizes);

/// A long workflow, from reading the file until the window shows it and has nothing left to do, in processor time of
/// every thread. The memory of the process at its largest is reported beside it.
void openLong(benchmark::State& state)
{
    const QUrl document = writeDocument(state.range());
    for (auto _ : state) {
        std::optional<Editor> editor;
        editor.emplace(document);
        if (editor->view->actionViews().size() != state.range())
            throw std::logic_error("The view has the wrong number of boxes.");
        // Closing belongs to the iteration but not to the figure.
        state.PauseTiming();
        editor.reset();
        settle();
        state.ResumeTiming();
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the peak since the process started, so benchmarks
    // that ran earlier count too.
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(openLong)->Arg(1000)->Arg(5000)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(editor, delete, Step::Delete)->Apply(sizes);
BENCHMARK_CAPTURE(editor, undo, Step::Undo)->Apply(sizes);
BENCHMARK_CAPTURE(editor, close, Step::Close)->Apply(sizes);

// Ten times the actions go with a figure of 12, five times with 6. As && stops at the first false,
// a promise is made only if those before it returned true.
const bool promised
    = promise({ "Opening 1,000 actions in the editor against 100", "editor/open/1000", "editor/open/100", 12 })
    && promise({ "Selecting and deleting 1,000 actions against 100", "editor/delete/1000", "editor/delete/100", 12 })
    && promise({ "Undoing the deletion of 1,000 actions against 100", "editor/undo/1000", "editor/undo/100", 12 })
    && promise({ "Closing a window of 1,000 actions against 100", "editor/close/1000", "editor/close/100", 12 })
    && promise({ "Opening 5,000 actions in the editor against 1,000, in processor time", "openLong/5000",
        "openLong/1000", 6 });

} // namespace
} // namespace kestrune
