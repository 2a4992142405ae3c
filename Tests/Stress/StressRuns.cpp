// Runs a small workflow many times, in this process and in the runner process, and stops, pauses, resumes and steps
// it at random moments: from timers, from within its callbacks, and from another thread.

#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Remote/KTRemoteRunner.h"
#include "Engine/Workflow/Remote/KTRunnerInterface.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/System/Locations.h"
#include "Platform/System/MainThread.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/Stress/StressTesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <iostream>
#include <thread>

namespace kestrune::Stress {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool builtWithASanitizer = true;
#else
constexpr bool builtWithASanitizer = false;
#endif

namespace {

enum class Command { Stop, StopWithError, StopFromThread, Pause, Resume, Step };
constexpr Command commands[] = { Command::Stop, Command::StopWithError, Command::StopFromThread, Command::Pause,
    Command::Resume, Command::Step };
const char* const commandNames[] = { "stop", "stop with error", "stop from a thread", "pause", "resume", "step" };

struct Moment {
    /// Milliseconds after the start, or, with `atEvent`, the number of the callback within which to act.
    int delay = 0;
    bool atEvent = false;
    Command command = Command::Stop;
};

/// Mostly early moments, where the states change fastest, and now and then a late one.
QList<Moment> makePlan(std::mt19937_64& random)
{
    QList<Moment> plan;
    const int size = std::uniform_int_distribution(0, 4)(random);
    for (int index = 0; index < size; ++index) {
        Moment moment;
        moment.command = commands[std::uniform_int_distribution<size_t>(0, std::size(commands) - 1)(random)];
        moment.atEvent = std::bernoulli_distribution(0.3)(random);
        moment.delay = moment.atEvent ? std::uniform_int_distribution(0, 12)(random)
                                      : int(std::exponential_distribution(1.0 / 6)(random));
        // A stop ends the run, so most plans stop last, if at all.
        if (moment.command <= Command::StopFromThread && std::bernoulli_distribution(0.6)(random))
            moment.command = Command::Step;
        plan.append(moment);
    }
    return plan;
}

QString describePlan(const QList<Moment>& plan)
{
    QStringList parts;
    for (const Moment& moment : plan)
        parts.append(QString("%1 %2%3")
                         .arg(commandNames[int(moment.command)])
                         .arg(moment.atEvent ? "at callback " : "at ")
                         .arg(moment.atEvent ? QString::number(moment.delay) : QString::number(moment.delay) + " ms"));
    return parts.isEmpty() ? "no command" : parts.join(", ");
}

/// What one run told. Shared by runs in this process and in the runner process.
class Recorder : public KTRunnerInterfaceDelegate {
public:
    QStringList events;
    QStringList outcomes;
    int finishes = 0;
    int deaths = 0;
    std::function<void()> changed;
    std::function<void(int eventNumber)> reaction;

    QString UUID() const override { return m_uuid; }
    void setRunner(std::shared_ptr<KTRunner> runner) override { remoteRunner = std::move(runner); }
    void workflowDidError(const Error& error) override { outcome("workflowDidError " + error.description()); }
    void stopWithError(const Error&) override { outcome("stopWithError"); }
    void kestruneRunnerDied() override
    {
        ++deaths;
        note("died");
    }

    void workflowRunnerWillRun(KTRunner&) override { note("willRun"); }
    void workflowRunnerWillStop(KTRunner&) override { note("willStop"); }
    void workflowRunnerWillPause(KTRunner&) override { note("willPause"); }
    void workflowRunnerDidPause(KTRunner&) override { note("didPause"); }
    void workflowRunnerDidResumeWithAction(KTRunner&, const std::shared_ptr<KTAction>&) override { note("didResume"); }
    void workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override
    {
        note("will " + action->name());
    }
    void workflowRunnerDidRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override
    {
        note("did " + action->name());
    }
    void workflowRunnerDidRun(KTRunner&) override { outcome("didRun"); }
    void workflowRunnerDidStop(KTRunner&) override { outcome("didStop"); }
    void workflowRunnerDidError(KTRunner&, const Error& error) override { outcome("didError " + error.description()); }
    void workflowRunnerDidFinish(KTRunner&) override
    {
        ++finishes;
        note("didFinish");
    }

    std::shared_ptr<KTRunner> remoteRunner;

private:
    void outcome(const QString& name)
    {
        outcomes.append(name.section(u' ', 0, 0));
        note(name);
    }
    void note(const QString& event)
    {
        if (!MainThread::isCurrent())
            fail("A callback came on another thread: " + event);
        events.append(event);
        if (reaction)
            reaction(int(events.size()));
        if (changed)
            changed();
    }

    const QString m_uuid = createUUID();
};

/// One run: carries out its plan, and stops it for good should it hang.
class RunDriver {
public:
    /// A runner in the runner process takes a command when its message arrives, by which time the run may be over.
    RunDriver(KTRunner& runner, Recorder& recorder, QList<Moment> plan, bool takesCommandsAtOnce)
        : m_runner(runner)
        , m_recorder(recorder)
        , m_plan(std::move(plan))
        , m_takesCommandsAtOnce(takesCommandsAtOnce)
    {
    }

    /// Serves events until `isOver` holds. False when the watchdog had to end the wait.
    bool await(const std::function<bool()>& isOver, int watchdogSeconds)
    {
        int latest = 0;
        for (const Moment& moment : std::as_const(m_plan)) {
            if (moment.atEvent)
                continue;
            latest = std::max(latest, moment.delay);
            QTimer::singleShot(moment.delay, &m_context, [this, moment, isOver] {
                if (!isOver())
                    apply(moment.command);
            });
        }
        m_recorder.reaction = [this, isOver](int eventNumber) {
            for (const Moment& moment : std::as_const(m_plan)) {
                if (moment.atEvent && moment.delay == eventNumber && !isOver())
                    apply(moment.command);
            }
        };
        // Once the plan has been carried out, a paused run is resumed, so that each run ends.
        QTimer nudge(&m_context);
        QObject::connect(&nudge, &QTimer::timeout, [this, latest, isOver] {
            if (m_clock.elapsed() > latest && m_runner.isPaused() && !isOver())
                m_runner.run();
        });
        nudge.start(2);

        QEventLoop loop;
        bool hasHung = false;
        m_recorder.changed = [&] {
            if (isOver())
                loop.quit();
        };
        // A single shot would outlive its loop until it fired, and so hold a minute of runs' timers in memory.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            hasHung = true;
            loop.quit();
        });
        watchdog.start(std::chrono::seconds { watchdogSeconds });
        if (!isOver())
            loop.exec();
        m_recorder.changed = {};
        m_recorder.reaction = {};
        nudge.stop();
        // A thread that stops the run waits for the main thread, which must serve it.
        while (m_stoppers.load() != 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (auto& stopper : m_threads)
            stopper.join();
        return !hasHung;
    }

    /// The outcomes that the commands so far allow.
    QStringList allowedOutcomes() const { return m_allowed; }
    QStringList applied() const { return m_applied; }

private:
    void apply(Command command)
    {
        const bool isActive = m_runner.isRunning() || m_runner.isPaused();
        m_applied.append(QString("%1 (%2 ms, state %3)")
                             .arg(commandNames[int(command)])
                             .arg(m_clock.elapsed())
                             .arg(int(m_runner.state())));
        switch (command) {
        case Command::Stop:
        case Command::StopWithError:
            if (isActive && !m_hasStopped) {
                m_hasStopped = m_takesCommandsAtOnce;
                const QString outcome = command == Command::Stop ? "didStop" : "didError";
                m_allowed = m_takesCommandsAtOnce ? QStringList { outcome } : m_allowed + QStringList { outcome };
            }
            m_runner.stopWithError(command == Command::Stop ? Error() : Error("stress", 1, "Stopped on purpose"));
            break;
        case Command::StopFromThread:
            if (!m_hasStopped)
                m_allowed.append("didStop");
            ++m_stoppers;
            m_threads.emplace_back([this, runner = m_runner.shared_from_this()] {
                std::static_pointer_cast<KTRunner>(runner)->stopWithError({});
                --m_stoppers;
            });
            break;
        case Command::Pause:
            m_runner.pause();
            break;
        case Command::Resume:
            if (m_runner.isPaused())
                m_runner.run();
            break;
        case Command::Step:
            if (m_runner.isPaused())
                m_runner.step();
            break;
        }
    }

    KTRunner& m_runner;
    Recorder& m_recorder;
    const QList<Moment> m_plan;
    QObject m_context;
    QElapsedTimer m_clock = [] {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }();
    QStringList m_allowed { "didRun" };
    QStringList m_applied;
    const bool m_takesCommandsAtOnce;
    bool m_hasStopped = false;
    std::atomic<int> m_stoppers = 0;
    std::vector<std::thread> m_threads;
};

/// What every run must show, wherever it ran.
void checkEnding(
    const QString& name, const Recorder& recorder, const RunDriver& driver, bool hasEnded, const QList<Moment>& plan)
{
    QStringList problems;
    if (!hasEnded)
        problems.append("it hung");
    if (recorder.outcomes.size() != 1)
        problems.append(QString("%1 endings").arg(recorder.outcomes.size()));
    else if (!driver.allowedOutcomes().contains(recorder.outcomes.first()))
        problems.append("it ended with " + recorder.outcomes.first() + " where the commands allow "
            + driver.allowedOutcomes().join(" or "));
    if (recorder.finishes > 1)
        problems.append(QString("%1 finishing notices").arg(recorder.finishes));
    if (problems.isEmpty())
        return;
    fail(QString("%1: %2.\n  plan: %3\n  applied: %4\n  callbacks: %5")
             .arg(name, problems.join("; "), describePlan(plan), driver.applied().join(", "),
                 recorder.events.join(", ")));
}

std::shared_ptr<KTAction> shipped(const QString& identifier, const Dictionary& parameters = {})
{
    const auto action = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier);
    auto copy = action->realAction()->copy();
    copy->parameters().addEntries(parameters);
    return copy;
}

/// Three items, each changed by a chain of two actions that repeats per item; a variable set to the list; an
/// action that waits, and finishes on the main thread; and a script that sleeps and then reads the variable.
struct InProcessFixture {
    explicit InProcessFixture(std::mt19937_64& random)
    {
        const auto items = TestAction::create({ .name = "Items", .accepts = {} }, [](const Value&) -> Value {
            return Array { "a", "b", "c" };
        });
        const auto perItem = [](const QString& name, const QString& suffix) {
            const TestActionInfo info {
                .name = name, .container = KTSingleContainer, .extra = Dictionary { { "Application", "Editor" } }
            };
            return TestAction::create(info, [suffix](const Value& item) -> Value { return item.toString() + suffix; });
        };
        const int waitMilliseconds = std::uniform_int_distribution(0, 3)(random);
        const auto wait = AsynchronousTestAction::create(
            { .name = "Wait" }, [waitMilliseconds](AsynchronousTestAction& action, const Value& input) {
                MainThread::post([action = sharedFrom(&action), input, waitMilliseconds] {
                    QTimer::singleShot(waitMilliseconds, [action, input] {
                        action->setOutput(input);
                        action->finishRunningWithError();
                    });
                });
            });
        const auto set = shipped("com.vantrel.Kestrune.Set_Value_of_Variable");
        const auto script = shipped("com.vantrel.RunShellScript");
        workflow->addActions({ items, perItem("One", "1"), perItem("Two", "2"), set, wait, script });
        const auto variable = workflow->addVariable(std::make_shared<KTVariable>(KTVariableIdentifier::Text));
        set->parameters().set("variableUUID", variable->UUID());
        const int sleepMilliseconds = std::uniform_int_distribution(0, 4)(random);
        script->parameters().set("source",
            QString("sleep 0.00%1; cat; echo '<%2>'").arg(sleepMilliseconds).arg(variable->UUIDWithVariableForm()));
        runner->setWorkflow(workflow);
        runner->setDelegate(recorder);
    }

    const Value expectedOutput = Array { "a12", "b12", "c12", "<a12", "b12", "c12>" };
    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    std::shared_ptr<KTWorkflowRunner> runner = std::make_shared<KTWorkflowRunner>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

/// The names in the temporary folder, where the runs make their folders.
QStringList temporaryEntries()
{
    return QDir(Locations::path(Folder::Temporary)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

/// Samples at checkpoints: memory, and what the runs left behind once their stopped actions have ended.
class Checkpoints {
public:
    /// Says that the stage begins: its figures come only at its end, and a crash on the way must not look like the
    /// end of the stage before.
    Checkpoints(int total, const char* name) : m_total(total), m_name(name), m_every(std::max(1, total / 20))
    {
        std::cout << m_name << ": " << m_total << " runs begin" << std::endl;
    }

    bool isDue(int done) const { return done % m_every == 0 || done == m_total; }

    void check(int done)
    {
        const auto leftovers = awaitNoNewDescendants(m_processes, 10);
        if (!leftovers.empty()) {
            fail(QString("%1 processes left after %2 %3 runs: %4")
                     .arg(leftovers.size())
                     .arg(done)
                     .arg(m_name, describeProcesses(leftovers)));
            m_processes.insert(leftovers.begin(), leftovers.end());
        }
        m_leftoverCount += int(leftovers.size());
        if (const QStringList entries = temporaryEntries(); entries != m_entries) {
            fail(QString("The temporary folder holds %1 after %2 %3 runs, where it held %4")
                     .arg(entries.join(", "))
                     .arg(done)
                     .arg(m_name, m_entries.join(", ")));
            m_entries = entries;
        }
        const qint64 resident = residentKilobytes();
        const qint64 heap = heapKilobytes();
        if (done >= m_total / 5 && m_warm == 0) {
            m_warm = resident;
            m_warmHeap = heap;
        }
        m_end = resident;
        m_endHeap = heap;
        m_peak = std::max(m_peak, resident);
        m_samples.append(QString::number(resident));
    }

    /// What the allocator has handed out must not grow after the warm-up by more than a quarter. The resident size
    /// also holds freed memory that the allocator keeps, and goes on rising for a while after the warm-up before it
    /// settles, so it is held to a looser bound. Under a sanitizer, freed memory waits in quarantine and shadow memory
    /// grows with every address touched, so neither says anything of leaks there; the leak checker answers for them.
    /// A short round is all warm-up, as its caches fill, and is not held to the bounds.
    void report(qint64 milliseconds)
    {
        const auto ratioOf = [](qint64 end, qint64 warm) { return warm ? double(end) / double(warm) : 1; };
        const double heapRatio = ratioOf(m_endHeap, m_warmHeap);
        const double residentRatio = ratioOf(m_end, m_warm);
        std::cout << m_name << ": " << m_total << " runs in " << milliseconds / 1000.0 << " s; allocated " << m_warmHeap
                  << " kB after warm-up, " << m_endHeap << " kB at the end (ratio " << heapRatio
                  << ", bound 1.25); resident " << m_warm << " kB, then " << m_end << " kB (ratio " << residentRatio
                  << ", bound 1.5), peak " << m_peak << " kB; " << m_leftoverCount
                  << " processes left\n  resident kB at each checkpoint: " << qPrintable(m_samples.join(' '))
                  << std::endl;
        if (builtWithASanitizer || m_total < 500)
            return;
        if (heapRatio > 1.25)
            fail(QString("%1: allocated memory grew from %2 kB to %3 kB").arg(m_name).arg(m_warmHeap).arg(m_endHeap));
        if (residentRatio > 1.5)
            fail(QString("%1: memory grew from %2 kB to %3 kB").arg(m_name).arg(m_warm).arg(m_end));
    }

private:
    const int m_total;
    const char* const m_name;
    const int m_every;
    std::set<qint64> m_processes = descendantProcesses();
    QStringList m_entries = temporaryEntries();
    int m_leftoverCount = 0;
    qint64 m_warm = 0;
    qint64 m_end = 0;
    qint64 m_warmHeap = 0;
    qint64 m_endHeap = 0;
    qint64 m_peak = 0;
    QStringList m_samples;
};

void runInProcess(const Options& options)
{
    // The registry is built and its cache written before anything is measured.
    shipped("com.vantrel.RunShellScript");
    Checkpoints checkpoints(options.count, "in process");
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<InProcessFixture> fixture;
    QMap<QString, int> outcomes;
    for (int index = 1; index <= options.count; ++index) {
        auto random = generatorFor(options.seed, index);
        // A runner and its actions serve several runs, the way an open document does, and are then replaced.
        if (!fixture || index % 20 == 1) {
            if (fixture)
                fixture->runner->waitForStoppedActions();
            fixture = std::make_unique<InProcessFixture>(random);
        }
        const QList<Moment> plan = makePlan(random);
        Recorder& recorder = *fixture->recorder;
        recorder.events.clear();
        recorder.outcomes.clear();
        recorder.finishes = 0;

        RunDriver driver(*fixture->runner, recorder, plan, true);
        fixture->runner->run();
        const QString folder = fixture->runner->temporaryItemsPath();
        const bool hasEnded = driver.await([&] { return recorder.finishes > 0; }, options.watchdog);
        const QString name = QString("In-process run %1 (replay: --seed %2)").arg(index).arg(options.seed);
        checkEnding(name, recorder, driver, hasEnded, plan);
        if (!hasEnded) {
            std::cerr << "Giving up after a hang." << std::endl;
            return;
        }
        if (recorder.events.value(0) != "willRun")
            fail(name + ": the first callback was " + recorder.events.value(0));
        if (recorder.outcomes.value(0) == "didRun" && fixture->workflow->output() != fixture->expectedOutput)
            fail(name + ": the output was " + fixture->workflow->output().description());
        if (!folder.isEmpty() && QFileInfo::exists(folder))
            fail(name + ": its folder is left: " + folder);
        if (!fixture->runner->isIdle())
            fail(name + ": the runner is not idle at the end");
        ++outcomes[recorder.outcomes.value(0)];
        if (checkpoints.isDue(index)) {
            fixture->runner->waitForStoppedActions();
            checkpoints.check(index);
        }
    }
    fixture.reset();
    checkpoints.report(clock.elapsed());
    std::cout << "  endings:";
    for (auto outcome = outcomes.cbegin(); outcome != outcomes.cend(); ++outcome)
        std::cout << ' ' << qPrintable(outcome.key()) << ' ' << outcome.value();
    std::cout << std::endl;
}

bool isGone(qint64 processId)
{
    QFile status(QString("/proc/%1/stat").arg(processId));
    return !status.open(QIODevice::ReadOnly);
}

void runOutOfProcess(const Options& options)
{
    const QString document = writeDocument("stress.workflow",
        Array { shellEntry("printf 'a\\nb\\nc\\n'"), shellEntry("sleep 0.01; tr a-z A-Z"), shellEntry("cat") });
    Checkpoints checkpoints(options.second, "out of process");
    QElapsedTimer clock;
    clock.start();
    QMap<QString, int> outcomes;
    for (int index = 1; index <= options.second; ++index) {
        auto random = generatorFor(options.seed, quint64(1) << 40 | quint64(index));
        // Runs through the runner process take longer to start, so the moments are spread further.
        QList<Moment> plan = makePlan(random);
        for (Moment& moment : plan) {
            if (!moment.atEvent)
                moment.delay *= 8;
        }
        const auto recorder = std::make_shared<Recorder>();
        const auto interface = std::make_shared<KTRunnerInterface>();
        interface->setDelegate(recorder);
        const QString name = QString("Out-of-process run %1 (replay: --seed %2)").arg(index).arg(options.seed);
        Error error;
        if (!interface->runWorkflowAtPath(document, Value(), &error)) {
            fail(name + ": it did not start: " + error.description());
            continue;
        }
        const qint64 processId = interface->processId();
        // The interface takes the runner back from its delegate when the process has gone.
        const auto runner = recorder->remoteRunner;
        RunDriver driver(*runner, *recorder, plan, false);
        const bool hasEnded = driver.await([&] { return recorder->deaths > 0; }, options.watchdog);
        checkEnding(name, *recorder, driver, hasEnded, plan);
        if (!hasEnded) {
            std::cerr << "Giving up after a hang." << std::endl;
            return;
        }
        if (recorder->deaths != 1 || recorder->events.last() != "died")
            fail(name + ": the process's end was not told last, once: " + recorder->events.join(", "));
        if (!isGone(processId))
            fail(QString("%1: its process %2 is still there").arg(name).arg(processId));
        ++outcomes[recorder->outcomes.value(0)];
        if (checkpoints.isDue(index))
            checkpoints.check(index);
    }
    checkpoints.report(clock.elapsed());
    std::cout << "  endings:";
    for (auto outcome = outcomes.cbegin(); outcome != outcomes.cend(); ++outcome)
        std::cout << ' ' << qPrintable(outcome.key()) << ' ' << outcome.value();
    std::cout << std::endl;
}

} // namespace

int runRuns(const Options& options)
{
    if (options.count > 0)
        runInProcess(options);
    if (options.second > 0)
        runOutOfProcess(options);
    return 0;
}

} // namespace kestrune::Stress
