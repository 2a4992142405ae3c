#include "WorkflowServiceRunner/KTServiceHandlers.h"

#include "Engine/Core/KTMessageTracerUtilities.h"
#include "Platform/Desktop/Services.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Log.h"
#include "Platform/System/Termination.h"
#include "WorkflowServiceRunner/KTWorkflowServiceRunner.h"

namespace kestrune {
namespace {

using namespace KTServiceMessage;

constexpr char peerHandlerName[] = "workflow_service_runner_peer_handler";

/// A connection that is being served. It holds itself until the connection closes, and each run holds it too.
struct Peer {
    std::shared_ptr<SocketConnection> connection;
    std::shared_ptr<Peer> self;
    Subscription finished;
    /// A client that goes away after its reply has done nothing wrong.
    bool hasCompleted = false;
};

/// Holds itself through the runner's completion block, until that is called.
struct Run {
    KTWorkflowServiceRunner runner;
    Subscription suddenTerminationDisabled = Termination::disableSuddenTermination();
};

bool isValidRequest(const Value& request)
{
    const auto providesWorkflow
        = [&](const Dictionary& entry) { return entry[Services::BundlePathKey] == request[WorkflowPath]; };
    return request[Todo] == RunWorkflow && request[PasteboardName].isString()
        && std::ranges::any_of(Services::entries(), providesWorkflow);
}

} // namespace

void workflow_service_runner_xpc_handler(
    const std::shared_ptr<SocketConnection>& connection, std::function<void()> finished)
{
    static std::once_flag launch;
    std::call_once(launch, [] { mt_log_automation_app_launched(Bundle::mainBundle()->identifier().toUtf8()); });

    const std::shared_ptr<Peer> peer(new Peer { connection, nullptr, Subscription(std::move(finished)) });
    peer->self = peer;

    const auto received = [weak = std::weak_ptr(peer)](const Value& message) {
        workflow_service_runner_peer_handler(message, [peer = weak.lock(), message](const Dictionary& reply) {
            // A client that has gone cannot clear its pasteboard away, and the user's text would stay there.
            if (!peer->connection->send(reply))
                NamedPasteboard(message[PasteboardName].toString()).remove();
            peer->hasCompleted = true;
        });
    };
    const auto closed = [weak = std::weak_ptr(peer)](const Error& error) {
        const auto peer = weak.lock();
        if (!peer->hasCompleted) {
            Log::message("%s: Peer XPC handler received unexpected message error: %s", peerHandlerName,
                error ? error.description() : "The connection was closed.");
        }
        peer->self.reset();
    };
    connection->start({ received, closed });
}

void workflow_service_runner_peer_handler(const Value& message, const std::function<void(const Dictionary&)>& reply)
{
    if (!message.isDictionary())
        return;
    if (!isValidRequest(message)) {
        return reply(Dictionary { { ErrorDescription,
            formatString("%s: WorkflowServiceRunner invalid payload: %@", peerHandlerName, message) } });
    }

    const QUrl workflowURL = QUrl::fromLocalFile(message[WorkflowPath].toString());
    const std::shared_ptr<Run> run(new Run { { workflowURL, message[PasteboardName].toString() } });
    run->runner.runWorkflowWithCompletionBlock([run, reply](const Error& error, const Value&) {
        reply(error ? Dictionary { { ErrorDescription, error.description() } } : Dictionary());
    });
}

} // namespace kestrune
