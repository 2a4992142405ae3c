/*
 * Drives a KTWorkflowController through runs, steps, pauses, stops, failures and edits, and checks
 * what it reports. Host, the delegate, and View, which is display and window in one, note their
 * callbacks as short words; a test calls the controller, waits for a word to come, and compares
 * the list. The fixture installs small shell actions, connects workflow, host and view to the
 * controller, and gives the workflow the input "a", "b". Tests on ControllerOnEitherRoad run
 * twice, out of process and in process, and expect the same events from both. Actions have to be
 * added before a run begins, since adding one ends it.
 */
#include "Engine/Core/KTErrors.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Engine/Workflow/Running/KTRunner.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

using namespace kestrune;
using testing::ElementsAre;
using testing::IsEmpty;
using Button = KTAlert::Button;

namespace {

using ActionRef = std::shared_ptr<KTAction>;

struct Host : KTWorkflowControllerDelegate {
    QStringList events;
    Error error;
    bool wasModified = false;
    // Called from didRun, once for each time it is set.
    std::function<void()> whenRun;
    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();

    /// Serves events until that one has come, and answers and forgets all that came.
    QStringList takeThrough(const QString& event)
    {
        // A word that is already in the list ends the wait at once. To wait for a second
        // "didPause", a test must first have taken the earlier one.
        EXPECT_TRUE(waitUntil([&] { return events.contains(event); })) << qPrintable(events.join(", "));
        return std::exchange(events, {});
    }

    std::shared_ptr<UndoManager> documentUndoManager() override { return undoManager; }
    void workflowControllerWorkflowWasModified(KTWorkflowController&, const std::shared_ptr<KTWorkflow>&) override
    {
        // Kept as a flag outside the event list, so that exact comparisons of the list do not
        // depend on when a modification is reported.
        wasModified = true;
    }
    void workflowControllerWillRun(KTWorkflowController&) override { events << "willRun"; }
    void workflowControllerWillStop(KTWorkflowController&) override { events << "willStop"; }
    void workflowControllerWillPause(KTWorkflowController&) override { events << "willPause"; }
    void workflowControllerDidPause(KTWorkflowController&) override { events << "didPause"; }
    void workflowControllerDidStop(KTWorkflowController&) override { events << "didStop"; }
    void workflowControllerDidResumeWithAction(KTWorkflowController&, const ActionRef&) override
    {
        events << "didResume";
    }
    void workflowControllerDidRun(KTWorkflowController&) override
    {
        events << "didRun";
        // The function is moved out of the member before it is called. It can therefore store a
        // successor in whenRun without destroying itself while it runs, and a later didRun finds
        // nothing unless it did so.
        if (whenRun)
            std::exchange(whenRun, {})();
    }
    void workflowControllerDidError(KTWorkflowController&, const Error& reported) override
    {
        events << "didError";
        error = reported;
    }
    void workflowControllerWillRunAction(KTWorkflowController& controller, const ActionRef& action) override
    {
        // The action must be the one in the controller's own workflow, also when the run happens
        // in another process, and it must already count as running when the delegate hears of it.
        EXPECT_EQ(action->workflow(), controller.workflow());
        EXPECT_TRUE(controller.isActionRunning(action));
        events << "will " + action->name();
    }
    void workflowControllerDidRunAction(KTWorkflowController&, const ActionRef& action) override
    {
        events << "did " + action->name();
    }
};

struct View final : KTWorkflowDisplay, KTWorkflowWindow {
    QStringList events;
    QList<KTAlert> alerts;
    // A test sets this before the call that may ask; each alert gets the same answer until it is
    // changed.
    KTAlert::Answer answer;
    Qt::KeyboardModifiers keys;

    void setWorkflowController(const std::shared_ptr<KTWorkflowController>& controller) override
    {
        events << (controller ? "bound" : "unbound");
    }
    KTWorkflowWindow* workflowWindow() override { return this; }
    void loadWorkflow(const std::shared_ptr<KTWorkflow>&) override { events << "load"; }
    void addAction(const ActionRef& action) override { events << "add " + action->name(); }
    void removeAction(const ActionRef& action) override { events << "remove " + action->name(); }
    void workflowControllerDidError(const Error&) override { events << "didError"; }
    void workflowControllerWillStep() override { events << "willStep"; }

    bool hasWindowController() const override { return true; }
    Qt::KeyboardModifiers modifierKeys() const override { return keys; }
    void beginAlert(const KTAlert& alert, std::function<void(KTAlert::Answer)> handler) override
    {
        // The handler is called before this method returns, so a test can look at the outcome
        // right after the call that raised the alert.
        handler(runAlert(alert));
    }
    KTAlert::Answer runAlert(const KTAlert& alert) override
    {
        alerts << alert;
        return answer;
    }
};

class Controller : public testing::Test {
protected:
    Controller()
    {
        installShellAction({ .name = "Upper" }, "tr a-z A-Z");
        installShellAction({ .name = "Fails" }, "exit 3");
        // The shell kills its parent, the process that runs the action. This belongs in a run out
        // of process, because in process the parent would be the test program.
        installShellAction({ .name = "Kills" }, "kill -KILL $PPID");
        // Polls for the gate file and then hands its input on unchanged. Until openGate is called
        // the action cannot finish, which gives a test time to act in the middle of a run.
        installShellAction({ .name = "Waits" }, "until [ -e '" + m_gate.toUtf8() + "' ]; do sleep 0.02; done; cat");
        // Puts "!" after each line it gets, so the number of marks tells how many of these actions
        // an item went through.
        installShellAction(
            { .name = "Each", .container = KTSingleContainer, .extra = { { "KTApplication", "Shell" } } },
            "sed 's/$/!/'");
        // The view is connected after the workflow. The last test relies on this order: its list
        // begins with "bound", with no "load" in it.
        controller->setDelegate(&host);
        controller->setWorkflow(workflow);
        controller->setWorkflowView(&view);
        workflow->setInput(Array { "a", "b" });
    }

    void add(const QStringList& names)
    {
        // The order of the names becomes the order of workflow->actions(), which the tests index.
        for (const QString& name : names)
            ASSERT_TRUE(workflow->_addActionWithBundleIdentifier("test." + name));
    }
    void openGate() const { writeFile(m_gate, ""); }

    Host host;
    View view;
    const std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    // Not const, since one test releases it from a callback. Being declared after host and view,
    // it is destroyed before them.
    std::shared_ptr<KTWorkflowController> controller = std::make_shared<KTWorkflowController>();

private:
    const QString m_gate = scratchPath("gate");
};

/// The parameter is whether the run is in process.
class ControllerOnEitherRoad : public Controller, public testing::WithParamInterface<bool> {
protected:
    // The base constructor has already made the controller, so the road is settled before the test
    // body runs.
    ControllerOnEitherRoad() { controller->setRunLocally(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(, ControllerOnEitherRoad, testing::Bool());

} // namespace

TEST_P(ControllerOnEitherRoad, RunsOnceAndLeavesEachOutputWithItsAction)
{
    add({ "Upper", "Each", "Each" });
    QList<Value> canRun;
    const auto observation = controller->observe("canRun", [&](const Change& change) { canRun << change.newValue; });
    controller->run();
    EXPECT_EQ(controller->isRunningLocally(), GetParam());
    // Neither this call nor the step may start another run or disturb the first. The single
    // "willRun" counted below shows it.
    controller->run();
    controller->step();

    const QStringList events = host.takeThrough("didRun");
    // The exact order is checked up to the first "will Each"; what follows from the two Each
    // actions is counted instead.
    EXPECT_THAT(events.mid(0, 4), ElementsAre("willRun", "will Upper", "did Upper", "will Each"));
    // Two Each actions with two items each, "A" and "B", make four.
    EXPECT_EQ(events.count("did Each"), 4);
    EXPECT_EQ(events.count("willRun"), 1);
    EXPECT_EQ(workflow->actions()[0]->output(), Value(Array { "A", "B" }));
    // The first Each gives "A!" and "B!", two marks. The second gives "A!!" and "B!!", so the
    // workflow's output holds the pair "!!" twice.
    EXPECT_EQ(workflow->actions()[1]->output().description().count(u'!'), 2);
    EXPECT_EQ(workflow->output().description().count("!!"), 2);
    EXPECT_TRUE(workflow->actions()[0]->hasBeenRun());
    // The observer must have seen running forbidden during the run and allowed again by the time
    // didRun was taken.
    EXPECT_TRUE(canRun.contains(false));
    EXPECT_EQ(canRun.last(), Value(true));
}

TEST_P(ControllerOnEitherRoad, PausesStepsAndResumesTheSameRun)
{
    add({ "Waits", "Upper", "Upper" });
    controller->run();
    // Waiting here makes sure that the action is under way, so the pause falls inside it.
    host.takeThrough("will Waits");
    controller->pause();
    host.takeThrough("willPause");
    // A pause does not cut the current action short. "willPause" comes while Waits is still held,
    // and "didPause" follows once the gate lets it finish.
    openGate();
    EXPECT_THAT(host.takeThrough("didPause"), ElementsAre("did Waits", "didPause"));
    EXPECT_TRUE(controller->isPaused() && controller->canRun());
    EXPECT_FALSE(view.events.contains("willStep"));

    // Stepping from a pause goes on with the same run: "didResume" comes instead of "willRun", one
    // action runs, and the run pauses again. The view hears "willStep" for this call but did not
    // for the pause before.
    controller->step();
    EXPECT_THAT(host.takeThrough("didPause"), ElementsAre("didResume", "will Upper", "did Upper", "didPause"));
    EXPECT_EQ(view.events.count("willStep"), 1);
    controller->run();
    EXPECT_THAT(host.takeThrough("didRun"), ElementsAre("didResume", "will Upper", "did Upper", "didRun"));
}

TEST_P(ControllerOnEitherRoad, StopsTheRunWhenAnActionIsAdded)
{
    add({ "Waits" });
    controller->run();
    host.takeThrough("will Waits");
    // Adding Waits may have set the flag already; clearing it ties the later check to the second
    // add.
    host.wasModified = false;
    add({ "Upper" });
    // The gate is still closed, so the stop has to end Waits in the middle, and no "did Waits"
    // appears.
    EXPECT_THAT(host.takeThrough("didStop"), ElementsAre("willStop", "didStop"));
    EXPECT_TRUE(waitUntil([&] { return host.wasModified; }));

    // With the gate open Waits passes "a" and "b" straight on, and Upper makes "A" and "B" of
    // them.
    openGate();
    controller->run();
    host.takeThrough("didRun");
    EXPECT_EQ(workflow->output(), Value(Array { "A", "B" }));
}

TEST_F(Controller, StopsAPausedRunThatLosesTheActionItStandsAt)
{
    add({ "Each", "Upper" });
    // A step with no run under way starts one and pauses it after the first action, here Each.
    controller->step();
    host.takeThrough("didPause");
    workflow->removeAction(workflow->actions().first());
    EXPECT_THAT(host.takeThrough("didStop"), ElementsAre("willStop", "didStop"));

    // The new run begins with the workflow's input again. Had the output of the removed Each been
    // kept, the result would be "A!" and "B!".
    controller->run();
    host.takeThrough("didRun");
    EXPECT_EQ(workflow->output(), Value(Array { "A", "B" }));
}

TEST_P(ControllerOnEitherRoad, NamesItsOwnActionInAFailure)
{
    add({ "Upper", "Fails" });
    controller->run();
    host.takeThrough("didError");
    EXPECT_EQ(host.error.code(), KTActionFailedError);
    // The error must carry the very action object of this workflow, not a counterpart from the
    // runner process.
    EXPECT_EQ(host.error.details()[KTActionErrorKey].as<KTAction>(), workflow->actions()[1]);
    // This is the status of "exit 3" in the Fails action.
    EXPECT_EQ(workflow->actions()[1]->errorNumber(), 3);
    EXPECT_TRUE(view.events.contains("didError") && controller->canRun());
}

TEST_P(ControllerOnEitherRoad, LetsItsDelegateRunAgainOrReleaseItWhenARunEnds)
{
    add({ "Upper" });
    // The first didRun clears the list and starts a second run from inside the callback; the
    // second didRun releases the controller, also from inside. Since the first "didRun" is cleared
    // before the waiting test can see it, the list below belongs wholly to the second run.
    host.whenRun = [&] {
        host.events.clear();
        host.whenRun = [&] { controller.reset(); };
        controller->run();
    };
    controller->run();
    EXPECT_THAT(host.takeThrough("didRun"), ElementsAre("willRun", "will Upper", "did Upper", "didRun"));
    // Releasing the controller must also let go of the view, possibly a little later, hence the
    // wait.
    EXPECT_TRUE(waitUntil([&] { return view.events.last() == "unbound"; }));
}

TEST_F(Controller, GivesOneRealErrorWhenTheRunnerProcessDiesOrIsMissing)
{
    add({ "Kills" });
    controller->run();
    // The death of the process ends the run with one error and with neither "didRun" nor
    // "didStop".
    EXPECT_THAT(host.takeThrough("didError"), ElementsAre("willRun", "will Kills", "didError"));
    EXPECT_EQ(host.error, Error(KTErrorDomain, 0));
    EXPECT_TRUE(controller->canRun() && !controller->runner());

    // With the system library folder pointed at an empty place there is no runner to start.
    const auto system = Locations::replace(Folder::SystemLibrary, scratchPath("empty"));
    controller->run();
    // Checked without waiting: the failure is reported before run returns, and no "willRun"
    // precedes it.
    EXPECT_THAT(host.events, ElementsAre("didError"));
    EXPECT_EQ(host.error.description(), "Kestrune Runner could not be started.");
}

TEST_F(Controller, StopsARunnerProcessThatHasNotStartedYet)
{
    add({ "Upper" });
    controller->run();
    controller->stop();
    // No events are served between run and stop. The end of the process that stop brings about
    // must not be told as a failure.
    EXPECT_THAT(host.takeThrough("didStop"), testing::Not(testing::Contains("didError")));
}

TEST_F(Controller, ChoosesTheRoadByCommandDefaultAndOptionKey)
{
    add({ "Waits" });
    // The first row alone leaves the process: a local run goes out when the default is set and
    // Option is held. Without the default the key changes nothing, and a step stays in process
    // even when runsLocally is false.
    const struct {
        bool runsLocally, hasDefault, holdsOption, steps, isLocal;
    } cases[] = { { true, true, true, false, false }, { true, true, false, false, true },
        { true, false, true, false, true }, { false, false, false, true, true } };
    for (const auto& row : cases) {
        controller->setRunLocally(row.runsLocally);
        UserDefaults::standard().set(KTRunLocally, row.hasDefault);
        view.keys = row.holdsOption ? Qt::AltModifier : Qt::NoModifier;
        row.steps ? controller->step() : controller->run();
        // A runner in process works on the workflow object itself; one for another process holds a
        // different one.
        EXPECT_EQ(controller->runner()->workflow() == workflow, row.isLocal);
        // Waits would hold the run open, and a run started during another is ignored, so each row
        // has to end before the next.
        controller->stop();
        host.takeThrough("didStop");
    }
}

TEST_F(Controller, WarnsThatAServiceGetsNoInputUntilTheWarningIsSuppressed)
{
    add({ "Upper" });
    workflow->_setWorkflowPersonality(
        KTWorkflowPersonality::workflowPersonalityForTypeIdentifier(KTWorkflowTypeIdentifierServicesMenu));
    // Alternate calls the run off both times. The second answer also suppresses the warning, which
    // counts although the run was declined, so the third attempt starts with no alert.
    view.answer = { Button::Alternate, false };
    controller->run();
    view.answer = { Button::Alternate, true };
    controller->step();
    EXPECT_EQ(view.alerts.size(), 2);
    EXPECT_EQ(controller->runner(), nullptr);

    controller->run();
    EXPECT_EQ(view.alerts.size(), 2);
    host.takeThrough("didRun");
}

TEST_F(Controller, AsksBeforeRemovingAVariable)
{
    // Here suppression counts only together with consent. The first answer declines and
    // suppresses, yet the second round asks again. The third consents and suppresses, so the
    // fourth raises no alert, the count stays at 3, and the variable goes although the prepared
    // answer would decline.
    const struct {
        KTAlert::Answer answer;
        qsizetype alertCount = 0;
        bool isRemoved = false;
    } steps[] = { { { Button::Alternate, true }, 1, false }, { { Button::Default, false }, 2, true },
        { { Button::Default, true }, 3, true }, { { Button::Alternate, false }, 3, true } };
    for (const auto& step : steps) {
        // Each round works on a fresh variable, and on the one addVariable returns.
        const auto variable
            = controller->addVariable(std::make_shared<KTVariable>("Note", KTVariableIdentifier::Text, ""));
        view.answer = step.answer;
        controller->removeVariable(variable);
        EXPECT_EQ(view.alerts.size(), step.alertCount);
        EXPECT_EQ(workflow->containsVariable(variable), !step.isRemoved);
    }
    EXPECT_EQ(view.alerts.first().message, "Are you sure you want to remove the variable “Note” from your workflow?");
}

TEST_F(Controller, PassesEditsOfTheBoundWorkflowOnlyToTheView)
{
    add({ "Upper" });
    // The controller's undo manager comes from the host, so undoing there takes the added action
    // back out, and the view is told as for any removal.
    host.undoManager->undo();
    EXPECT_THAT(std::exchange(view.events, {}), ElementsAre("bound", "add Upper", "remove Upper"));

    controller->setWorkflow(KTWorkflow::create());
    // Setting the workflow that is already bound must not make the view load again.
    controller->setWorkflow(controller->workflow());
    // This goes to the fixture's first workflow, which the controller has let go, so the view
    // hears no "add Upper".
    add({ "Upper" });
    // Loading is put off until events are served, so nothing has reached the view yet.
    EXPECT_THAT(view.events, IsEmpty());
    EXPECT_TRUE(waitUntil([&] { return !view.events.isEmpty(); }));
    EXPECT_THAT(view.events, ElementsAre("load"));
}
