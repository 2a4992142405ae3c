/*
 * Connects a host to the monitor's socket, starting the monitor if nothing answers, and turns the
 * callbacks of a run into dictionary messages. Callbacks about an action go through
 * `sendProgress`, which works out the share of the whole workflow that is done, and all messages
 * leave through `send`. In the other direction only the stop event is acted on.
 */
#include "Engine/Workflow/Running/KTLauncherLink.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTLauncherMessages.h"
#include "Engine/Workflow/Running/KTRunner.h"
#include "Platform/Desktop/Display.h"
#include "Platform/System/BackgroundLaunch.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/Sockets/SocketConnection.h"

namespace kestrune {
namespace {

using namespace std::chrono_literals;

// With the waits below, of 250, 250, 500 and so on up to 1750 ms, eight tries allow 7.25 seconds
// in all.
constexpr int launchTries = 8;

std::shared_ptr<SocketConnection> launchMonitor()
{
    const auto monitor = Bundle::atPath(Locations::resolve("/System/Library/CoreServices/Tessimar.app"));
    if (!monitor) {
        Log::message("Tessimar is missing");
        return nullptr;
    }

    std::unique_ptr<BackgroundLaunch> launch;
    for (int attempt = 0; attempt < launchTries; ++attempt) {
        Error error;
        // A launch still under way is kept, so that slow starting does not lead to a second
        // monitor. Only one that is over is replaced.
        if (!launch || launch->isOver())
            launch = BackgroundLaunch::start(monitor->executablePath(), &error);
        if (!launch) {
            Log::message("Tessimar is missing or damaged: %@", error);
            return nullptr;
        }
        // The wait comes before the attempt to connect, because a monitor just started needs time
        // to open its socket.
        launch->wait(std::max(attempt, 1) * 250ms);
        if (auto connection = SocketConnection::connectTo(KTKestruneLauncherName))
            return connection;
    }
    return nullptr;
}

QString workflowName(const KTRunner& runner)
{
    const auto workflow = runner.workflow();
    const QString path = workflow ? workflow->fileURL().toLocalFile() : QString();
    // A run without a workflow, or with one that has no local file, goes under the localized word.
    return path.isEmpty() ? KTLocalized("Workflow") : Files::removingExtension(Files::lastComponent(path));
}

} // namespace

std::shared_ptr<KTLauncherLink> KTLauncherLink::connect(Handlers handlers)
{
    auto connection = SocketConnection::connectTo(KTKestruneLauncherName);
    // Without a display the monitor is not started, but one that already listens is still used.
    if (!connection && !hasDisplay()) {
        Log::message("Kestrune Runner could not access Tessimar");
        return nullptr;
    }
    if (!connection)
        connection = launchMonitor();
    if (!connection) {
        Log::message("Tessimar is missing or damaged");
        return nullptr;
    }
    return std::make_shared<KTLauncherLink>(std::move(connection), std::move(handlers));
}

KTLauncherLink::KTLauncherLink(std::shared_ptr<SocketConnection> connection, Handlers handlers)
    : m_connection(std::move(connection))
{
    // The callbacks hold the handlers and not the link, so the connection does not keep its owner
    // alive. Both handlers are called without a test and must be set.
    const auto received = [stop = std::move(handlers.stopWasRequested)](const Value& message) {
        if (message[KTLauncherKey::Event] == KTLauncherEvent::Stop)
            stop();
    };
    m_connection->start({ received, [died = std::move(handlers.connectionDidDie)](const Error&) { died(); } });
}

KTLauncherLink::~KTLauncherLink()
{
    // Gives a message sent just before the link is dropped, such as the end of the run, up to 250
    // ms to leave before the connection closes.
    m_connection->flush(QDeadlineTimer(250ms));
    m_connection->close();
}

void KTLauncherLink::send(const char* event, const KTRunner& runner, Dictionary message)
{
    message.set(KTLauncherKey::Event, event);
    // Set here so that every message carries its event and the workflow's name, whatever else the
    // caller put in.
    message.set(KTLauncherKey::WorkflowName, workflowName(runner));
    m_connection->send(message);
}

void KTLauncherLink::sendProgress(
    const char* event, const KTRunner& runner, const KTAction& action, double actionProgress)
{
    // By its UUID, because the action of a run in another process may be the editor's twin of it.
    const auto workflow = runner.workflow();
    // The second of four actions, half done, gives (1 + 0.5) / 4 = 0.375. Without a workflow, or
    // with an action that is not in it, the index is -1 and the progress 0. That test also keeps
    // the division from a null workflow and an empty list.
    const qsizetype index = workflow ? workflow->indexOfAction(workflow->actionForUUID(action.UUID()).get()) : -1;
    const double progress = index < 0
        ? 0
        : (static_cast<double>(index) + actionProgress) / static_cast<double>(workflow->actions().size());
    send(event, runner,
        Dictionary { { KTLauncherKey::ActionName, action.name() }, { KTLauncherKey::Progress, progress } });
}

void KTLauncherLink::workflowRunnerWillRun(KTRunner& runner)
{
    send(KTLauncherEvent::WillRun, runner);
}

void KTLauncherLink::workflowRunnerWillRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action)
{
    // Starts afresh for each action. Otherwise a first step equal to the last percentage of the
    // action before would be taken for a repeat and not sent.
    m_sentPercentage = 0;
    if (action)
        sendProgress(KTLauncherEvent::WillRunAction, runner, *action, 0);
}

void KTLauncherLink::workflowRunnerProgressDidChange(
    KTRunner& runner, double progress, const std::shared_ptr<KTAction>& action)
{
    // Zero, negative and NaN progress count as 0, and anything above 1 as 100. Steps of 0.421 and
    // 0.424 both round to 42, so the second sends nothing.
    const int percentage = progress > 0 ? qRound(std::min(progress, 1.0) * 100) : 0;
    if (action && std::exchange(m_sentPercentage, percentage) != percentage)
        sendProgress(KTLauncherEvent::ProgressDidChange, runner, *action, percentage / 100.0);
}

void KTLauncherLink::workflowRunnerDidRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action)
{
    // The action counts as wholly done: the second of four gives (1 + 1) / 4 = 0.5, which is where
    // the third begins.
    if (action)
        sendProgress(KTLauncherEvent::DidRunAction, runner, *action, 1);
}

void KTLauncherLink::workflowRunnerDidRun(KTRunner& runner)
{
    send(KTLauncherEvent::DidRun, runner);
}

void KTLauncherLink::workflowRunnerDidStop(KTRunner& runner)
{
    send(KTLauncherEvent::DidStop, runner);
}

void KTLauncherLink::workflowRunnerDidError(KTRunner& runner, const Error& error)
{
    // Trimming removes the line break left over when either part is empty.
    const QString failure = (error.description() + '\n' + error.failureReason()).trimmed();
    send(KTLauncherEvent::DidError, runner, Dictionary { { KTLauncherKey::Failure, failure } });
}

} // namespace kestrune
