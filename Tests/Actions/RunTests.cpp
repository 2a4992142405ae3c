/*
 * Exercises the life of a single action run: which overridable entry point does the work, what
 * becomes the output, and how the end is reported. A family of small actions shares one counted
 * work function, and a typed test sends each class through the same runs, so that overrides at
 * different levels of inheritance must behave alike. The other tests cover missing input,
 * conversions, delegates, exceptions, stopping, resetting and the panel before a run. A
 * RecordingRunner collects reports, stops and log lines for comparison; a nil report means that
 * the run ended without an error.
 */
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Completion.h"
#include "Tests/Actions/ActionTesting.h"

namespace kestrune {
namespace {

using testing::ElementsAre;

const Error failure = KTError(KTActionFailedError, "It failed.");

/// Each subclass doubles a text, and fails for the text "bad".
class Counting : public KTBundleAction {
public:
    // Counts calls of work, so a run that goes through two entry points shows up even where the
    // output is right.
    int calls = 0;

protected:
    // Writes to error only for "bad", so the pointer must not be null for that input. For "a" it
    // leaves error as it was and returns "aa".
    Value work(const Value& input, Error* error)
    {
        ++calls;
        if (input == "bad")
            *error = failure;
        return input == "bad" ? Value() : Value(input.toString().repeated(2));
    }
};
KT_REGISTER_ACTION(Counting, KTBundleAction)

class Current : public Counting {
public:
    Value runWithInput(const Value& input, Error* error) override { return work(input, error); }
};
KT_REGISTER_ACTION(Current, Counting)

class Legacy : public Counting {
    Value runWithInputFromAction(
        const Value& input, const std::shared_ptr<KTAction>&, std::optional<Dictionary>* details) override
    {
        Error error;
        Value output = work(input, &error);
        // An untouched details is how this entry point says that nothing failed, so it is filled
        // only when there is an error.
        if (error)
            *details = error.details();
        return output;
    }
};
KT_REGISTER_ACTION(Legacy, Counting)

class Asynchronous : public Counting {
public:
    void runAsynchronouslyWithInput(const Value& input) override
    {
        // The work and the finish happen on another thread, but the join keeps the captured
        // references valid and lets a test look at the output as soon as the run returns. The
        // output is set before finishing, so that it is there when the report is made.
        std::thread([&] {
            Error error;
            setOutput(work(input, &error));
            finishRunningWithError(error);
        }).join();
    }
};
KT_REGISTER_ACTION(Asynchronous, Counting)

class CallsItsBase : public Counting {
public:
    Value runWithInput(const Value& input, Error* error) override
    {
        // Counting overrides no entry point, so this reaches the inherited default. That call must
        // not come back to this override, count as work or leave an error behind; its result is
        // dropped.
        Counting::runWithInput(input, error);
        return work(input, error);
    }
};
KT_REGISTER_ACTION(CallsItsBase, Counting)

class LegacyOverCurrent : public Current {
public:
    Value runWithInputFromAction(
        const Value& input, const std::shared_ptr<KTAction>& action, std::optional<Dictionary>* details) override
    {
        // Current does not override this method, so the inherited version runs and has to find its
        // way to Current::runWithInput. Dispatching back to this override would never end.
        return Current::runWithInputFromAction(input, action, details);
    }
};
KT_REGISTER_ACTION(LegacyOverCurrent, Current)

class AsynchronousOverLegacy : public Legacy {
public:
    // Legacy has no asynchronous override either: the inherited one must call Legacy's entry point
    // and still finish the run just once.
    void runAsynchronouslyWithInput(const Value& input) override { Legacy::runAsynchronouslyWithInput(input); }
};
KT_REGISTER_ACTION(AsynchronousOverLegacy, Legacy)

class CurrentOverAsynchronous : public Asynchronous {
public:
    // This class has two entry points that would each do the work, one of them inherited. The
    // count of calls shows that a run takes only one.
    Value runWithInput(const Value& input, Error* error) override { return work(input, error); }
};
KT_REGISTER_ACTION(CurrentOverAsynchronous, Asynchronous)

class Unregistered : public Legacy { };

template <class T> class EntryPoint : public testing::Test {
};
using ActionClasses = testing::Types<Current, Legacy, Asynchronous, CallsItsBase, LegacyOverCurrent,
    AsynchronousOverLegacy, CurrentOverAsynchronous, Unregistered>;
TYPED_TEST_SUITE(EntryPoint, ActionClasses);

TYPED_TEST(EntryPoint, RunsAndReportsOnceForEachRun)
{
    const auto runner = std::make_shared<RecordingRunner>();
    const auto action = makeAction<TypeParam>();

    runner->run(action, "a");
    EXPECT_EQ(action->output(), "aa");
    EXPECT_TRUE(action->hasBeenRun());

    // The same action runs again without a reset, so the nil output below also shows that a failed
    // run does not keep the "aa" of the run before.
    runner->run(action, "bad");
    EXPECT_TRUE(action->output().isNil());
    EXPECT_EQ(action->calls, 2);
    EXPECT_THAT(runner->reports, ElementsAre(Value(), failure.details()));

    // With passThrough the input comes out unchanged, neither doubled nor failed, although the
    // class has an entry point.
    const auto passing = makeAction<TypeParam>(passThrough);
    runner->run(passing, "bad");
    EXPECT_EQ(passing->output(), "bad");
    // Skips the two reports checked above; what is left must be exactly one, without an error.
    EXPECT_EQ(runner->reports.mid(2), QList { Value() });
}

TEST(Run, AClassWithoutAnEntryPointFinishesAtOnce)
{
    const auto runner = std::make_shared<RecordingRunner>();
    const auto plain = makeAction<Counting>();
    const auto passing = makeAction<Counting>(passThrough);
    runner->run(plain, "a");
    runner->run(passing, "a");

    EXPECT_TRUE(plain->output().isNil());
    EXPECT_EQ(passing->output(), "a");
    EXPECT_THAT(runner->reports, ElementsAre(Value(), Value()));
    // Counting does not override the asynchronous entry point and Asynchronous does, which is the
    // difference these two checks look for.
    EXPECT_FALSE(plain->runsAsynchronously());
    EXPECT_TRUE(makeAction<Asynchronous>()->runsAsynchronously());
}

TEST(Run, AConversionMakesNoReport)
{
    const auto runner = std::make_shared<RecordingRunner>();
    for (const auto& action :
        KTActionList { makeAction<Current>(), makeAction<Legacy>(), makeAction<LegacyOverCurrent>() }) {
        // The runner is set so that a report would have somewhere to go; without it the empty list
        // at the end would prove nothing.
        action->setRunner(runner);
        Error error;
        EXPECT_EQ(action->_runConversionActionWithInput("a"), "aa");
        EXPECT_TRUE(action->_runConversionActionWithInput("bad", &error).isNil());
        // Legacy hands over only a dictionary of details, yet the error made from it must equal
        // the original.
        EXPECT_EQ(error, failure);
    }
    EXPECT_TRUE(runner->reports.isEmpty());
}

TEST(Run, MissingInputBecomesTheEmptyInputOfTheDeclaredType)
{
    const QString scriptText = "com.vantrel.vantrelscript.text-object";
    // The replacement depends on the accepted type and on the container together. The default
    // gives an empty Array, and KTSingleContainer alone turns that into an empty text; the
    // scripting types get descriptors instead.
    const std::pair<TestActionInfo, Value> cases[] = {
        { {}, Array() },
        { { .container = KTSingleContainer }, "" },
        { { .container = "" }, Value() },
        { { .accepts = { scriptText } }, Descriptor::list() },
        { { .accepts = { "com.example.page-object" }, .container = KTSingleContainer }, Descriptor::text("") },
        { { .accepts = {} }, Value() },
        { { .extra = { { KTActionKey::IgnoresInput, true } } }, Value() },
    };
    for (const auto& [info, expected] : cases) {
        const auto action = TestAction::create(info);
        action->runWithInputLoopParent({});
        EXPECT_THAT(action->inputs(), ElementsAre(expected));
    }

    // Ignoring input also applies to input that is present: "a" is replaced by nil.
    const auto ignoring = TestAction::create({ .extra = { { KTActionKey::IgnoresInput, true } } });
    ignoring->runWithInputLoopParent("a");
    EXPECT_THAT(ignoring->inputs(), ElementsAre(Value()));
}

TEST(Run, TheDelegateTakesTheOnlyReportWithADescription)
{
    struct Delegate : KTActionRunDelegate {
        void didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& details) override
        {
            reports.append(details);
        }
        QList<Value> reports;
    };
    const auto delegate = std::make_shared<Delegate>();
    const auto runner = std::make_shared<RecordingRunner>();
    const auto action = AsynchronousTestAction::create();
    action->_setDelegate(delegate);
    runner->run(action);
    // The action does not finish by itself, so nothing is reported until the calls below.
    EXPECT_TRUE(delegate->reports.isEmpty());

    // The details hold no description, so the report must add one beside "key".
    const Error bare("Domain", 7, Dictionary { { "key", 1 } });
    action->finishRunningWithError(bare);
    // A second finish of the same run must be dropped, or the delegate would have two reports.
    action->finishRunningWithError();
    EXPECT_THAT(
        delegate->reports, ElementsAre(Dictionary { { "key", 1 }, { ErrorKey::Description, bare.description() } }));
    EXPECT_TRUE(runner->reports.isEmpty());
}

TEST(Run, AnExceptionWhileFinishingStopsTheRunnerAndTheReportFollows)
{
    struct Throwing : KTBundleAction {
        void willFinishRunning() override { throw Exception("Oops", "no way"); }
    };
    const auto runner = std::make_shared<RecordingRunner>();
    runner->run(makeAction<Throwing>());

    // Leaves the test if there is no stop, since the lines below index the first one.
    ASSERT_EQ(runner->stops.size(), 1);
    EXPECT_EQ(runner->stops[0].code(), KTActionExceptionError);
    EXPECT_EQ(runner->stops[0].description(), "The action “Test Action” encountered an error.");
    EXPECT_EQ(runner->stops[0].failureReason(), "no way");
    // The exception went out through the stop, so the report that follows carries no error.
    EXPECT_THAT(runner->reports, ElementsAre(Value()));
}

TEST(Run, AnActionThatOutlastsItsRunDoesNotReportToTheNext)
{
    Completion started;
    Completion released;
    std::thread stale;
    // The old run waits inside its body until the new one has started. The new one then joins the
    // old thread from within its own body, so the old run ends while the new one is still under
    // way, when its finish could be mistaken for the new run's.
    const auto action = TestAction::create({}, [&](const Value& input) {
        if (input == "old") {
            started.complete();
            released.wait();
        } else {
            released.complete();
            stale.join();
        }
        return input;
    });
    const auto runner = std::make_shared<RecordingRunner>();
    stale = std::thread([&] { runner->run(action, "old"); });
    // Stopping has to wait until the old run is inside its body.
    started.wait();
    action->_stop();
    action->_reset();

    runner->run(action, "new");
    EXPECT_EQ(action->output(), "new");
    EXPECT_EQ(runner->reports.size(), 1);
}

TEST(Run, StoppingHappensOnceAndResettingForgetsTheRun)
{
    const auto runner = std::make_shared<RecordingRunner>();
    const auto action = TestAction::create();
    runner->run(action, "a");
    action->setProgressValue(0.5);
    action->setErrorNumber(3);
    // The last argument looks like a placeholder itself and must be logged as it is, not expanded
    // again.
    action->logMessageWithLevel(KTLogLevelInfo, "%d of %@", 1, "%@");
    EXPECT_THAT(runner->log, ElementsAre("1 of %@"));

    int calls = 0;
    const Subscription early = action->whenStopped([&] { ++calls; });
    action->_stopWorkflow();
    action->_stopWorkflow();
    const Subscription late = action->whenStopped([&] { ++calls; });
    // One call for early at the first stop, none at the second, and one for late, which subscribed
    // after the action had stopped: 1 + 0 + 1.
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(runner->stops, ElementsAre(Error()));

    action->_reset();
    EXPECT_FALSE(action->isStopped() || action->hasBeenRun() || action->errorNumber());
    EXPECT_TRUE(action->output().isNil());
    EXPECT_EQ(action->progressValue(), -1);
}

TEST(Run, ResettingForALoopForgetsTheOutputsThatLeadToTheAction)
{
    // Gives the actions a workflow to belong to, through which a reset can reach the ones before
    // it.
    struct WorkflowRunner : RecordingRunner {
        std::shared_ptr<KTWorkflow> workflow() const override { return running; }
        const std::shared_ptr<KTWorkflow> running = KTWorkflow::create();
    };
    const auto runner = std::make_shared<WorkflowRunner>();
    const KTActionList actions { TestAction::create(), TestAction::create(), TestAction::create() };
    runner->running->addActions(actions);
    for (const auto& action : actions)
        runner->run(action, "a");

    // Resetting the second of three also clears the first, whose output leads to it, but leaves
    // the third alone.
    actions[1]->resetForLoop();
    EXPECT_TRUE(actions[0]->output().isNil());
    EXPECT_TRUE(actions[1]->output().isNil());
    EXPECT_EQ(actions[2]->output(), "a");
}

TEST(Run, ShowWhenRunGoesByThePanelAndFailsWithoutOne)
{
    struct Panel : KTActionViews {
        PanelResult runActionPanel(KTBundleAction&) override { return result; }
        PanelResult result = PanelResult::Cancel;
    };
    const auto runner = std::make_shared<RecordingRunner>();
    const auto action = TestAction::create({ .extra = { { KTActionKey::ShowWhenRun, true } } });

    runner->run(action);
    ASSERT_EQ(runner->reports.size(), 1);
    // Takes the report out of the list, so that the later check for no reports concerns the
    // cancelled run only.
    EXPECT_TRUE(runner->reports.takeFirst()[ErrorKey::ScriptMessage].toString().contains("no display"));

    const auto panel = std::make_shared<Panel>();
    const Subscription replacement = KTActionViews::replace(panel);
    action->_reset();
    runner->run(action);
    // Cancelling counts as a run and stops the runner without an error, but the body gets no input
    // and no report is made.
    EXPECT_TRUE(action->hasBeenRun());
    EXPECT_THAT(runner->stops, ElementsAre(Error()));
    EXPECT_TRUE(runner->reports.isEmpty());
    EXPECT_TRUE(action->inputs().isEmpty());

    // The test shares the panel with the replacement, so the new result holds for the next run.
    panel->result = KTActionViews::PanelResult::Continue;
    runner->run(action, "a");
    EXPECT_EQ(action->output(), "a");
}

} // namespace
} // namespace kestrune
