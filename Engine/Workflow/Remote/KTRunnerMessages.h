#pragma once

#include "Platform/Objects/Error.h"

// What passes between a host and its runner process. Each message is a dictionary with its name under `Key::Name`.

namespace kestrune::KTRunnerMessage {

// From the host. `Start` comes first, and only once; `Answer` answers the process's `Ask`.
inline constexpr char Start[] = "start";
inline constexpr char Answer[] = "answer";
inline constexpr char Run[] = "run";
inline constexpr char Step[] = "step";
inline constexpr char Pause[] = "pause";
inline constexpr char Stop[] = "stop";

// From the runner process: questions about the run, then one of `SetRunner` and `WorkflowDidError`, and after the
// first the callbacks of the run.
inline constexpr char Ask[] = "ask";
inline constexpr char SetRunner[] = "setRunner";
inline constexpr char WorkflowDidError[] = "workflowDidError";

inline constexpr char WillRun[] = "willRun";
inline constexpr char WillStop[] = "willStop";
inline constexpr char WillPause[] = "willPause";
inline constexpr char DidPause[] = "didPause";
inline constexpr char DidResume[] = "didResume";
inline constexpr char DidRun[] = "didRun";
inline constexpr char DidStop[] = "didStop";
inline constexpr char DidError[] = "didError";
inline constexpr char DidFinish[] = "didFinish";
inline constexpr char WillRunAction[] = "willRunAction";
inline constexpr char ProgressDidChange[] = "progressDidChange";
inline constexpr char DidLogMessage[] = "didLogMessage";
inline constexpr char DidRunAction[] = "didRunAction";
inline constexpr char WillRunConversion[] = "willRunConversion";
inline constexpr char DidRunConversion[] = "didRunConversion";

namespace Key {
inline constexpr char Name[] = "name";

// Of `Start`.
inline constexpr char Path[] = "path";
inline constexpr char DisplaysProgress[] = "displaysProgress";
/// Whether the host wants the output of every action, or only that of the workflow.
inline constexpr char WantsActionOutputs[] = "wantsActionOutputs";
/// Whether each action's end comes with its output. Without either, only the workflow's output is sent.
inline constexpr char ReportsActionOutputs[] = "reportsActionOutputs";

// Of `Ask` and `Answer`: what is asked, one of `Question`, and its answer, nil for a question that is not known.
inline constexpr char Question[] = "question";
inline constexpr char AnswerValue[] = "answer";

// Of `SetRunner`.
/// For each action, the entries of its definition that identify it.
inline constexpr char Actions[] = "actions";
inline constexpr char LoadingErrors[] = "loadingErrors";

// Of every callback. An action is named by its index in the workflow.
inline constexpr char State[] = "state";
inline constexpr char RunningActions[] = "runningActions";
/// Dictionaries with an `Action` and what has become of it.
inline constexpr char Results[] = "results";

// Of some callbacks, and of results.
inline constexpr char Action[] = "action";
inline constexpr char Error[] = "error";
inline constexpr char Progress[] = "progress";
inline constexpr char Text[] = "text";
inline constexpr char Level[] = "level";
inline constexpr char InputType[] = "inputType";
inline constexpr char OutputType[] = "outputType";
/// Of a conversion: for each of its actions, the entries of its definition that identify it.
inline constexpr char PreferredPath[] = "preferredPath";
/// Only when it is not the preferred path.
inline constexpr char PathTaken[] = "pathTaken";
/// An archive of its own, so that the rest of a message can be read when it holds a type that only a bundle knows.
inline constexpr char Output[] = "output";
inline constexpr char HasBeenRun[] = "hasBeenRun";
inline constexpr char IsStopped[] = "isStopped";
inline constexpr char ErrorNumber[] = "errorNumber";
inline constexpr char ErrorString[] = "errorString";
inline constexpr char ErrorRange[] = "errorRange";
} // namespace Key

/// What the process may ask, under `Key::Question`.
namespace Question {
/// An archive of the document's property list.
inline constexpr char PropertyList[] = "propertyList";
/// An archive of the input; nil for no input. "input" is answered alike.
inline constexpr char ArchivedInputData[] = "archivedInputData";
inline constexpr char Input[] = "input";
inline constexpr char Path[] = "path";
inline constexpr char UUID[] = "UUID";
inline constexpr char ShouldDisplayProgressInMenuBar[] = "shouldDisplayProgressInMenuBar";
} // namespace Question

/// What can be sent of an error: it names no action, and any object in its details is replaced by its description.
Error portableError(const Error& error);
/// The archive of an output, in which an object that cannot be archived is replaced by its description.
std::optional<QByteArray> archivedOutput(const Value& output, Error* error = nullptr);

} // namespace kestrune::KTRunnerMessage
