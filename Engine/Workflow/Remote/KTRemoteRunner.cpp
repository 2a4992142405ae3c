#include "Engine/Workflow/Remote/KTRemoteRunner.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Conversion/KTConversion.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Remote/KTRunnerMessages.h"
#include "Engine/Workflow/Remote/KTRunnerProcess.h"
#include "Engine/Workflow/Running/KTWorkflowRunnerDelegate.h"
#include "Platform/Objects/Archive.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

namespace Message = KTRunnerMessage;
namespace Key = KTRunnerMessage::Key;

KTRemoteRunner::KTRemoteRunner(std::weak_ptr<KTRunnerProcess> process)
    : m_process(std::move(process))
    , m_workflow(KTWorkflow::create())
{
}

// Commands

void KTRemoteRunner::run()
{
    // The state starts as `Running`, so this does nothing until the process has reported a pause.
    if (isPaused())
        send(Message::Run);
}

void KTRemoteRunner::step()
{
    if (isPaused())
        send(Message::Step);
}

void KTRemoteRunner::pause()
{
    if (isRunning())
        send(Message::Pause);
}

void KTRemoteRunner::stopWithError(const Error& error)
{
    // The connection belongs to the main thread, which may be sending or closing at the same moment.
    MainThread::run([&] {
        if (isRunning() || isPaused())
            send(Message::Stop, error);
    });
}

void KTRemoteRunner::send(const char* name, const Error& error)
{
    // The process is held weakly; once it is gone, the command is dropped without a word.
    if (const auto process = m_process.lock())
        process->send(
            Dictionary { { Key::Name, name }, { Key::Error, error ? Message::portableError(error) : Value() } });
}

void KTRemoteRunner::abandon()
{
    // With the outcome marked as told, `tellOutcome` lets no later one through. Marking the start
    // as well keeps the start timeout from acting on a run that is over.
    m_hasStarted = m_hasOutcome = true;
    m_state = State::Idle;
    m_runningActions.clear();
}

// Following the run

bool KTRemoteRunner::handleMessage(const Dictionary& message, KTWorkflowRunnerDelegate& delegate)
{
    if (message[Key::Name] == Value(Message::SetRunner)) {
        setUpStandIns(message);
        return true;
    }
    // Every message but `SetRunner` must carry a state. One without it is refused before it has
    // changed anything.
    if (!message[Key::State].isInteger())
        return false;
    m_hasStarted = true;
    takeState(message);
    const Error outputError = takeResults(message[Key::Results].toArray());
    return tellOutcome(message, outputError, delegate) || tellOfAction(message, delegate)
        || tellOfRun(message, delegate);
}

void KTRemoteRunner::setUpStandIns(const Dictionary& message)
{
    // The order of this list is what the indexes in later messages count on. Starting from empty
    // keeps a second `SetRunner` from shifting them.
    m_standIns.clear();
    for (const Value& definition : message[Key::Actions].toArray())
        m_standIns.append(KTAction::create(definition.toDictionary(), true));
    m_workflow->setActions(m_standIns);

    QList<Error> loadingErrors;
    for (const Value& item : message[Key::LoadingErrors].toArray()) {
        if (const auto error = item.as<Error>())
            loadingErrors.append(*error);
    }
    m_workflow->setLoadingErrors(loadingErrors);
}

void KTRemoteRunner::takeState(const Dictionary& message)
{
    // The number comes from another process, so it is brought into the range of the enum before
    // the cast: -1 becomes 0, and anything above `Stopping` becomes `Stopping`.
    m_state = static_cast<State>(std::clamp<qint64>(message[Key::State].toInteger(), 0, qint64(State::Stopping)));
    m_runningActions.clear();
    for (const Value& index : message[Key::RunningActions].toArray()) {
        if (const auto action = standIn(index))
            m_runningActions.append(action);
    }
}

// Answers the error of the last result, if its output cannot be read. At the end of a run that is the workflow's.
Error KTRemoteRunner::takeResults(const Array& results)
{
    Error outputError;
    for (const Value& result : results) {
        const auto action = standIn(result[Key::Action]);
        if (!action)
            continue;
        // Cleared for each known action, so only the last one's error is left. If the first of two
        // outputs cannot be read but the second can, the answer is no error.
        outputError = {};
        // A result without archived data leaves the earlier output in place, while data that
        // cannot be read replaces it with an empty value.
        if (const Value archive = result[Key::Output]; archive.isData())
            action->setOutput(Archive::decode(archive.toData(), &outputError).value_or(Value()));
        const Value number = result[Key::ErrorNumber];
        // A missing number clears the one from an earlier result.
        action->setErrorNumber(number.isInteger() ? std::optional(number.toInteger()) : std::nullopt);
        action->setErrorString(result[Key::ErrorString].asString());
        action->setErrorRange(Range::fromString(result[Key::ErrorRange].toString()));
        action->setHasBeenRun(result[Key::HasBeenRun].toBool());
        if (result[Key::IsStopped].toBool())
            action->_stop();
    }
    return outputError;
}

std::shared_ptr<KTAction> KTRemoteRunner::standIn(const Value& index) const
{
    // `QList::value` answers null for an index outside the list, negative ones included, so
    // callers need only check for null.
    return index.isInteger() ? m_standIns.value(index.toInteger()) : nullptr;
}

bool KTRemoteRunner::tellOutcome(
    const Dictionary& message, const Error& outputError, KTWorkflowRunnerDelegate& delegate)
{
    const QString name = message[Key::Name].toString();
    Error error = message[Key::Error].as<Error>().value_or(Error());
    const bool isOutcome = name == Message::DidRun || name == Message::DidStop || (name == Message::DidError && error);
    // The flag is raised only when the message is an outcome, since `||` skips the exchange
    // otherwise. A second outcome gives false here, as does a `DidError` that carries no error.
    if (!isOutcome || std::exchange(m_hasOutcome, true))
        return false;

    if (const auto action = standIn(message[Key::Action]))
        error = error.withDetail(KTActionErrorKey, action);
    // A stop is told as a stop even if the last output could not be read. A `DidRun` with such an
    // output is told as an error instead, with the decoding error.
    if (name == Message::DidStop)
        delegate.workflowRunnerDidStop(*this);
    else if (name == Message::DidError || outputError)
        delegate.workflowRunnerDidError(*this, name == Message::DidError ? error : outputError);
    else
        delegate.workflowRunnerDidRun(*this);
    return true;
}

bool KTRemoteRunner::tellOfAction(const Dictionary& message, KTWorkflowRunnerDelegate& delegate)
{
    const QString name = message[Key::Name].toString();
    const auto action = standIn(message[Key::Action]);
    if (name == Message::DidResume) {
        delegate.workflowRunnerDidResumeWithAction(*this, action);
    } else if (name == Message::DidLogMessage) {
        const qint64 level = std::clamp<qint64>(message[Key::Level].toInteger(), KTLogLevelDebug, KTLogLevelError);
        delegate.workflowRunnerDidLogMessage(*this, message[Key::Text].toString(), KTLogLevel(level), action);
    } else if (action && name == Message::WillRunAction) {
        delegate.workflowRunnerWillRunAction(*this, action);
    } else if (action && name == Message::ProgressDidChange) {
        action->setProgressValue(message[Key::Progress].toReal());
        delegate.workflowRunnerProgressDidChange(*this, action->progressValue(), action);
    } else if (action && name == Message::DidRunAction) {
        // The output is told before the end of the action, and only to a delegate that asks for
        // outputs.
        if (delegate.answersActionOutputs())
            delegate.workflowRunnerDidRunActionWithUUID(*this, action->UUID(), action->output());
        delegate.workflowRunnerDidRunAction(*this, action);
    } else {
        return false;
    }
    return true;
}

bool KTRemoteRunner::tellOfRun(const Dictionary& message, KTWorkflowRunnerDelegate& delegate)
{
    const QString name = message[Key::Name].toString();
    const auto conversion = [&] {
        const auto pathOf = [](const Value& identities) {
            KTConversionPath path;
            for (const Value& identity : identities.toArray())
                path.append(KTAction::create(identity.toDictionary(), true));
            return path;
        };
        const KTConversionPath preferred = pathOf(message[Key::PreferredPath]);
        auto made = std::make_shared<KTConversion>(
            message[Key::InputType].toString(), message[Key::OutputType].toString(), KTConversion::Paths { preferred });
        // An empty array still counts as a path taken; only a value that is no array leaves it
        // unset.
        if (const Value taken = message[Key::PathTaken]; taken.isArray())
            made->setPathTaken(pathOf(taken));
        return made;
    };
    if (name == Message::WillRun)
        delegate.workflowRunnerWillRun(*this);
    else if (name == Message::WillStop)
        delegate.workflowRunnerWillStop(*this);
    else if (name == Message::WillPause)
        delegate.workflowRunnerWillPause(*this);
    else if (name == Message::DidPause)
        delegate.workflowRunnerDidPause(*this);
    else if (name == Message::DidFinish)
        delegate.workflowRunnerDidFinish(*this);
    else if (name == Message::WillRunConversion)
        delegate.workflowRunnerWillRunConversion(*this, conversion());
    else if (name == Message::DidRunConversion)
        delegate.workflowRunnerDidRunConversion(*this, conversion());
    else
        return false;
    return true;
}

} // namespace kestrune
