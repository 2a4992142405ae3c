#pragma once

// What passes between a host and the monitor. Each message is a dictionary, and a connection has one run at a time.

namespace kestrune {

/// The name of the monitor's socket.
inline constexpr char KTKestruneLauncherName[] = "KTKestruneLauncher";

namespace KTLauncherKey {
/// One of `KTLauncherEvent`.
inline constexpr char Event[] = "event";
inline constexpr char WorkflowName[] = "workflow";
/// The action that is working, if any.
inline constexpr char ActionName[] = "action";
/// How much of the whole workflow is done, from 0 to 1.
inline constexpr char Progress[] = "progress";
/// Why the run failed, in words.
inline constexpr char Failure[] = "failure";
} // namespace KTLauncherKey

namespace KTLauncherEvent {
inline constexpr char WillRun[] = "workflowRunnerWillRun";
inline constexpr char WillRunAction[] = "workflowRunnerWillRunAction";
inline constexpr char ProgressDidChange[] = "workflowRunnerProgressDidChange";
inline constexpr char DidRunAction[] = "workflowRunnerDidRunAction";
inline constexpr char DidRun[] = "workflowRunnerDidRun";
inline constexpr char DidStop[] = "workflowRunnerDidStop";
inline constexpr char DidError[] = "workflowRunnerDidError";
/// The only one that the monitor sends: the user wants the run stopped.
inline constexpr char Stop[] = "stop";
} // namespace KTLauncherEvent

} // namespace kestrune
