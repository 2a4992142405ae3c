#pragma once

#include "Platform/System/Sockets/SocketConnection.h"

// The service's side of the link over which a workflow from the list of services is asked for. Main thread only.

namespace kestrune {

/// A request is a dictionary with the three keys. Its one reply is a dictionary too, which is empty on success.
namespace KTServiceMessage {
inline constexpr char SocketName[] = "com.vantrel.Kestrune.WorkflowServiceRunner";

inline constexpr char Todo[] = "Todo";
inline constexpr char RunWorkflow[] = "RunWorkflow";
inline constexpr char WorkflowPath[] = "WorkflowPath";
inline constexpr char PasteboardName[] = "PasteboardName";
inline constexpr char ErrorDescription[] = "ErrorDescription";
} // namespace KTServiceMessage

/// For a listener: serves the connection until its peer closes it. `finished` is called after that, once the runs that
/// the peer asked for have ended too.
void workflow_service_runner_xpc_handler(
    const std::shared_ptr<SocketConnection>& connection, std::function<void()> finished = {});

/// Acts on one message, and calls `reply` once if it is a request. Only a registered service is run.
void workflow_service_runner_peer_handler(const Value& message, const std::function<void(const Dictionary&)>& reply);

} // namespace kestrune
