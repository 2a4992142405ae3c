/*
 * Runs script actions alone, inside a workflow runner and through the command line program, and
 * checks what reaches the script and what comes back. ScriptedAction tells a test when, and on
 * which thread, its script is fetched; WatchedRun counts how often the running script asks about a
 * pause. Work that may need the main thread is sent to another one by offTheMainThread, while the
 * test's own thread goes on serving events. Tests of ScriptAction run twice, once for each value
 * of the setting that keeps scripts on the main thread.
 */
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Script/KTScriptExtensions.h"
#include "Engine/Actions/Script/KTVantrelScriptAction.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Scripting/ScriptTesting.h"
#include "Tests/Support/TestActions.h"

#include <QDir>

#include <future>

namespace kestrune {
namespace {

constexpr char ScriptObjectType[] = "com.vantrel.vantrelscript.object";
// Has no exit of its own, so a test that starts it has to stop the run.
constexpr char EndlessLoop[] = "repeat\ntry\nend try\nend repeat";

class ScriptedAction : public KTVantrelScriptAction {
public:
    // A null source leaves the action without a script, which the tests of a missing script and of
    // a bundle's script rely on.
    static std::shared_ptr<ScriptedAction> create(const char* source, const Dictionary& parameters = {})
    {
        auto action = std::make_shared<ScriptedAction>();
        setUpTestAction(
            *action, { .accepts = { ScriptObjectType }, .provides = { ScriptObjectType }, .parameters = parameters });
        if (source)
            action->setScript(std::make_shared<Script>(source));
        return action;
    }

    std::shared_ptr<Script> script() override
    {
        // Runs on whatever thread asks for the script, and also when a test calls script() itself.
        willRun();
        return KTVantrelScriptAction::script();
    }

    // Set it before the run starts, since another thread may call it and nothing locks it.
    std::function<void()> willRun = [] {};
};
KT_REGISTER_ACTION(ScriptedAction, KTVantrelScriptAction)

/// Does the work on another thread while this one serves events.
template <class Work> auto offTheMainThread(Work work)
{
    std::atomic<bool> isDone = false;
    auto result = std::async(std::launch::async, [&] {
        // Declared before work() is called, so it goes out of scope only once the result is there,
        // or when work() throws. The wait below counts on its function being called at that point.
        const Subscription done([&] { MainThread::post([&] { isDone = true; }); });
        return work();
    });
    // Blocking in get() straight away would leave nobody to serve the main thread, and work that
    // waits for something there would never end.
    EXPECT_TRUE(waitUntil([&] { return isDone.load(); }));
    return result.get();
}

/// The parameter says whether scripts run on the main thread only.
class ScriptAction : public testing::TestWithParam<bool> {
    void SetUp() override { UserDefaults::standard().set(KTRunVantrelScriptsOnMainThreadOnly, GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(OnEitherThread, ScriptAction, testing::Bool());

TEST_P(ScriptAction, GivesTheScriptInputAndParameters)
{
    const char* echo = "on run {input, parameters}\n{input, parameters}\nend run";
    const auto action = ScriptedAction::create(echo, Dictionary { { "size", 3 } });
    // Starts as the opposite of what is expected, so the check below also fails if willRun is
    // never called.
    bool wasOnMainThread = !GetParam();
    action->willRun = [&] { wasOnMainThread = MainThread::isCurrent(); };

    const Value output = offTheMainThread([&] { return action->runWithInput(Array { "a" }, nullptr); });
    const Array received = output.as<Descriptor>().value().toValue().toArray();
    EXPECT_EQ(wasOnMainThread, GetParam());
    EXPECT_EQ(received[0], Value(Array { "a" }));
    EXPECT_THAT(received[1].toDictionary().keys(), testing::UnorderedElementsAre("action", "ignoresInput", "size"));
    // The script saw an "action" entry among its parameters, but the action's own dictionary must
    // not gain it.
    EXPECT_FALSE(action->parameters().containsKey("action"));

    const auto bare = ScriptedAction::create(echo);
    // No runner is involved, so the test stores the result itself before it asks for the rich
    // text.
    bare->setOutput(bare->runWithInput({}, nullptr));
    EXPECT_EQ(bare->richTextOutput().value().string(), "{{}, null}");
}

TEST_P(ScriptAction, FailsWithTheScriptsErrorOrForWantOfAScript)
{
    const std::tuple<const char*, int, QString> cases[] = {
        { "error \"No luck.\" number 7", 7, "No luck." },
        { nullptr, -1753, "Action failed to run" },
    };
    for (const auto& [source, number, message] : cases) {
        const auto action = ScriptedAction::create(source);
        Error error;
        EXPECT_TRUE(offTheMainThread([&] { return action->runWithInput({}, &error); }).isNil());
        // The action's own code is the same in both cases. What went wrong in the script, or that
        // there was none, is told by the number and message in the details.
        EXPECT_EQ(error.code(), -212);
        EXPECT_EQ(error.details()[ErrorKey::ScriptNumber], Value(number));
        EXPECT_EQ(error.details()[ErrorKey::ScriptMessage], Value(message));
    }
}

TEST(ScriptActionBundle, ReadsItsScriptOnlyFromWithinItself)
{
    const QString bundle = scratchPath("Linked.action");
    writeFile(
        bundle + "/Contents/Info.plist", *PropertyList::encode(Dictionary { { "CFBundleIdentifier", "test.Linked" } }));
    const QString script = bundle + "/Contents/Resources/Scripts/main.scpt";
    const QString outside = writeFile(scratchPath("outside.scpt"), "on run {input, parameters}\n\"outside\"\nend run");
    QDir().mkpath(Files::parent(script));
    // The link lies inside the bundle but leads to a file outside it, and that is what must keep
    // the action from having a script.
    ASSERT_TRUE(QFile::link(outside, script));

    const auto linked = ScriptedAction::create(nullptr);
    linked->setBundle(Bundle::atPath(bundle));
    EXPECT_FALSE(linked->script());

    // Removes the link and not the file it leads to. It has to go first because QFile::copy
    // doesn't overwrite.
    QFile::remove(script);
    ASSERT_TRUE(QFile::copy(outside, script));
    // A new action, so that nothing the first one may have kept plays a part. The text is the same
    // as before; only the place of the file differs.
    const auto copied = ScriptedAction::create(nullptr);
    copied->setBundle(Bundle::atPath(bundle));
    ASSERT_TRUE(copied->script());
    EXPECT_TRUE(copied->script()->source().contains("outside"));
}

TEST_P(ScriptAction, TheLibrarysOwnScriptsAnswerAcrossThreads)
{
    Error error;
    // A bare return gives no result, so the false value doesn't mean failure here. The untouched
    // error shows that the script ran.
    EXPECT_FALSE(offTheMainThread([&] { return _kt_executeOnMainThreadAndReturnError(Script("return"), &error); }));
    EXPECT_FALSE(error);
    EXPECT_FALSE(offTheMainThread([&] { return _kt_compileOnMainThreadAndReturnError(Script("1 +"), &error); }));
    EXPECT_EQ(error.code(), -2740);
}

/// A run of one action, which counts how often its script asks whether it is paused.
class WatchedRun : public KTWorkflowRunner, public KTWorkflowRunnerDelegate {
public:
    static std::shared_ptr<WatchedRun> start(const std::shared_ptr<KTAction>& action)
    {
        const auto workflow = KTWorkflow::create();
        workflow->addAction(action);
        auto runner = std::make_shared<WatchedRun>();
        runner->setWorkflow(workflow);
        // The runner is its own delegate, which is how workflowRunnerDidStop below gets called.
        runner->setDelegate(runner);
        runner->run();
        return runner;
    }

    bool isRunPaused() const override
    {
        const bool answer = KTWorkflowRunner::isRunPaused();
        // Picks the counter by the answer. Both are mutable because this method is const, and
        // atomic because the script may ask on another thread than the one on which the test reads
        // them.
        ++(answer ? checksWhilePaused : checksWhileRunning);
        // Gives the main thread an event to wake on, so that a waitUntil there looks at the
        // counters again.
        MainThread::post([] {});
        return answer;
    }

    void workflowRunnerDidStop(KTRunner&) override
    {
        // Being told of the stop isn't enough: the script may still be on its way out, so the flag
        // waits for the actions to end.
        whenStoppedActionsHaveEnded([this] { hasStoppedAndEnded = true; });
    }

    mutable std::atomic<int> checksWhilePaused = 0;
    mutable std::atomic<int> checksWhileRunning = 0;
    bool hasStoppedAndEnded = false;
};

TEST_P(ScriptAction, StopEndsAnEndlessLoop)
{
    const auto action = ScriptedAction::create(EndlessLoop);
    std::shared_ptr<WatchedRun> run;
    // Posted and not called directly, so that the stop comes from the event queue and not from
    // within script(), where the loop hasn't begun.
    action->willRun = [&] { MainThread::post([&] { run->stopWithError({}); }); };
    run = WatchedRun::start(action);
    EXPECT_TRUE(waitUntil([&] { return run->hasStoppedAndEnded; }));
}

TEST(PausedScript, SleepsUntilItIsResumedOrStopped)
{
    const auto run = WatchedRun::start(ScriptedAction::create(EndlessLoop));
    // Pausing before the script has asked even once would not show that a running loop can be
    // paused.
    ASSERT_TRUE(waitUntil([&] { return run->checksWhileRunning > 0; }));
    run->pause();
    ASSERT_TRUE(waitUntil([&] { return run->checksWhilePaused >= 2; }));

    // Time enough for a script that ran on, or that kept asking, to show it.
    const int checksBefore = run->checksWhileRunning;
    // Runs on the test's own thread and serves only as a measure of time.
    Script("repeat 50000 times\nend repeat").execute();
    EXPECT_EQ(run->checksWhileRunning, checksBefore);
    // A paused script asks twice and then sleeps. A third check would mean that it keeps polling.
    EXPECT_EQ(run->checksWhilePaused, 2);

    run->run();
    ASSERT_TRUE(waitUntil([&] { return run->checksWhileRunning > checksBefore; }));
    run->pause();
    // Two checks from the first pause and two from this one make 4. The script is then asleep
    // again, so the stop has to wake it.
    ASSERT_TRUE(waitUntil([&] { return run->checksWhilePaused >= 4; }));
    run->stopWithError({});
    EXPECT_TRUE(waitUntil([&] { return run->hasStoppedAndEnded; }));
}

TEST(ScriptActionView, HooksCallTheScriptsHandlers)
{
    struct View : KTActionSettingsView, KTActionBox {
        bool isInBox = false;
        QWidget* widget() const override { return nullptr; }
        KTActionBox* enclosingActionView() const override { return isInBox ? const_cast<View*>(this) : nullptr; }
        void updateParameters() override { }
        void setCollapsed(bool) override { }
    };
    const auto action = ScriptedAction::create("on WillOpen()\nerror \"opening\"\nend\n"
                                               "on DidClose()\nerror \"closing\"\nend\n"
                                               "on UpdateParameters(p)\nset size of p to (size of p) + 1\np\nend",
        Dictionary { { "size", 3 } });
    // There is no view yet, so the handler must not run. Only the later call adds one, 3 + 1 = 4;
    // if both did, the size would be 5.
    action->updateParameters();
    auto owned = std::make_unique<View>();
    // The action owns the view from the move on, and the reference stays good only as long as it
    // keeps that view.
    View& view = *owned;
    action->setView(std::move(owned));
    action->updateParameters();
    EXPECT_EQ(action->parameters()["size"], Value(4));

    // A handler's failure is logged, which shows that it was called.
    const CapturedLog log;
    action->willOpen();
    EXPECT_EQ(log.records().size(), 0);
    view.isInBox = true;
    action->willOpen();
    // A second call without a close between must not reach the handler again, so the log still has
    // a single record.
    action->willOpen();
    EXPECT_EQ(log.records().size(), 1);
    action->_closed();
    EXPECT_TRUE(log.contains("closing"));
}

std::shared_ptr<KTAction> actionAt(const QString& path, const Dictionary& parameters = {})
{
    Error error;
    auto action = KTActionLoader::sharedActionLoader().actionWithURL(QUrl::fromLocalFile(path), &error);
    // Throws because the function has to return an action; the exception fails the test that
    // called it, with the loader's own description.
    if (!action)
        throw std::runtime_error(error.description().toStdString());
    action->parameters().addEntries(parameters);
    return action;
}

std::shared_ptr<KTAction> runScriptAction(const QString& source)
{
    return actionAt(Locations::path(Folder::SystemLibrary, "Kestrune/Run VantrelScript.action"),
        Dictionary { { "source", source } });
}

ProgramResult runFromCommandLine(const KTActionList& actions)
{
    const auto workflow = KTWorkflow::create();
    workflow->addActions(actions);
    const QString path = scratchPath("scripted.workflow");
    Error error;
    // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(workflow->writeToURL(QUrl::fromLocalFile(path), &error)) << error;
    return runKestrune({ "run", path, "input" });
}

TEST(ScriptWorkflow, PassesTextBetweenShellActionsAndScripts)
{
    const QString first = installShellAction({ .name = "First" }, "printf 'short\\nmuch too long\\n'");
    const QString last = installShellAction({ .name = "Last" }, "tr a-z A-Z");
    const QString example = Locations::path(Folder::UserLibrary, "Kestrune/Shorten Lines.action");
    // Installs the example from the source tree, so the test breaks if the example itself stops
    // working.
    for (const QString file : { "/Info.plist", "/Resources/Scripts/main.scpt" })
        writeFile(example + "/Contents" + file, readFile(sourcePath("Examples/Actions/ShortenLines" + file)));

    const ProgramResult result = runFromCommandLine({
        actionAt(first),
        actionAt(example, Dictionary { { "maximumLength", 6 } }),
        runScriptAction("on run {input, parameters}\nreverse of input & (count of input)\nend run"),
        actionAt(last),
    });
    EXPECT_EQ(result.errors, "");
    // With a limit of 6, "short" stays and "much too long" becomes "much …", the ellipsis counted.
    // The script turns the two lines round and appends their count, 2, and the last action raises
    // the letters.
    EXPECT_EQ(result.output, "MUCH …\nSHORT\n2\n");
}

TEST(ScriptWorkflow, ReportsWhereASyntaxErrorIs)
{
    const ProgramResult result = runFromCommandLine({ runScriptAction("get 1\nget (2 3)") });
    EXPECT_EQ(result.exitCode, 1);
    // In "get (2 3)" the 3 is the eighth character, and it stands where the parenthesis should
    // close.
    EXPECT_THAT(result.errors.toStdString(), testing::HasSubstr("Line 2, column 8"));
}

} // namespace
} // namespace kestrune
