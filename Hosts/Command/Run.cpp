/*
 * Runs a workflow for the terminal, either in this process or through a workspace in a runner
 * process. Both ways start from parseArguments() and end in a reporter, which turns callbacks into
 * output and an exit code. wantsViews() parses the same arguments beforehand, when the application
 * object is created.
 */
#include "Engine/Core/KTViewsLibrary.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Remote/KTWorkspace.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Hosts/Command/RunnerProcessReporter.h"
#include "Hosts/Command/Verb.h"
#include "Hosts/Support/RunOutput.h"
#include "Platform/System/FileNames.h"

namespace kestrune {
namespace {

// A filled unknownOption means that the other fields hold only their defaults.
struct RunRequest {
    QString document;
    QStringList items;
    QString unknownOption;
    bool isVerbose = false;
    bool usesRunnerProcess = false;
};

// Options may stand before or after the document, until “--”. From “-v a -- -x” come isVerbose,
// the document “a” and the one item “-x”. Answers nullopt when no document is named.
std::optional<RunRequest> parseArguments(const QStringList& arguments)
{
    RunRequest request;
    bool takesOptions = true;
    for (const QString& argument : arguments) {
        // A lone “-” is an item, not an option, as it stands for standard input.
        if (!takesOptions || argument == "-" || !argument.startsWith('-')) {
            request.items.append(argument);
        } else if (argument == "--") {
            takesOptions = false;
        } else if (argument == "--verbose" || argument == "-v") {
            request.isVerbose = true;
        } else if (argument == "--runner-process") {
            request.usesRunnerProcess = true;
        } else {
            return RunRequest { .unknownOption = argument };
        }
    }
    if (request.items.isEmpty())
        return std::nullopt;
    // The first item is the document; what remains is the input.
    request.document = request.items.takeFirst();
    return request;
}

ExitCode runInRunnerProcess(const QString& path, const RunRequest& request)
{
    const Value input = inputFromItems(request.items);
    const auto reporter = std::make_shared<RunnerProcessReporter>(request.isVerbose);
    const auto workspace = std::make_shared<KTWorkspace>();
    workspace->runnerInterface()->setShouldDisplayProgressInMenuBar(false);
    // Set before the run, because finish() judges the outcome by the callbacks that have arrived
    // by then.
    workspace->setObserver(reporter);
    Error error;
    workspace->runWorkflowAtPath(path, input, &error);
    return reporter->finish(error);
}

ExitCode run(const QStringList& arguments)
{
    const auto request = parseArguments(arguments);
    if (!request)
        return WrongUsage;
    if (!request->unknownOption.isEmpty()) {
        printErrorLine("Unknown option: " + request->unknownOption);
        return WrongUsage;
    }

    const QString path = FileNames::absolutePath(request->document);
    if (request->usesRunnerProcess)
        return runInRunnerProcess(path, *request);

    Error error;
    const auto workflow = KTWorkflow::createWithContentsOfURL(FileNames::urlForPath(path), &error);
    if (!workflow) {
        printError(error);
        return Failure;
    }
    const auto runner = std::make_shared<KTWorkflowRunner>();
    runner->setWorkflow(workflow);
    // The preflight comes first, since its refusal tells which loading errors to leave out of the
    // warnings.
    RunReporter::printLoadingWarnings(*workflow, runner->preflightWorkflow());
    if (!workflow->canRun())
        return RunReporter::failForNothingToRun();
    workflow->setInput(inputFromItems(request->items));

    const auto reporter = std::make_shared<RunReporter>(request->isVerbose);
    // The delegate must be in place before run(): workflowRunnerWillRun() gives the reporter the
    // runner that a signal is to stop.
    runner->setDelegate(reporter);
    runner->run();
    const ExitCode exitCode = reporter->wait();
    // The reporter's wait can end while stopped actions are still winding down, so they are waited
    // for before the runner and the workflow go out of scope.
    runner->waitForStoppedActions();
    return exitCode;
}

// False for a missing document, and for a runner process, as the actions then run elsewhere and
// this process needs no views for them.
bool wantsViews(const QStringList& arguments)
{
    const auto request = parseArguments(arguments);
    return request && !request->usesRunnerProcess && KTViewsLibrary::isWantedForDocumentAtPath(request->document);
}

const bool added = addVerb({
    .name = "run",
    .synopsis = "[--verbose] [--runner-process] DOCUMENT [ITEM…]",
    .summary = "Run a workflow.",
    .details = "The items are the workflow's input; “-” stands for the lines of standard input, and “--” ends the\n"
               "options. The output is printed an item to a line; what a shell action printed last is printed as\n"
               "it is. Messages and errors go to standard error.\n"
               "\n"
               "  -v, --verbose      Name each action as it starts, and show its progress.\n"
               "  --runner-process   Run the actions in a process of their own, Kestrune Runner.",
    .run = run,
    .wantsViews = wantsViews,
});

} // namespace
} // namespace kestrune
