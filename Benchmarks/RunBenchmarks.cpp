/*
 * Measures what it costs to run workflows, as whole kestrune processes and through a
 * KTWorkflowRunner in this process, beside plain shells, piped programs and bare calls to the main
 * thread that do comparable work. Runs in this process go through measureRuns, which waits on an
 * Ending delegate. Programs are started by execute, which collects their output, or by spawn and
 * waitFor, which send it to a descriptor and also learn the peak memory. The promises at the end
 * pair the benchmarks by name.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/System/ChildProcess.h"
#include "Platform/System/Completion.h"
#include "Platform/System/Locations.h"
#include "Platform/System/MainThread.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace kestrune {
namespace {

// The names ending in "/200" in the promises come from this number. If it changes, they have to
// change with it, or those promises are shown as "not run".
constexpr int chainLength = 200;
// Connected, they print b, a, b, then sort them to a, b, b, then count one a and two b.
const QStringList threeCommands { "printf 'b\\na\\nb\\n'", "sort", "uniq -c" };

// Hands its input back untouched, so that a chain of these takes little more than the runner's own
// work.
class EchoAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override { return input; }
};
KT_REGISTER_ACTION(EchoAction, KTBundleAction)

/// Does the least that an action given a list must do with it: goes through it and makes a list of its own.
class CopyingAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override
    {
        // Anything but a list is handed back as it is.
        if (!input.isArray())
            return input;
        Array copy;
        for (const Value& item : input.toArray())
            copy.append(item);
        return copy;
    }
};
KT_REGISTER_ACTION(CopyingAction, KTBundleAction)

/// The end of a program that was spawned with its standard output and input elsewhere.
struct ProgramEnd {
    // The defaults stand for a program that could not be started or waited for.
    bool succeeded = false;
    /// Its peak resident size.
    double megabytes = 0;
};

// The first word of the command has to be a path, since posix_spawn does not search PATH, so the
// command must not be empty. Answers the process, which the caller has to wait for, or -1 when it
// did not start.
pid_t spawn(const QStringList& command, int input, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry the close-on-exec flag, so the program keeps them as
    // its input and output, while the descriptors they came from close if they were opened with
    // O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    // Owns the text that the argument pointers refer to, and so has to live until posix_spawn
    // returns.
    std::vector<QByteArray> bytes;
    for (const QString& argument : command)
        bytes.push_back(argument.toUtf8());
    std::vector<char*> arguments;
    for (QByteArray& argument : bytes)
        arguments.push_back(argument.data());
    // The argument list ends at a null pointer.
    arguments.push_back(nullptr);
    pid_t process = 0;
    // posix_spawn answers an error number, not -1, so anything but zero is a failure.
    if (posix_spawn(&process, arguments.front(), &actions, nullptr, arguments.data(), environ) != 0)
        process = -1;
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

// Waits with wait4 because it also gives the resources used by that one process. A process of -1
// from spawn counts as failed without a wait.
ProgramEnd waitFor(pid_t process)
{
    int status = 0;
    rusage usage {};
    if (process < 0 || wait4(process, &status, 0, &usage) != process)
        return {};
    // A program ended by a signal has not succeeded. Linux gives ru_maxrss in kilobytes, so 51,200
    // becomes 50 MB.
    return { .succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0, .megabytes = usage.ru_maxrss / 1024.0 };
}

/// Each command in a shell of its own, each reading what the one before printed, as a shell's pipe runs them; what
/// the last prints is dropped. Answers the end of the last.
ProgramEnd runPiped(const QList<QStringList>& commands)
{
    // Opened for reading and writing, since it is both the input of the first command and the
    // output of the last.
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    int input = nothing;
    std::vector<pid_t> processes;
    for (qsizetype index = 0; index < commands.size(); ++index) {
        // The last command gets no pipe: both ends stay at the null device, which the closing
        // below leaves alone.
        int pipe[2] = { nothing, nothing };
        // Close-on-exec keeps a command from holding pipe ends besides its own input and output. A
        // write end left open in a reader would keep it from ever seeing the end of its input.
        if (index + 1 < commands.size() && pipe2(pipe, O_CLOEXEC) != 0)
            break;
        processes.push_back(spawn(commands[index], input, index + 1 < commands.size() ? pipe[1] : nothing));
        // The command has its own copies by now. This process has to give up its own, or the next
        // command would never reach the end of its input. The read end is kept for one more turn,
        // as the input of that next command.
        if (input != nothing)
            close(input);
        if (pipe[1] != nothing)
            close(pipe[1]);
        input = pipe[0];
    }
    // Fewer processes than commands means that a pipe could not be made, and the whole counts as
    // failed even if those that started succeed.
    ProgramEnd ending { .succeeded = processes.size() == size_t(commands.size()) };
    // The waiting begins only after all are started: a command that fills its pipe stops until the
    // next one reads. Success needs every command, while the memory is that of the last.
    for (const pid_t process : processes) {
        const ProgramEnd one = waitFor(process);
        ending = { .succeeded = ending.succeeded && one.succeeded, .megabytes = one.megabytes };
    }
    close(nothing);
    return ending;
}

QList<QStringList> inShells(const QStringList& commands)
{
    QList<QStringList> shells;
    for (const QString& command : commands)
        shells.append({ "/bin/sh", "-c", command });
    return shells;
}

// Holds the outcome of a single run. Both an error and the finish complete the wait, but only
// workflowRunnerDidRun sets didSucceed, so a run that ended without that call is taken as failed.
class Ending : public KTWorkflowRunnerDelegate {
public:
    void workflowRunnerDidRun(KTRunner&) override { didSucceed = true; }
    void workflowRunnerDidError(KTRunner&, const Error&) override { end.complete(); }
    void workflowRunnerDidFinish(KTRunner&) override { end.complete(); }
    bool followsEachTurnOfALoop() const override { return false; }

    Completion end;
    bool didSucceed = false;
};

// The workflow and its runner are set up once and used for all iterations. The delegate is new for
// each, because its completion and its flag belong to one run; the local pointer keeps it alive
// until the wait is over.
void measureRuns(benchmark::State& state, const std::shared_ptr<KTWorkflow>& workflow)
{
    const auto runner = std::make_shared<KTWorkflowRunner>();
    runner->setWorkflow(workflow);
    for (auto _ : state) {
        const auto ending = std::make_shared<Ending>();
        runner->setDelegate(ending);
        runner->run();
        ending->end.wait();
        if (!ending->didSucceed)
            state.SkipWithError("The run failed.");
    }
}

// A failure marks the benchmark as failed, which keeps its time out of the ratios. The output is
// still answered, or an empty one when there is no result at all.
QByteArray execute(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    const auto result = ChildProcess({ .program = program, .arguments = arguments }).run();
    if (!result || !result->succeeded())
        state.SkipWithError("The program failed.");
    return result ? result->output : QByteArray();
}

std::shared_ptr<KTWorkflow> shellWorkflow(const QStringList& commands)
{
    auto workflow = KTWorkflow::create();
    for (const QString& command : commands)
        workflow->_addActionWithBundleIdentifier("com.vantrel.RunShellScript")->parameters().set("source", command);
    return workflow;
}

// The name decides the path, so different commands need different names. The benchmarks that share
// "three" all write the same commands.
QString savedShellWorkflow(const QString& name, const QStringList& commands)
{
    QString path = scratchPath(name + ".workflow");
    shellWorkflow(commands)->writeToURL(QUrl::fromLocalFile(path));
    return path;
}

// All the actions get the same info, whose container decides whether they take single items or a
// list.
std::shared_ptr<KTWorkflow> echoWorkflow(int length, const TestActionInfo& info, const Value& input)
{
    auto workflow = KTWorkflow::create();
    for (int index = 0; index < length; ++index) {
        const auto action = std::make_shared<EchoAction>();
        setUpTestAction(*action, info);
        workflow->addAction(action);
    }
    workflow->setInput(input);
    return workflow;
}

void wholeCommand(benchmark::State& state)
{
    const QString kestrune = Locations::path(Folder::Programs, "kestrune");
    const QString document = savedShellWorkflow("three", threeCommands);
    // The added last action reads the peak resident size, VmHWM, of its shell's parent, the
    // process that runs the actions. Since awk is given a file to read, it ignores the lines
    // passed on to it, and the run prints just that number.
    const QString probe
        = savedShellWorkflow("probe", threeCommands + QStringList { "awk '/^VmHWM/ { print $2 }' /proc/$PPID/status" });
    for (int index = 0; index < 1000; ++index)
        installShellAction({ .name = QString("Installed %1").arg(index) }, "cat");
    // The first run fills the cache of installed actions.
    execute(state, kestrune, { "run", document });

    for (auto _ : state)
        execute(state, kestrune, { "run", document });

    // VmHWM is in kilobytes: 20,480 gives 20 MB. Memory is read in a run of its own after the
    // loop, so the probe adds nothing to the times, and it shows only in the label, not in a
    // promise.
    const double megabytes = execute(state, kestrune, { "run", probe }).trimmed().toDouble() / 1024;
    state.SetLabel(formatString("%.1f MB, %@ 30", megabytes, megabytes < 30 ? "within" : "MISSED").toStdString());
}
BENCHMARK(wholeCommand)->UseRealTime()->Iterations(50)->Unit(benchmark::kMillisecond);

/// The argument is whether the runner process is used.
void threeActions(benchmark::State& state)
{
    QStringList arguments { "run", savedShellWorkflow("three", threeCommands) };
    if (state.range(0))
        arguments.append("--runner-process");
    const QString kestrune = Locations::path(Folder::Programs, "kestrune");
    // One run before the timing, so that work done only the first time is not counted.
    execute(state, kestrune, arguments);
    for (auto _ : state)
        execute(state, kestrune, arguments);
}
BENCHMARK(threeActions)->Arg(0)->Arg(1)->UseRealTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// The baseline of wholeCommand: an empty program, then a shell for each command, one after another
// and not connected.
void emptyProgramAndShell(benchmark::State& state)
{
    for (auto _ : state) {
        execute(state, QCoreApplication::applicationDirPath() + "/EmptyProgram", {});
        for (const QString& command : threeCommands)
            execute(state, "/bin/sh", { "-c", command });
    }
}
BENCHMARK(emptyProgramAndShell)->UseRealTime()->Unit(benchmark::kMillisecond);

// Passes one line through 200 actions that each run cat, so nearly all the time goes into starting
// shells and handing the line on.
void shellActionChain(benchmark::State& state)
{
    const auto workflow = shellWorkflow(QStringList(chainLength, "cat"));
    workflow->setInput(Array { "line" });
    measureRuns(state, workflow);
}
BENCHMARK(shellActionChain)->UseRealTime()->Unit(benchmark::kMillisecond);

void shellLoop(benchmark::State& state)
{
    // After -c and the script, the next argument becomes $0, here the number of turns. Each turn
    // starts a shell for cat, as each action of shellActionChain does.
    const QString loop = "text=line; for i in $(seq $0); do text=$(echo \"$text\" | /bin/sh -c cat); done";
    for (auto _ : state)
        execute(state, "/bin/sh", { "-c", loop, QString::number(chainLength) });
}
BENCHMARK(shellLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The argument is the number of actions.
void compiledActionChain(benchmark::State& state)
{
    measureRuns(state, echoWorkflow(int(state.range(0)), {}, Array { "line" }));
}
BENCHMARK(compiledActionChain)->Arg(chainLength)->Arg(10'000)->UseRealTime()->Unit(benchmark::kMillisecond);

/// As many as `compiledActionChain` has actions.
void mainThreadRoundTrips(benchmark::State& state)
{
    for (auto _ : state) {
        Completion end;
        // The calls have to come from another thread, since the benchmark itself is on the main
        // one and waits below. Being declared after the completion, the thread is joined before
        // the completion it refers to is destroyed.
        const std::jthread worker([&] {
            for (int trip = 0; trip < state.range(0); ++trip)
                MainThread::run([] {});
            end.complete();
        });
        end.wait();
    }
}
BENCHMARK(mainThreadRoundTrips)->Arg(chainLength)->Arg(10'000)->UseRealTime()->Unit(benchmark::kMillisecond);

void itemLoop(benchmark::State& state)
{
    const TestActionInfo single { .container = KTSingleContainer, .extra = Dictionary { { "Application", "Test" } } };
    // Each action takes single items, so 10,000 items through two actions make 20,000 calls, and
    // the output has to hold as many items as the input.
    const auto workflow = echoWorkflow(2, single, Array(QStringList(state.range(0), "item")));
    measureRuns(state, workflow);
    if (workflow->output().toArray().size() != state.range(0))
        state.SkipWithError("The workflow did not loop.");
}
BENCHMARK(itemLoop)->Arg(10'000)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Differs between its two users only in the container, so their ratio is the price of running once
// for each item. The copying action makes the whole-list case go through every item too.
std::shared_ptr<KTWorkflow> copyingWorkflow(const QString& container, qsizetype items)
{
    const TestActionInfo info { .container = container, .extra = Dictionary { { "Application", "Test" } } };
    auto workflow = KTWorkflow::create();
    for (int index = 0; index < 2; ++index) {
        const auto action = std::make_shared<CopyingAction>();
        setUpTestAction(*action, info);
        workflow->addAction(action);
    }
    workflow->setInput(Array(QStringList(items, "item")));
    return workflow;
}

/// Two actions that take single items, and so run once for each.
void singleItemLoop(benchmark::State& state)
{
    const auto workflow = copyingWorkflow(KTSingleContainer, state.range(0));
    measureRuns(state, workflow);
    if (workflow->output().toArray().size() != state.range(0))
        state.SkipWithError("The workflow did not loop.");
}
BENCHMARK(singleItemLoop)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The same two actions, given the whole list once.
void wholeListCopied(benchmark::State& state)
{
    const auto workflow = copyingWorkflow(KTListContainer, state.range(0));
    measureRuns(state, workflow);
    if (workflow->output().toArray().size() != state.range(0))
        state.SkipWithError("The list was not copied.");
}
BENCHMARK(wholeListCopied)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A million lines of 27 bytes.
const QStringList millionLines { "awk 'BEGIN { for (i = 0; i < 1000000; i++) printf \"line %021d\\n\", i }'", "sort -r",
    "uniq" };
// A line is "line " with 5 bytes, 21 digits and a newline, 27 in all; a million of them come to
// about 25.75 MB.
constexpr double millionLinesMegabytes = 27'000'000 / 1024.0 / 1024.0;

/// `kestrune run`, with what it prints dropped.
ProgramEnd runCommand(const QString& document)
{
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    // Started with spawn and not execute, so that the million lines go straight to the null device
    // and this process spends no time collecting them.
    const ProgramEnd end
        = waitFor(spawn({ Locations::path(Folder::Programs, "kestrune"), "run", document }, nothing, nothing));
    close(nothing);
    return end;
}

void millionLinesThroughShellActions(benchmark::State& state)
{
    const QString document = savedShellWorkflow("million", millionLines);
    for (auto _ : state) {
        if (!runCommand(document).succeeded)
            state.SkipWithError("The run failed.");
    }
}
BENCHMARK(millionLinesThroughShellActions)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Runs the same three commands without a workflow; starting the three shells is part of each
// iteration.
void millionLinesPiped(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runPiped(inShells(millionLines)).succeeded)
            state.SkipWithError("The programs failed.");
    }
}
BENCHMARK(millionLinesPiped)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

/// The peak resident size of `kestrune run` over the commands, as a last action of the workflow reads it.
double peakMegabytesOfRun(benchmark::State& state, const QString& name, const QStringList& commands)
{
    const QString probe = "awk '/^VmHWM/ { print $2 }' /proc/$PPID/status";
    // The probe has to come last: the value is the highest size reached so far, so by then it
    // covers the commands before it.
    const QString document = savedShellWorkflow(name, commands + QStringList { probe });
    return execute(state, Locations::path(Folder::Programs, "kestrune"), { "run", document }).trimmed().toDouble()
        / 1024;
}

// Memory, given as the time of an iteration so that the promise compares it with the text: the peak resident size of
// the run of the million lines, beside that of three short shell actions.
void millionLinesMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const double few = peakMegabytesOfRun(state, "fewProbed", threeCommands);
        const double million = peakMegabytesOfRun(state, "millionProbed", millionLines);
        // A thousand megabytes count as one second. A peak of 60 MB is given as 0.06 s and the
        // text as about 0.02575 s, a ratio of 2.33, within the bound of 3.
        state.SetIterationTime(million / 1000);
        state.SetLabel(formatString("%.0f MB, %.0f MB for three short actions", million, few).toStdString());
    }
}
BENCHMARK(millionLinesMemory)->UseManualTime()->Iterations(1);

void millionLinesText(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(millionLinesMegabytes / 1000);
}
BENCHMARK(millionLinesText)->UseManualTime()->Iterations(1);

/// Starting, running three short shell actions and ending.
void threeShellSteps(benchmark::State& state)
{
    const QString document = savedShellWorkflow("three", threeCommands);
    // An untimed run first, as in wholeCommand, so the iterations do not include what only a first
    // run has to do.
    runCommand(document);
    for (auto _ : state) {
        if (!runCommand(document).succeeded)
            state.SkipWithError("The run failed.");
    }
}
BENCHMARK(threeShellSteps)->UseRealTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// The baseline of threeShellSteps, with the last output dropped there as well.
void threeProgramsPiped(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runPiped(inShells(threeCommands)).succeeded)
            state.SkipWithError("The programs failed.");
    }
}
BENCHMARK(threeProgramsPiped)->UseRealTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// Since promise always answers true, the && never stops early and every promise is registered, in
// the order in which they are printed. The names are those the reporter builds, with the argument
// but without suffixes for iterations or real time; a misspelled one would show as "not run".
const bool promised
    = promise({ "A whole run of three shell actions, with 1,000 installed, against an empty program and sh",
          "wholeCommand", "emptyProgramAndShell", 3 })
    && promise({ "Three actions in the runner process against in process", "threeActions/1", "threeActions/0", 2.5 })
    && promise({ "200 shell actions against a shell loop", "shellActionChain", "shellLoop", 1.2 })
    && promise({ "A compiled action against a round trip to the main thread", "compiledActionChain/200",
        "mainThreadRoundTrips/200", 8 })
    && promise({ "Looping over 100,000 items against 10,000", "itemLoop/100000", "itemLoop/10000", 12 })
    && promise({ "Two single-item actions over 100,000 items against the two given the whole list",
        "singleItemLoop/100000", "wholeListCopied/100000", 15 })
    && promise({ "A million lines through three shell actions against the three programs piped",
        "millionLinesThroughShellActions", "millionLinesPiped", 2 })
    && promise({ "The memory of a million lines through three shell actions, against the text", "millionLinesMemory",
        "millionLinesText", 3 })
    && promise({ "A compiled action in a chain of 10,000 against a round trip to the main thread",
        "compiledActionChain/10000", "mainThreadRoundTrips/10000", 3 })
    && promise({ "Starting, running three shell actions and ending against the three programs piped", "threeShellSteps",
        "threeProgramsPiped", 1.5 });

} // namespace
} // namespace kestrune
