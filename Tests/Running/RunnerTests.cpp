/*
 * Runs workflows made of small test actions and checks the callbacks, inputs and outputs that
 * result. A test usually builds a TestRun, lets runToEnd wait for "didFinish" and compares the
 * events with an exact list, so an extra callback fails it as surely as a missing one. To step in
 * midway, a test sets the recorder's reaction, which acts from within a callback, or waits until
 * an action has started and then pauses, stops or finishes it from outside. The tests go from
 * plain runs through loops, pauses and stops to failures.
 */
#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Workflow/Running/KTRunActionOperation.h"
#include "Engine/Workflow/Running/KTRunErrors.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Completion.h"
#include "Platform/System/Termination.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/Support/ManualClock.h"

#include <QFileInfo>

namespace kestrune {
namespace {

using Events = QStringList;

std::shared_ptr<TestAction> echo(const QString& name)
{
    return TestAction::create({ .name = name });
}

std::shared_ptr<TestAction> single(const QString& name, const QString& application = "Editor")
{
    // The application decides what loops together: two adjoining single actions of "Editor" repeat
    // for each item, while one of "Editor" next to one of "Other" do not.
    const TestActionInfo info {
        .name = name, .container = KTSingleContainer, .extra = Dictionary { { "Application", application } }
    };
    // Appending the name makes the path of an item visible: "a" that went through A and then B
    // comes out as "aAB".
    return TestAction::create(info, [name](const Value& item) -> Value { return item.toString() + name; });
}

void finish(KTAction& action, const Value& output)
{
    // The output has to be in place before the report, because the report lets the run go on.
    action.setOutput(output);
    action.finishRunningWithError();
}

// An action that can be paused in the midst of its work. Starting it only raises a flag, so it
// stays at work until the test itself calls finishRunningWithError; the other overrides record
// that they were called, and in which order.
class PausableAction : public KTBundleAction {
public:
    void runAsynchronouslyWithInput(const Value&) override { hasStarted = true; }
    void pause() override { calls.append("pause"); }
    void resume() override { calls.append("resume"); }
    void stop() override { calls.append("stop"); }

    // Atomic, as the test polls it while the start may happen on another thread.
    std::atomic<bool> hasStarted = false;
    QStringList calls;
};
KT_REGISTER_ACTION(PausableAction, KTBundleAction)

TEST(Runner, RunsActionsInOrderAndTellsDelegateAndOwner)
{
    const auto first = TestAction::create({ .name = "A" }, [](TestAction& action, const Value&, Error*) -> Value {
        // The process must not be ended abruptly while an action is at work.
        EXPECT_FALSE(Termination::isSuddenTerminationEnabled());
        action.setProgressValue(0.5);
        action.logMessageWithLevel(KTLogLevelInfo, "%d%%", 50);
        return Array { "a" };
    });
    const TestRun run({ first, echo("B") });
    const auto owner = std::make_shared<RunRecorder>();
    // The owner is a second recorder. Since runToEnd empties only the delegate's list, the owner's
    // still holds the whole run afterwards.
    run.runner->setOwner(owner);
    Array notified;
    const auto observation = NotificationCenter::observe(
        KTRunCompletedNotification, [&](const Notification& notification) { notified.append(notification.object); });

    const Events expected { "willRun", "will A", "progress 0.5", "log 1 50%", "did A", "will B", "did B", "didRun",
        "didFinish" };
    EXPECT_EQ(run.runToEnd(), expected);
    EXPECT_EQ(owner->events, expected);
    // B hands on what it gets, so the output of the workflow is still the one that A made.
    EXPECT_EQ(run.workflow->output(), Value(Array { "a" }));
    EXPECT_EQ(notified.firstObject(), Value(first->UUID()));
    EXPECT_TRUE(run.runner->isIdle());
    // Once the run is over, the action must be tied to neither the runner nor a delegate.
    EXPECT_FALSE(first->runner() || first->_delegate());
}

TEST(Runner, SkipsDisabledActionsAndConvertsAcrossThem)
{
    const QString file = writeFile(scratchPath("a b.txt"), "");
    // The types of A and B differ, and a disabled action stands between them. The conversion must
    // therefore be chosen from the neighbours that really run, not from those next to each other
    // in the list.
    const auto source = TestAction::create(
        { .name = "A", .provides = { TypeId::CocoaPath } }, [&](const Value&) -> Value { return Array { file }; });
    const auto target = TestAction::create({ .name = "B", .accepts = { TypeId::ScriptAlias } });
    const KTActionList disabled { echo("first"), echo("middle"), echo("last") };
    const TestRun run({ disabled[0], source, disabled[1], target, disabled[2] });
    for (const auto& action : disabled)
        action->setDisabled(true);

    EXPECT_EQ(run.runToEnd(),
        (Events {
            "willRun", "will A", "did A", "willConvert", "didConvert", "will B", "did B", "didRun", "didFinish" }));
    // Even a single file arrives in a list, and B is called just once.
    EXPECT_EQ(target->inputs(), QList<Value> { Descriptor::list({ *Descriptor::alias(file) }) });
}

TEST(Runner, FitsTheWorkflowInputToTheFirstAction)
{
    const auto action = TestAction::create({ .accepts = { TypeId::ScriptText, TypeId::CocoaString } });
    TestRun({ action }).runToEnd();
    EXPECT_EQ(action->inputs(), QList<Value> { Array { "x" } }) << "an accepted type wins over an earlier conversion";

    // The input cannot be fitted to the first action, so the run fails after "willRun" without a
    // "will" line for the action, but it still ends with "didFinish".
    const TestRun hopeless({ TestAction::create({ .accepts = { "test.unreachable" } }) });
    EXPECT_EQ(hopeless.runToEnd(), (Events { "willRun", "didError", "didFinish" }));
    EXPECT_EQ(hopeless.recorder->error.code(), KTNoConversionError);

    // Missing input is no error: it is logged at level 2 and the run goes on to "didRun".
    EXPECT_THAT(TestRun({ echo("A") }, Value()).runToEnd(),
        testing::IsSupersetOf(Events { "log 2 The action “A” was not supplied with the required data.", "didRun" }));
}

TEST(Runner, RefusesAWorkflowWithAMissingAction)
{
    const Error missing = KTError(KTActionNotFoundError, "Missing");
    const TestRun run({ echo("A"), KTPlaceholderAction::create({}, missing) });
    // Not runToEnd, which would wait in vain: a refused workflow reports "didError" alone, with
    // neither "willRun" nor "didFinish", and does so before run returns.
    run.runner->run();

    EXPECT_EQ(run.recorder->events, Events { "didError" });
    EXPECT_EQ(run.recorder->error.code(), KTGeneralError);
    // The general error carries a list with the error of each missing action, here just one.
    EXPECT_EQ(run.recorder->error.details()[KTActionErrorKey], Value(Array { missing }));
    EXPECT_TRUE(run.runner->isIdle());
}

TEST(Runner, GivesEachRunAPrivateFolderAndRemovesIt)
{
    QStringList folders;
    const auto action = TestAction::create({}, [&](TestAction& self, const Value&, Error*) {
        folders.append(self.parameters()[KTTemporaryItemsPathParameter].toString());
        // The mask covers Qt's permission bits for the group and for others, so the folder above
        // the action's own must be open to its owner alone.
        EXPECT_EQ(QFileInfo(folders.last() + "/..").permissions() & 0x77, 0);
        writeFile(folders.last() + "/scrap", "x");
        return Value();
    });
    const TestRun run({ action });
    run.runToEnd();
    run.runToEnd();

    ASSERT_EQ(folders.size(), 2);
    // The path ends with the workflow's UUID, the number of the run and the action's identifier;
    // the second run therefore has a 2 and shares no folder with the first.
    EXPECT_TRUE(folders[1].endsWith(run.workflow->UUID() + "/2/test.TestAction")) << qPrintable(folders[1]);
    // Leaves out the last two parts of the path, the action's and the run's, and so checks that
    // the workflow's folder is gone too, even though the action left a file inside.
    EXPECT_FALSE(QFileInfo::exists(folders[0].section('/', 0, -3)));
}

TEST(RunnerLoop, RepeatsSingleActionsOfOneApplicationForEachItem)
{
    const auto after = echo("C");
    const TestRun run({ single("A"), single("B"), after }, Array { "a", "b", "c" });

    // The space in the filter matters: it keeps "will A" but drops "willRun".
    EXPECT_EQ(run.runToEnd().filter("will "),
        (Events { "will A", "will B", "will A", "will B", "will A", "will B", "will C" }));
    // Each item goes through A and B before the next one starts, and C then runs once with all the
    // results in one list.
    EXPECT_EQ(after->inputs(), (QList<Value> { Array { "aAB", "bAB", "cAB" } }));
    // An action inside the loop also ends up with the outputs of all its turns, not just the last.
    EXPECT_EQ(run.workflow->actions().first()->output(), Value(Array { "aA", "bA", "cA" }));
}

TEST(RunnerLoop, ASingleActionThatNothingJoinsGetsTheFirstItem)
{
    const TestRun run({ single("A"), single("B", "Other") }, Array { "a", "b" });
    run.runToEnd();
    // Without a loop, A takes "a" and "b" is left out. The output is a plain value, not a list of
    // one.
    EXPECT_EQ(run.workflow->output(), Value("aAB"));
}

TEST(RunnerLoop, CollectsDescriptorsAndSkipsItemsWithoutOutput)
{
    const auto text = Descriptor::text;
    // Gives nil for "b" and hands the other items on.
    const auto filter = TestAction::create(
        { .accepts = { TypeId::ScriptText }, .provides = { TypeId::ScriptText }, .container = KTSingleContainer },
        [&](const Value& item) { return item == Value(text("b")) ? Value() : item; });
    const auto generic = TestAction::create({ .accepts = { "*" }, .provides = { "*" } });
    TestRun({ filter, generic }, Descriptor::list({ text("a"), text("b"), text("c") })).runToEnd();

    // Three calls but two collected items: a nil output leaves no gap in the list that follows.
    EXPECT_EQ(filter->inputs().size(), 3);
    EXPECT_EQ(generic->inputs(), QList<Value> { Descriptor::list({ text("a"), text("c") }) });
}

TEST(RunnerLoop, ItsActionsReadWhereTheLoopIsFromTheirRunner)
{
    // Whether the turns run one by one or all at once on the action's thread.
    for (const bool followsEachTurn : { true, false }) {
        Array seen;
        const TestActionInfo info {
            .name = "B", .container = KTSingleContainer, .extra = Dictionary { { "Application", "Editor" } }
        };
        const auto reader = TestAction::create(info, [&](TestAction& self, const Value& item, Error*) -> Value {
            const auto runner = self.runner();
            // Read from inside the action, since these values hold only during the turn. In the
            // first turn over "a" and "b" they are index 0 of 2, the whole input, "aA" as A has
            // just made it, and no last run action.
            seen.append(Array { runner->loopIndex(), runner->numberOfTimesToLoop(), runner->loopData(),
                runner->currentData(), Value(runner->lastRunAction() != nullptr) });
            return item;
        });
        const TestRun run({ single("A"), reader }, Array { "a", "b" });
        // Both ways of running the loop must give its actions the same view of it.
        run.recorder->followsEachTurn = followsEachTurn;
        run.runToEnd();

        EXPECT_EQ(seen,
            (Array {
                Array { 0, 2, Array { "a", "b" }, "aA", false }, Array { 1, 2, Array { "a", "b" }, "bA", false } }));
        // Nothing of the loop may be left on the runner after the run.
        EXPECT_TRUE(run.runner->loopData().isNil());
        EXPECT_EQ(run.runner->numberOfTimesToLoop(), 0);
    }
}

TEST(RunnerLoop, RunsItsTurnsAtOnceForReceiversThatDoNotFollowThem)
{
    const auto after = echo("C");
    const TestRun run({ single("A"), single("B"), after }, Array { "a", "b", "c" });
    run.recorder->followsEachTurn = false;
    // Three turns of two actions and then C make 3 * 2 + 1 = 7 starts.
    int starts = 0;
    const auto subscription
        = NotificationCenter::observe(KTRunStartedNotification, [&](const Notification&) { ++starts; });

    // The loop shows as one block: "will" for its first action only, then one "did" for each of
    // its actions, however many items there are.
    EXPECT_EQ(
        run.runToEnd(), (Events { "willRun", "will A", "did A", "did B", "will C", "did C", "didRun", "didFinish" }));
    EXPECT_EQ(after->inputs(), (QList<Value> { Array { "aAB", "bAB", "cAB" } }));
    EXPECT_EQ(run.workflow->actions().first()->output(), Value(Array { "aA", "bA", "cA" }));
    EXPECT_EQ(starts, 7) << "Each action's start in each turn is still announced.";
}

TEST(RunnerLoop, TurnsRunAtOnceEndAtAnErrorOrAPause)
{
    const TestActionInfo info {
        .name = "B", .container = KTSingleContainer, .extra = Dictionary { { "Application", "Editor" } }
    };
    // Fails in the second turn, when A has made "bA" out of "b".
    const auto failing = TestAction::create(info, [](TestAction&, const Value& item, Error* error) -> Value {
        if (item == Value("bA"))
            reportError(error, KTErrorWithMessage("Broken"));
        return item;
    });
    const TestRun failed({ single("A"), failing, echo("C") }, Array { "a", "b", "c" });
    failed.recorder->followsEachTurn = false;
    EXPECT_EQ(failed.runToEnd(), (Events { "willRun", "will A", "didError", "didFinish" }));
    // The error names B, the action that failed, although only A had been announced with a "will"
    // line.
    EXPECT_EQ(failed.runner->currentError().details()[KTActionErrorKey].as<KTAction>(), failing);
    // The third item never reaches B, as the error ends the remaining turns as well.
    EXPECT_EQ(failing->inputs(), (QList<Value> { "aA", "bA" }));

    const auto second = single("B");
    const TestRun paused({ single("A"), second }, Array { "a", "b", "c" });
    paused.recorder->followsEachTurn = false;
    // Pauses once only. Resuming announces "will A" again, and without the flag that would pause
    // the run a second time.
    paused.recorder->reaction = [&, isFirst = true](const QString& event) mutable {
        if (event == "will A" && std::exchange(isFirst, false))
            paused.runner->pause();
    };
    paused.runner->run();
    // The pause is asked for before the first turn has begun. That turn is still completed and
    // reported, and the run stops before the second.
    EXPECT_EQ(paused.recorder->takeThrough("didPause"),
        (Events { "willRun", "will A", "willPause", "did A", "did B", "didPause" }));
    EXPECT_EQ(second->inputs(), (QList<Value> { "aA" }));
    // Running a paused runner resumes it, so this list starts with "didResume" and has no second
    // "willRun".
    EXPECT_EQ(paused.runToEnd(), (Events { "didResume", "will A", "did A", "did B", "didRun", "didFinish" }));
    // The result of the turn before the pause is kept and joined with those of the two turns after
    // it.
    EXPECT_EQ(paused.workflow->output(), Value(Array { "aAB", "bAB", "cAB" }));
}

TEST(RunnerLoop, HonoursAPauseBetweenItems)
{
    const TestRun run({ single("A"), single("B") }, Array { "a", "b" });
    // Here the receiver follows each turn, so the pause can be asked for in the middle of one, at
    // "will B".
    run.recorder->reaction = [&, isFirst = true](const QString& event) mutable {
        if (event == "will B" && std::exchange(isFirst, false))
            run.runner->pause();
    };
    run.runner->run();
    // Skips "willRun", "will A" and "did A". B is allowed to finish, and the pause falls between
    // the items.
    EXPECT_EQ(run.recorder->takeThrough("didPause").mid(3), (Events { "will B", "willPause", "did B", "didPause" }));
    // Set while the run is paused, and nil again once it has finished.
    EXPECT_EQ(run.runner->lastRunAction(), run.workflow->actions().last());

    EXPECT_EQ(run.runToEnd().mid(0, 2), (Events { "didResume", "will A" }));
    EXPECT_EQ(run.workflow->output(), Value(Array { "aAB", "bAB" }));
    EXPECT_EQ(run.runner->lastRunAction(), nullptr);
}

TEST(RunnerLoop, ALoopActionStartsTheWorkflowOver)
{
    const auto first = echo("A");
    // Sends the workflow back on its first start only. On the second it finishes with its input,
    // as it would otherwise loop without end.
    const auto loop = AsynchronousTestAction::create({ .name = "L" }, [](auto& self, const Value& input) {
        if (self.startCount() == 1)
            self.runner()->loopWorkflowFromAction(sharedFrom(&self), Array { "y" });
        else
            finish(self, input);
    });
    const TestRun run({ first, loop, echo("B") });

    // Looping back counts as the end of L, so "did L" comes before A starts anew. B runs only
    // after the second pass.
    EXPECT_EQ(run.runToEnd(),
        (Events { "willRun", "will A", "did A", "will L", "did L", "will A", "did A", "will L", "did L", "will B",
            "did B", "didRun", "didFinish" }));
    // On the second pass A gets the value handed to the loop instead of the workflow's own input.
    EXPECT_EQ(first->inputs(), (QList<Value> { Array { "x" }, Array { "y" } }));
}

TEST(RunnerPause, StepsOneActionAtATimeAndForgetsTheStepAfterTheRun)
{
    const TestRun run({ echo("A"), echo("B"), echo("C") });
    // On an idle runner, step starts the run. The pause after the action is part of the step, so
    // no "willPause" is announced.
    run.runner->step();
    EXPECT_EQ(run.recorder->takeThrough("didPause"), (Events { "willRun", "will A", "did A", "didPause" }));
    run.runner->step();
    EXPECT_EQ(run.recorder->takeThrough("didPause"), (Events { "didResume", "will B", "did B", "didPause" }));
    run.runner->step();
    // The third step reaches the end of the workflow and finishes the run instead of pausing.
    EXPECT_EQ(
        run.recorder->takeThrough("didFinish"), (Events { "didResume", "will C", "did C", "didRun", "didFinish" }));

    // A plain run after a stepped one must go through all three actions without a halt.
    EXPECT_FALSE(run.runToEnd().contains("didPause"));
}

TEST(RunnerPause, AnActionThatCanPauseDoesSoAtOnce)
{
    const auto action = std::make_shared<PausableAction>();
    setUpTestAction(*action, { .name = "A" });
    const TestRun run({ action });
    run.runner->run();
    // The action must have started, or the pause would wait for its end, as the next test shows.
    ASSERT_TRUE(waitUntil([&] { return action->hasStarted.load(); }));

    run.runner->pause();
    // Paused as soon as the call returns, with the action still unfinished.
    EXPECT_TRUE(run.runner->isPaused());
    // Resumes the action itself, which is why the line reads "didResume A"; after a pause between
    // actions it is a bare "didResume".
    run.runner->run();
    run.runner->stopWithError(KTError(KTUserCancelledError, "Cancelled"));
    // A second stop must change nothing: "willStop", "didStop" and "didFinish" each appear once.
    run.runner->stopWithError({});

    EXPECT_EQ(run.recorder->events,
        (Events { "willRun", "will A", "willPause", "didPause", "didResume A", "willStop", "didStop", "didFinish" }));
    EXPECT_EQ(action->calls, (QStringList { "pause", "resume", "stop" }));
    // The run is over but the action has not reported its end, so the test does that for it.
    action->finishRunningWithError();
}

TEST(RunnerPause, AnActionThatHasNotStartedIsNotPausedButWaitedFor)
{
    const auto action = std::make_shared<PausableAction>();
    setUpTestAction(*action, { .name = "A" });
    const TestRun run({ action, echo("B") });
    // "will A" is announced before the action starts, so there is nothing yet that could be
    // paused. The action runs to its end untouched, and the run pauses after it.
    run.recorder->reaction = [&](const QString& event) {
        if (event == "will A")
            run.runner->pause();
    };
    run.runner->run();
    ASSERT_TRUE(waitUntil([&] { return action->hasStarted.load(); }));
    EXPECT_TRUE(action->calls.isEmpty());

    action->finishRunningWithError();
    EXPECT_EQ(
        run.recorder->takeThrough("didPause"), (Events { "willRun", "will A", "willPause", "did A", "didPause" }));
    // Ends the paused run, so that B is never started.
    run.runner->stopWithError({});
}

// Stops the run from within one callback after another. The three lines of the stop must follow
// that callback directly, and no action may start afterwards. With "will B", for instance, A has
// run and B has been announced but must not run, so the count is 1.
TEST(RunnerStop, AnyCallbackMayStopTheRun)
{
    // With how many of the actions had run by then.
    const std::pair<QString, qsizetype> moments[]
        = { { "willRun", 0 }, { "will A", 0 }, { "did A", 1 }, { "will B", 1 }, { "did B", 2 } };
    for (const auto& [moment, runCount] : moments) {
        const QList actions { echo("A"), echo("B"), echo("C") };
        const TestRun run({ actions.cbegin(), actions.cend() });
        run.recorder->reaction = [&](const QString& event) {
            if (event == moment)
                run.runner->stopWithError({});
        };
        const Events events = run.runToEnd();
        // An action's thread may outlast "didFinish", so the inputs are read only after the
        // stopped actions are done.
        run.runner->waitForStoppedActions();

        EXPECT_EQ(events.last(4), (Events { moment, "willStop", "didStop", "didFinish" }));
        // runToEnd has emptied the list, so a line found here would have come after "didFinish".
        EXPECT_TRUE(run.recorder->events.isEmpty());
        for (qsizetype index = 0; index < actions.size(); ++index)
            EXPECT_EQ(actions[index]->inputs().size(), index < runCount ? 1 : 0) << moment.toStdString() << index;
    }
}

TEST(RunnerStop, AnActionThatIsStillWorkingKeepsItsObjectsAlive)
{
    // The action completes the first to show that it is at work and then waits on the second,
    // which keeps it busy until the test lets it go.
    Completion started, released;
    std::weak_ptr<KTWorkflow> workflow;
    {
        const TestRun run({ TestAction::create({}, [&](TestAction& self, const Value&, Error*) {
            started.complete();
            released.wait();
            EXPECT_TRUE(self.workflow());
            return Value();
        }) });
        workflow = run.workflow;
        run.runner->run();
        started.wait();
        run.runner->stopWithError({});
    }
    // The TestRun is gone and the run was stopped, yet the working action still holds its
    // workflow.
    EXPECT_FALSE(workflow.expired());
    released.complete();
    // Shows that the objects are freed in the end, and keeps the test from leaving while the
    // action still uses its local variables.
    EXPECT_TRUE(waitUntil([&] { return workflow.expired(); }));
}

TEST(RunnerStop, ALateReportNeverReachesALaterRun)
{
    // Given no function to run, this action counts its starts and waits for the test to finish it.
    const auto action = AsynchronousTestAction::create({ .name = "A" });
    TestRun run({ action });
    run.runner->run();
    ASSERT_TRUE(waitUntil([&] { return action->startCount() == 1; }));
    run.runner->stopWithError({});
    run.recorder->takeThrough("didFinish");

    // A new runner with the same workflow and action, so a report meant for the first run could be
    // mistaken for one of the second.
    run.runner = std::make_shared<KTWorkflowRunner>();
    run.runner->setWorkflow(run.workflow);
    run.runner->setDelegate(run.recorder);
    run.runner->run();
    // Both the message and the error belong to the stopped start. The second run must show
    // neither, and must not end through them.
    action->logMessageWithLevel(KTLogLevelInfo, "late");
    action->finishRunningWithError(KTError(KTActionFailedError, "late"));
    ASSERT_TRUE(waitUntil([&] { return action->startCount() == 2; }));
    finish(*action, "fresh");

    EXPECT_EQ(run.recorder->takeThrough("didFinish"), (Events { "willRun", "will A", "did A", "didRun", "didFinish" }));
    EXPECT_EQ(run.workflow->output(), Value("fresh"));
}

TEST(RunnerStop, AnActionThatNeverAnswersAStopCanStillRunAgain)
{
    ManualClock clock;
    const auto action = AsynchronousTestAction::create();
    const TestRun run({ action });
    run.runner->run();
    ASSERT_TRUE(waitUntil([&] { return action->startCount() == 1; }));
    run.runner->stopWithError({});

    run.runner->run();
    // The first start never reports its end, so the second has to wait until the patience for it
    // has run out. Moving the clock by hand spares the test that time.
    clock.advance(KTRunActionOperation::patience);
    ASSERT_TRUE(waitUntil([&] { return action->startCount() == 2; }));
    finish(*action, "done");
    run.recorder->takeThrough("didRun");
}

TEST(RunnerFailure, TheFirstErrorOrExceptionEndsTheRun)
{
    // Takes a value of any type, as an action may throw something that is no exception class at
    // all.
    const auto throwing = [](auto exception) {
        return TestAction::create({ .name = "A" }, [exception](const Value&) -> Value { throw exception; });
    };
    // Four ways to fail: a reported error, an exception of the platform, a thrown number, which
    // has no text to show, and an exception from an asynchronous start.
    const std::pair<std::shared_ptr<KTAction>, QString> cases[] = {
        { TestAction::create({ .name = "A" },
              [](TestAction&, const Value&, Error* error) {
                  reportError(error, KTErrorWithMessage("Broken"));
                  return Value();
              }),
            "Broken (-212)" },
        { throwing(Exception(InvalidArgumentException, "Thrown")), "Thrown" },
        { throwing(42), "The action encountered an error." },
        { AsynchronousTestAction::create({ .name = "A" }, [](auto&, auto&) { throw std::runtime_error("Early"); }),
            "Early" },
    };
    for (const auto& [action, reason] : cases) {
        const TestRun run({ action, echo("B") });
        // The second attempt shows that a failed run leaves the runner ready to start again, with
        // the same outcome.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(run.runToEnd(), (Events { "willRun", "will A", "didError", "didFinish" }));

        const Error error = run.runner->currentError();
        EXPECT_EQ(error.code(), KTActionFailedError);
        // The outer error is the same in each case and names the action; what differs is the
        // reason beneath it.
        EXPECT_EQ(error.description(), "The action “A” encountered an error.");
        EXPECT_EQ(error.failureReason(), reason);
        EXPECT_EQ(error.details()[KTActionErrorKey].as<KTAction>(), action);
    }
}

TEST(RunnerFailure, AnExceptionAfterTheReportIsNotHeard)
{
    // The report comes first and so decides the outcome: the run succeeds with "a", and the
    // exception after it is dropped.
    const auto reportThenThrow = [](KTAction& action) {
        finish(action, "a");
        throw std::runtime_error("Late");
    };
    const std::shared_ptr<KTAction> actions[] = {
        TestAction::create({ .name = "A" },
            [&](TestAction& self, const Value&, Error*) -> Value {
                reportThenThrow(self);
                return {};
            }),
        AsynchronousTestAction::create({ .name = "A" }, [&](auto& self, const Value&) { reportThenThrow(self); }),
    };
    for (const auto& action : actions) {
        // The notifications may come on another thread, so the list is locked for writing here and
        // for reading below.
        std::mutex mutex;
        QStringList notified;
        std::vector<Subscription> observations;
        for (const char* name : { KTRunCompletedNotification, KTValidationErrorNotification }) {
            observations.push_back(NotificationCenter::observe(name, [&, name](const Notification&) {
                const std::lock_guard lock(mutex);
                notified.append(name);
            }));
        }
        const TestRun run({ action });

        EXPECT_EQ(run.runToEnd(), (Events { "willRun", "will A", "did A", "didRun", "didFinish" }));
        EXPECT_EQ(run.workflow->output(), Value("a"));
        const std::lock_guard lock(mutex);
        // The action is announced as completed once, and not as failed as well.
        EXPECT_EQ(notified, QStringList { KTRunCompletedNotification });
    }
}

TEST(RunnerFailure, ReadsEveryFormOfErrorDetails)
{
    // Several keys may be present, and one wins: the script message over the error string, the
    // failure reason over the description. A number other than -128 is added to the reason, as in
    // "a (7)", while the code stays -212. With -128, given as a number or as text, the code
    // becomes -128 and the reason says that the user cancelled.
    const std::tuple<Dictionary, qint64, QString> cases[] = {
        { Dictionary { { "OSAScriptErrorMessage", "a" }, { "errorString", "b" }, { "errorNumber", 7 } }, -212,
            "a (7)" },
        { Dictionary { { ErrorKey::Description, "a" } }, -212, "a" },
        { Dictionary { { ErrorKey::Description, "a" }, { ErrorKey::FailureReason, "b" } }, -212, "b" },
        { Dictionary { { ErrorKey::UnderlyingError, Error("Other", 5, "a") } }, -212, "a (5)" },
        { Dictionary { { ErrorKey::ScriptNumber, -128 } }, -128, "The action was canceled by the user." },
        { Dictionary { { "errorString", "-128" } }, -128, "The action was canceled by the user." },
    };
    for (const auto& [details, code, reason] : cases) {
        const Error error = errorFromErrorDictionary(details, echo("A"));
        EXPECT_EQ(error.code(), code);
        EXPECT_EQ(error.failureReason(), reason);
    }
}

} // namespace
} // namespace kestrune
