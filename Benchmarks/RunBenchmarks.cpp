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

#include <thread>

namespace kestrune {
namespace {

constexpr int chainLength = 200;
const QStringList threeCommands { "printf 'b\\na\\nb\\n'", "sort", "uniq -c" };

class EchoAction : public KTBundleAction {
public:
    Value runWithInput(const Value& input, Error*) override { return input; }
};
KT_REGISTER_ACTION(EchoAction, KTBundleAction)

class Ending : public KTWorkflowRunnerDelegate {
public:
    void workflowRunnerDidRun(KTRunner&) override { didSucceed = true; }
    void workflowRunnerDidError(KTRunner&, const Error&) override { end.complete(); }
    void workflowRunnerDidFinish(KTRunner&) override { end.complete(); }

    Completion end;
    bool didSucceed = false;
};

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

QString savedShellWorkflow(const QString& name, const QStringList& commands)
{
    QString path = scratchPath(name + ".workflow");
    shellWorkflow(commands)->writeToURL(QUrl::fromLocalFile(path));
    return path;
}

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
    const QString probe
        = savedShellWorkflow("probe", threeCommands + QStringList { "awk '/^VmHWM/ { print $2 }' /proc/$PPID/status" });
    for (int index = 0; index < 1000; ++index)
        installShellAction({ .name = QString("Installed %1").arg(index) }, "cat");
    // The first run fills the cache of installed actions.
    execute(state, kestrune, { "run", document });

    for (auto _ : state)
        execute(state, kestrune, { "run", document });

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
    execute(state, kestrune, arguments);
    for (auto _ : state)
        execute(state, kestrune, arguments);
}
BENCHMARK(threeActions)->Arg(0)->Arg(1)->UseRealTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void emptyProgramAndShell(benchmark::State& state)
{
    for (auto _ : state) {
        execute(state, QCoreApplication::applicationDirPath() + "/EmptyProgram", {});
        for (const QString& command : threeCommands)
            execute(state, "/bin/sh", { "-c", command });
    }
}
BENCHMARK(emptyProgramAndShell)->UseRealTime()->Unit(benchmark::kMillisecond);

void shellActionChain(benchmark::State& state)
{
    const auto workflow = shellWorkflow(QStringList(chainLength, "cat"));
    workflow->setInput(Array { "line" });
    measureRuns(state, workflow);
}
BENCHMARK(shellActionChain)->UseRealTime()->Unit(benchmark::kMillisecond);

void shellLoop(benchmark::State& state)
{
    const QString loop = "text=line; for i in $(seq $0); do text=$(echo \"$text\" | /bin/sh -c cat); done";
    for (auto _ : state)
        execute(state, "/bin/sh", { "-c", loop, QString::number(chainLength) });
}
BENCHMARK(shellLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

void compiledActionChain(benchmark::State& state)
{
    measureRuns(state, echoWorkflow(chainLength, {}, Array { "line" }));
}
BENCHMARK(compiledActionChain)->UseRealTime()->Unit(benchmark::kMillisecond);

/// As many as `compiledActionChain` has actions.
void mainThreadRoundTrips(benchmark::State& state)
{
    for (auto _ : state) {
        Completion end;
        const std::jthread worker([&] {
            for (int trip = 0; trip < chainLength; ++trip)
                MainThread::run([] {});
            end.complete();
        });
        end.wait();
    }
}
BENCHMARK(mainThreadRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond);

void itemLoop(benchmark::State& state)
{
    const TestActionInfo single { .container = KTSingleContainer, .extra = Dictionary { { "Application", "Test" } } };
    const auto workflow = echoWorkflow(2, single, Array(QStringList(state.range(0), "item")));
    measureRuns(state, workflow);
    if (workflow->output().toArray().size() != state.range(0))
        state.SkipWithError("The workflow did not loop.");
}
BENCHMARK(itemLoop)->Arg(10'000)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool promised
    = promise({ "A whole run of three shell actions, with 1,000 installed, against an empty program and sh",
          "wholeCommand", "emptyProgramAndShell", 3 })
    && promise({ "Three actions in the runner process against in process", "threeActions/1", "threeActions/0", 2.5 })
    && promise({ "200 shell actions against a shell loop", "shellActionChain", "shellLoop", 1.2 })
    && promise({ "A compiled action against a round trip to the main thread", "compiledActionChain",
        "mainThreadRoundTrips", 8 })
    && promise({ "Looping over 100,000 items against 10,000", "itemLoop/100000", "itemLoop/10000", 12 });

} // namespace
} // namespace kestrune
