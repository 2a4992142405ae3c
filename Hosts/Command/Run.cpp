#include "Engine/Core/KTErrors.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Hosts/Command/RunReporter.h"
#include "Hosts/Command/Verb.h"
#include "Hosts/Support/RunOutput.h"

#include <QFileInfo>

namespace kestrune {
namespace {

struct RunRequest {
    QString document;
    QStringList items;
    bool isVerbose = false;
};

std::optional<RunRequest> parseArguments(const QStringList& arguments)
{
    RunRequest request;
    bool takesOptions = true;
    for (const QString& argument : arguments) {
        if (!takesOptions || argument == "-" || !argument.startsWith('-')) {
            request.items.append(argument);
        } else if (argument == "--") {
            takesOptions = false;
        } else if (argument == "--verbose" || argument == "-v") {
            request.isVerbose = true;
        } else {
            printErrorLine("Unknown option: " + argument);
            return std::nullopt;
        }
    }
    if (request.items.isEmpty())
        return std::nullopt;
    request.document = request.items.takeFirst();
    return request;
}

/// The errors of actions that are missing are left for the refusal that follows.
void printLoadingWarnings(const KTWorkflowRunner& runner)
{
    const Array refused = runner.preflightWorkflow().details()[KTActionErrorKey].toArray();
    for (const Error& warning : runner.workflow()->loadingErrors()) {
        if (!refused.contains(warning))
            printWarning(warning);
    }
}

ExitCode run(const QStringList& arguments)
{
    const auto request = parseArguments(arguments);
    if (!request)
        return WrongUsage;

    Error error;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(request->document).absoluteFilePath());
    const auto workflow = KTWorkflow::createWithContentsOfURL(url, &error);
    if (!workflow) {
        printError(error);
        return Failure;
    }
    const auto runner = std::make_shared<KTWorkflowRunner>();
    runner->setWorkflow(workflow);
    printLoadingWarnings(*runner);
    if (!workflow->canRun()) {
        printErrorLine("The workflow has nothing to run.");
        return Failure;
    }
    workflow->setInput(inputFromItems(request->items));

    const auto reporter = std::make_shared<RunReporter>(request->isVerbose);
    runner->setDelegate(reporter);
    runner->run();
    const ExitCode exitCode = reporter->wait();
    runner->waitForStoppedActions();
    return exitCode;
}

const bool added = addVerb({
    .name = "run",
    .synopsis = "[--verbose] DOCUMENT [ITEM…]",
    .summary = "Run a workflow.",
    .details = "The items are the workflow's input; “-” stands for the lines of standard input, and “--” ends the\n"
               "options. The output is printed an item to a line. Messages and errors go to standard error.\n"
               "\n"
               "  -v, --verbose   Name each action as it starts, and show its progress.",
    .run = run,
});

} // namespace
} // namespace kestrune
