// The part of KTAction that runs it: from the runner's call, through one of the entry points, to the one report.

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Scripting/Descriptor.h"

namespace kestrune {

namespace {

constexpr char asynchronousEntry[] = "runAsynchronouslyWithInput";
constexpr char synchronousEntry[] = "runWithInput";
constexpr char legacyEntry[] = "runWithInputFromAction";

/// The first of the functions that the action's class declares, or else its nearest base that declares any.
std::string_view mostRecentlyOverridden(const KTAction& action, std::initializer_list<const char*> functions)
{
    for (const ClassInfo* info = ClassRegistry::find(typeid(action)); info; info = info->base()) {
        for (const char* function : functions) {
            if (info->ownFunctions.contains(QLatin1String(function)))
                return function;
        }
    }
    return {};
}

std::optional<Dictionary> errorDictionaryOf(const Error& error)
{
    if (!error)
        return std::nullopt;
    return error.withDetail(ErrorKey::Description, error.description()).details();
}

} // namespace

bool KTAction::kt_hasOverrideForSelector(const QString& function) const
{
    return !mostRecentlyOverridden(*this, { qPrintable(function) }).empty();
}

// Starting

void KTAction::runWithInputLoopParent(const Value& input, const std::shared_ptr<KTAction>& loopParent)
{
    const quint64 run = ++m_runNumber;
    m_hasReported = false;
    m_isRunning = true;
    setLoopParent(loopParent);
    try {
        const bool takesInput = acceptsInput() && !ignoresInput();
        const Value givenInput = !takesInput ? Value() : input.isNil() ? _emptyInput() : input;
        if (prepareToRun())
            callEntryPoint(givenInput);
        else if (run == m_runNumber)
            m_isRunning = false;
    } catch (...) {
        if (run == m_runNumber)
            m_isRunning = false;
        throw;
    }
}

void KTAction::callEntryPoint(const Value& input)
{
    const bool passesThrough = _isPassThroughAction();
    exchange(m_outputOfPreviousAction, passesThrough || hasVariableBoundToInput() ? input : Value());
    const Value ownInput = passesThrough ? Value() : input;

    const std::string_view entry = mostRecentlyOverridden(*this, { asynchronousEntry, synchronousEntry, legacyEntry });
    if (entry == synchronousEntry || entry == legacyEntry)
        runSynchronously(ownInput, entry == legacyEntry);
    else
        runAsynchronouslyWithInput(ownInput);
}

Value KTAction::_emptyInput() const
{
    const QString type = _acceptsTypes().value(0);
    const bool wantsDescriptor = type.contains("-object") || type.startsWith("com.vantrel.vantrelscript");
    const QString container = acceptsContainer();
    if (container == KTListContainer)
        return wantsDescriptor ? Value(Descriptor::list()) : Value(Array());
    if (container == KTSingleContainer)
        return wantsDescriptor ? Value(Descriptor::text({})) : Value("");
    return {};
}

void KTAction::runSynchronously(const Value& input, bool usesLegacyEntry)
{
    const quint64 run = m_runNumber;
    Error error;
    std::optional<Dictionary> legacyError;
    const Value result = usesLegacyEntry ? runWithInputFromAction(input, loopParent(), &legacyError)
                                         : runWithInputKeepingOutput(input, &error);

    // An action may outlast the run that stopped it, or have made its report itself.
    if (run != m_runNumber || m_hasReported)
        return;
    setOutput(_isPassThroughAction() ? outputOfPreviousAction() : result);
    didFinishRunningWithError(usesLegacyEntry ? legacyError : errorDictionaryOf(error));
}

// Each base entry point leads to the one that the class does override, and never back to the one that called it.

void KTAction::runAsynchronouslyWithInput(const Value& input)
{
    runSynchronously(input, mostRecentlyOverridden(*this, { synchronousEntry, legacyEntry }) == legacyEntry);
}

Value KTAction::runWithInput(const Value& input, Error* error)
{
    return kt_hasOverrideForSelector(synchronousEntry) ? Value() : runLegacyEntryPoint(input, error);
}

Value KTAction::runWithInputFromAction(
    const Value& input, const std::shared_ptr<KTAction>&, std::optional<Dictionary>* errorDictionary)
{
    Error error;
    const bool canAdapt = kt_hasOverrideForSelector(synchronousEntry) && !runsAsynchronously();
    const Value result = canAdapt ? runWithInput(input, &error) : Value();
    if (errorDictionary)
        *errorDictionary = errorDictionaryOf(error);
    return error ? Value() : result;
}

Value KTAction::runLegacyEntryPoint(const Value& input, Error* error)
{
    std::optional<Dictionary> errorDictionary;
    Value result = runWithInputFromAction(input, nullptr, &errorDictionary);
    if (errorDictionary)
        reportError(error, KTErrorWithInfo(errorDictionary));
    return result;
}

Value KTAction::_runConversionActionWithInput(const Value& input, Error* error)
{
    if (mostRecentlyOverridden(*this, { synchronousEntry, legacyEntry }) == legacyEntry)
        return runLegacyEntryPoint(input, error);
    // An action may write its error without looking whether anyone asked for it.
    Error ignored;
    return runWithInput(input, error ? error : &ignored);
}

// Finishing

void KTAction::finishRunningWithError(const Error& error)
{
    didFinishRunningWithError(errorDictionaryOf(error));
}

void KTAction::didFinishRunningWithError(const std::optional<Dictionary>& errorDictionary)
{
    if (m_hasReported.exchange(true))
        return;

    callWillFinishRunning();
    if (_isPassThroughAction())
        setOutput(outputOfPreviousAction());
    assignBindingsToVariables();
    exchange(m_outputOfPreviousAction, Value());
    setHasBeenRun(true);
    m_isRunning = false;

    // Last of all, because the report may start this action's next run.
    if (const auto delegate = _delegate())
        delegate->didFinishRunningWithErrorDictionary(errorDictionary);
    else if (const auto current = runner())
        current->actionDidRun(sharedFrom(this), errorDictionary);
}

void KTAction::callWillFinishRunning()
{
    try {
        willFinishRunning();
    } catch (...) {
        stopRunnerWithError(KTError(KTActionExceptionError,
            KTLocalized("The action \\U201C%@\\U201D encountered an error.", name()), currentExceptionReason(),
            KTLocalized("Check the action\\U02BCs properties and try running the action again.")));
    }
}

Value KTAction::outputOfPreviousAction() const
{
    return read(m_outputOfPreviousAction);
}

// Stopping and resetting

void KTAction::_stop()
{
    {
        const auto change = changing("isStopped");
        m_isStopped = true;
    }
    stop();
}

void KTAction::_stopWorkflow()
{
    if (isStopped())
        return;
    _stop();
    stopRunnerWithError({});
}

void KTAction::stopRunnerWithError(const Error& error)
{
    if (const auto current = runner())
        current->stopWithError(error);
}

Subscription KTAction::whenStopped(std::function<void()> handler) const
{
    const auto callOnce = [handler = std::move(handler), called = std::make_shared<std::atomic_flag>()] {
        if (!called->test_and_set())
            handler();
    };
    Subscription subscription = observe("isStopped", [callOnce](const Change& change) {
        if (change.newValue.toBool())
            callOnce();
    });
    if (isStopped())
        callOnce();
    return subscription;
}

void KTAction::_reset()
{
    setLoopParent(nullptr);
    // First, so that whoever observes the output does not take its absence for a result.
    setHasBeenRun(false);
    setOutput({});
    for (const QString& key :
        { KTActionKey::LastErrorString, KTActionKey::LastErrorNumber, KTActionKey::LastErrorRange })
        definition().remove(key);
    setProgressValue(-1);
    m_isRunning = false;
    {
        const auto change = changing("isStopped");
        m_isStopped = false;
    }
    reset();
}

void KTAction::resetForLoop()
{
    // A list, not recursion: the chain may be thousands of actions long.
    KTActionList pending { sharedFrom(this) };
    QSet<const KTAction*> seen;
    while (!pending.isEmpty()) {
        const auto action = pending.takeLast();
        if (seen.contains(action.get()))
            continue;
        seen.insert(action.get());
        action->setOutput({});
        const auto current = action->runner();
        if (const auto running = current ? current->workflow() : nullptr)
            pending += running->connectorsToAction(action);
    }
}

// The state of a run

std::shared_ptr<KTActionRunner> KTAction::runner() const
{
    return read(m_runner).lock();
}

void KTAction::setRunner(std::weak_ptr<KTActionRunner> runner)
{
    exchange(m_runner, std::move(runner));
}

std::shared_ptr<KTActionRunDelegate> KTAction::_delegate() const
{
    return read(m_delegate).lock();
}

void KTAction::_setDelegate(std::weak_ptr<KTActionRunDelegate> delegate)
{
    exchange(m_delegate, std::move(delegate));
}

std::shared_ptr<KTAction> KTAction::loopParent() const
{
    return read(m_loopParent).lock();
}

void KTAction::setLoopParent(const std::shared_ptr<KTAction>& loopParent)
{
    exchange(m_loopParent, loopParent);
}

Value KTAction::input() const
{
    return read(m_input);
}

void KTAction::setInputValue(const Value& input)
{
    exchange(m_input, input.deepCopy());
}

Error KTAction::error() const
{
    return read(m_error);
}

void KTAction::setError(const Error& error)
{
    exchange(m_error, error);
}

void KTAction::setProgressValue(double progress)
{
    const auto change = changing("progressValue");
    m_progressValue = progress;
}

void KTAction::logMessage(KTLogLevel level, const QString& message)
{
    if (const auto current = runner())
        current->logMessage(message, level, sharedFrom(this));
}

} // namespace kestrune
