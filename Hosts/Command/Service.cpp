/*
 * Lists the installed services, or runs the one whose title is given. For a run, the input goes
 * onto a pasteboard with a fresh name, and a message with the workflow's path and that name goes
 * over a socket to the service runner, which is launched if nobody answers there. The reply tells
 * success from failure, and the output is then read back from the same pasteboard. The exit code
 * passes from `request` through `runService` to `run`.
 */
#include "Engine/Core/KTStringExtensions.h"
#include "Hosts/Command/Verb.h"
#include "Hosts/Support/RunOutput.h"
#include "Platform/Desktop/Services.h"
#include "Platform/System/BackgroundLaunch.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/NamedPasteboard.h"
#include "Platform/System/Termination.h"
#include "WorkflowServiceRunner/KTServiceHandlers.h"

#include <QFileInfo>

#include <csignal>

namespace kestrune {
namespace {

using namespace KTServiceMessage;

/// What the service takes, made of the items or else of standard input.
std::optional<Dictionary> pasteboardContents(const Dictionary& service, const QStringList& items, Error* error)
{
    const QStringList types = service["NSSendTypes"].toStringList();
    const bool takesFiles = service.containsKey("NSSendFileTypes");
    // A service that takes nothing still runs: the empty dictionary is a value, whereas
    // `std::nullopt` stands for input that could not be read and ends the run.
    if (!takesFiles && types.isEmpty())
        return Dictionary();

    // Files go before text. The items "a" and "b" become two absolute paths for a service that
    // takes files, and one text of two lines for one that takes strings. Without items, "-" asks
    // for standard input.
    if (takesFiles || types.contains(NamedPasteboard::stringType)) {
        const QStringList lines = inputFromItems(items.isEmpty() ? QStringList { "-" } : items).toStringList();
        if (!takesFiles)
            return Dictionary { { NamedPasteboard::stringType, lines.join(u'\n') } };
        // Relative paths are resolved here, against this process's working directory, as the
        // process that receives them may have another.
        Array paths;
        for (const QString& line : lines)
            paths.append(QFileInfo(line).absoluteFilePath());
        return Dictionary { { NamedPasteboard::filenamesType, paths } };
    }

    // Other data goes in whole, under the last type that the service lists. One source is read:
    // the first item, or standard input.
    const bool readsFile = !items.isEmpty() && items.first() != "-";
    const auto data = readsFile ? Files::read(items.first(), error) : readStandardInput();
    return data ? std::optional(Dictionary { { types.last(), *data } }) : std::nullopt;
}

std::shared_ptr<SocketConnection> connectToService(Error* error)
{
    // A failure here just means that the runner has to be launched, so no error is recorded. The
    // second attempt, after the launch, does record one.
    if (auto connection = SocketConnection::connectTo(SocketName))
        return connection;
    const auto bundle
        = Bundle::atPath(Locations::path(Folder::SystemLibrary, "CoreServices/WorkflowServiceRunner.app"));
    const auto launch = BackgroundLaunch::start(bundle ? bundle->executablePath() : "WorkflowServiceRunner", error);
    if (!launch)
        return nullptr;
    launch->wait(std::chrono::seconds(30));
    return SocketConnection::connectTo(SocketName, error);
}

/// Sends the request and waits for its reply. Says what went wrong, if anything did.
ExitCode request(SocketConnection& connection, const Dictionary& message)
{
    ExitCode code = Failure;
    Completion end;
    // A reply, a lost connection and Ctrl-C all end the wait through this. The code is stored
    // before `end` is completed, because `request` returns it as soon as the wait is over.
    const auto finish = [&](ExitCode outcome, const QString& complaint) {
        if (!complaint.isEmpty())
            printErrorLine(complaint);
        code = outcome;
        connection.close();
        end.complete();
    };

    // Set up before the message is sent, so that Ctrl-C can end the wait from its beginning. It
    // gives the code 130 and no complaint.
    const Subscription interruption = Termination::handleSignal(SIGINT, [&] { finish(Interrupted, {}); });
    connection.start({
        .received =
            [&](const Value& reply) {
                finish(reply[ErrorDescription].isNil() ? Success : Failure, reply[ErrorDescription].toString());
            },
        .closed = [&](const Error&) { finish(Failure, "The service ended without an answer."); },
    });
    connection.send(message);
    end.wait();
    return code;
}

ExitCode runService(const Dictionary& service, const QStringList& items)
{
    const QString pasteboardName = createUUID();
    const NamedPasteboard pasteboard(pasteboardName);
    // Removes the pasteboard on every return below, so the output has to be read before this
    // function ends.
    const Subscription cleanUp([&] { pasteboard.remove(); });

    Error error;
    const auto contents = pasteboardContents(service, items, &error);
    // Each step runs only if the one before it succeeded, and all three share `error`. A null
    // connection therefore covers a failure in any of them.
    const auto connection = contents && pasteboard.setContents(*contents, &error) ? connectToService(&error) : nullptr;
    if (!connection) {
        printError(error);
        return Failure;
    }

    const ExitCode code = request(*connection,
        Dictionary {
            { Todo, RunWorkflow },
            { WorkflowPath, service[Services::BundlePathKey] },
            { PasteboardName, pasteboardName },
        });
    // A run that went well still counts as a failure when its output cannot be printed.
    if (code == Success && !printOutput(pasteboard.contents()[NamedPasteboard::stringType]))
        return Failure;
    return code;
}

ExitCode run(const QStringList& arguments)
{
    // Without arguments the loop prints the titles and runs to its end. Otherwise the first
    // service with a matching title is run, and the remaining arguments are its items.
    for (const Dictionary& service : Services::entries()) {
        if (arguments.isEmpty())
            printLine(Services::title(service));
        else if (Services::title(service) == arguments.first())
            return runService(service, arguments.mid(1));
    }
    if (arguments.isEmpty())
        return Success;
    printErrorLine("There is no service named “" + arguments.first() + "”.");
    return Failure;
}

const bool added = addVerb({
    .name = "service",
    .synopsis = "[NAME [ITEM…]]",
    .summary = "List the installed services, or run one.",
    .details = "The items, or else the lines of standard input, are the text or the paths that the service receives.\n"
               "For rich text and other data, name one file or send the data to standard input. The text that the\n"
               "service returns is printed. Ctrl-C stops the waiting, not the service.",
    .run = run,
});

} // namespace
} // namespace kestrune
