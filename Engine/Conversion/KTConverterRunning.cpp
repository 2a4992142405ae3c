/*
 * Carries a value along a path of conversion actions, where each step takes what the step before
 * gave. executeConversionPath does the walk, executeConnector tries a connector's paths with it in
 * turn, and convertValue first finds a path by type. A step leases its action, fits the value to
 * the container that the action accepts, runs and logs it, then fits the output. The first failure
 * ends a path. Calls on all threads share the set of actions in use, which a mutex guards.
 */
#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTMessageTracerUtilities.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QElapsedTimer>
#include <QFile>

// How the converter carries data along a path.

namespace kestrune {

namespace {

/// The sole use of a conversion action, tied to a runner, for one call.
///
/// Every path shares the same actions, and variables convert on action threads while connectors do on the main
/// one. Whoever finds an action in use works with a copy, so nobody waits and no call sees another's runner.
class ActionLease {
public:
    // The first caller for an action gets true from claim and works with the action itself. A
    // second one, on the same thread or another, gets false and works with a copy, and its lease
    // leaves the set alone when it ends.
    ActionLease(std::shared_ptr<KTAction> shared, const std::shared_ptr<KTActionRunner>& runner)
        : m_action(std::move(shared))
        , m_isClaimed(claim(m_action.get()))
    {
        if (!m_isClaimed)
            m_action = m_action->copy();
        m_action->setRunner(runner);
    }

    ~ActionLease()
    {
        // The runner is cleared before the claim is given up. Once the action is out of the set,
        // another thread may claim it and set its own runner, which a later reset here would wipe
        // out.
        m_action->setRunner({});
        const std::lock_guard lock(s_mutex);
        if (m_isClaimed)
            s_inUse.remove(m_action.get());
    }

    Q_DISABLE_COPY_MOVE(ActionLease)

    KTAction& action() const { return *m_action; }

private:
    static bool claim(const KTAction* action)
    {
        const std::lock_guard lock(s_mutex);
        const bool isFree = !s_inUse.contains(action);
        s_inUse.insert(action);
        return isFree;
    }

    static inline std::mutex s_mutex;
    static inline QSet<const KTAction*> s_inUse;

    // Must stay declared before m_isClaimed: members are initialised in this order, and claim
    // needs the pointer in place. Holding the action also keeps its address from being reused
    // while it is in the set.
    std::shared_ptr<KTAction> m_action;
    const bool m_isClaimed;
};

Error conversionError(KTErrorCode code, const QString& reason, const std::shared_ptr<KTConversion>& conversion)
{
    return KTError(
        code, KTLocalized("The workflow has stopped because an error occurred while converting the data."), reason)
        .withDetail(KTConversionErrorKey, conversion);
}

Error actionFailure(const std::shared_ptr<KTConversion>& conversion)
{
    const QString reason = KTLocalized("An error occurred while converting \\U201C%@\\U201D to \\U201C%@.\\U201D",
        conversion ? conversion->inputType() : QString(), conversion ? conversion->outputType() : QString());
    return conversionError(KTConversionActionError, reason, conversion);
}

std::shared_ptr<KTAction> loadedAction(KTAbstractAction& step)
{
    // A proxy loads its bundle on the main thread only.
    return step.isProxy() ? MainThread::evaluate([&] { return step.realAction(); }) : step.realAction();
}

/// One action of a path, with the data fitted to its containers on the way in and out.
Value runStep(KTAbstractAction& step, const Value& data, const std::shared_ptr<KTConversion>& conversion,
    const std::shared_ptr<KTActionRunner>& runner, Error& failure)
{
    // Started before the action is loaded, so the logged time includes loading a bundle and
    // waiting for the main thread. For example, 250,000,000 nanoseconds are logged as 0.25
    // seconds.
    QElapsedTimer timer;
    timer.start();

    const ActionLease lease(loadedAction(step), runner);
    KTAction& action = lease.action();
    const Value input = KTConverter::convertValueToContainerType(data, action.acceptsContainer());
    Error actionError;
    const Value output = action._runConversionActionWithInput(input, &actionError);
    // The action's own error only marks the step as failed; the caller gets one that names the
    // types of the conversion.
    if (actionError)
        failure = actionFailure(conversion);

    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    _KTMessageTracerUtilities::logWithDomain(_KTMessageTracerUtilities::conversionActionDomain, action, input, seconds,
        failure, runner ? runner->workflowID() : QString(), runner ? runner->currentRunUUID() : QString());
    return KTConverter::convertValueToContainerType(output, action.providesContainer());
}

QString bestGuessOfTypeOfDescriptor(const Descriptor& descriptor)
{
    if (descriptor.isAlias())
        return TypeId::ScriptAlias;
    return descriptor.isString() ? TypeId::ScriptText : TypeId::ScriptObject;
}

} // namespace

Value KTConverter::convertValueToSingle(const Value& value)
{
    // Items of a list descriptor count from 1. An empty list fails the test and comes back as it
    // is.
    if (const auto list = value.as<Descriptor>(); list && list->isList() && list->numberOfItems() > 0)
        return list->descriptorAtIndex(1);
    return value.isArray() && !value.isEmpty() ? value.toArray().firstObject() : value;
}

Value KTConverter::convertValueToList(const Value& value)
{
    // A lone descriptor becomes a list descriptor and not an array, so an action that works on
    // descriptors can still read it.
    if (const auto descriptor = value.as<Descriptor>())
        return descriptor->isList() ? value : Value(Descriptor::list({ *descriptor }));
    return value.isArray() ? value : Value(Array(value.toList()));
}

Value KTConverter::convertValueToContainerType(const Value& value, const QString& container)
{
    // Nil stays nil for both containers, so a step that gave nothing does not hand on a list.
    if (value.isNil())
        return {};
    if (container == KTSingleContainer)
        return convertValueToSingle(value);
    return container == KTListContainer ? convertValueToList(value) : Value();
}

Value KTConverter::executeConversionPath(const KTConversionPath& path, const KTActionConnector* connector,
    const Value& input, const std::shared_ptr<KTActionRunner>& runner, Error* error)
{
    // An empty path gives nil and not the input, so convertValue deals with that case before it
    // calls this.
    if (path.isEmpty())
        return {};

    const auto conversion = connector ? connector->selectedConversion() : nullptr;
    Value data = input;
    for (const auto& step : path) {
        Error failure;
        // When an action throws, unwinding ends its lease before the handler runs, so the action
        // is already free again. Thrown and reported failures then leave by the same check below.
        try {
            data = runStep(*step, data, conversion, runner, failure);
        } catch (...) {
            failure = conversionError(KTActionExceptionError, currentExceptionReason(), conversion);
        }
        if (failure) {
            reportError(error, failure);
            return {};
        }
    }
    return data;
}

Value KTConverter::executeConnector(
    const KTActionConnector& connector, const Value& input, const std::shared_ptr<KTActionRunner>& runner, Error* error)
{
    const auto conversion = connector.selectedConversion();
    // Clears what an earlier run left on the conversion before the connector is judged.
    if (conversion)
        conversion->setError({});
    // The code below uses the conversion without a null test, so a valid connector has to have
    // one.
    if (!connector.isValid()) {
        reportError(error, Error(KTErrorDomain, KTNoConversionError).withDetail(KTConversionErrorKey, conversion));
        return {};
    }

    // A failure stands: the paths after it still run, but none of them is accepted.
    Error failure;
    Value result;
    const auto succeeds = [&](const KTConversionPath& path) {
        result = executeConversionPath(path, &connector, input, runner, &failure);
        return !failure && !result.isNil() && !result.isEmpty();
    };

    const KTConversionPath preferred = conversion->preferredPath();
    if (succeeds(preferred))
        return result;

    KTConversion::Paths fallbacks = conversion->paths().value_or(KTConversion::Paths());
    // The preferred path has just run, so it is not tried again. With paths A, P and B and P
    // preferred, the order is P, A, B, and a success of A is recorded as the path taken.
    fallbacks.removeOne(preferred);
    for (const KTConversionPath& path : fallbacks) {
        if (succeeds(path)) {
            conversion->setPathTaken(path);
            return result;
        }
    }
    if (failure)
        reportError(error, failure);
    // Without a failure, this is whatever the last path tried gave, nil or an empty value.
    return result;
}

QString KTConverter::bestGuessOfTypeOfData(const Value& data)
{
    // An empty array has no first item to judge, so it counts as a string.
    if (data.isArray() && data.isEmpty())
        return TypeId::CocoaString;

    const Value sample = convertValueToSingle(data);
    if (const auto descriptor = sample.as<Descriptor>())
        return bestGuessOfTypeOfDescriptor(*descriptor);
    if (sample.isUrl())
        return TypeId::CocoaURL;
    if (sample.is<AttributedText>())
        return TypeId::CocoaAttributedString;
    // Text is a path only if it starts with a slash and the status lookup finds something there.
    // Other text, even with a leading slash, is a plain string.
    if (const auto text = sample.asString())
        return text->startsWith('/') && FileNames::status(*text, true) ? TypeId::CocoaPath : TypeId::CocoaString;
    return {};
}

Value KTConverter::convertValue(const Value& value, const QString& fromType, const QString& toType)
{
    // Tested before the source type, so a value of unknown type still passes when any type will
    // do.
    if (toType == KTAnyType)
        return value;
    if (fromType.isEmpty())
        return {};
    if (doesUTITypeConformToUTIType(fromType, toType))
        return value;

    const auto conversion = conversionFromUTI(fromType, toType);
    if (conversion->error())
        return {};
    const KTConversionPath path = conversion->preferredPath();
    // An empty path without an error means that no action is needed, so the value is already the
    // answer.
    return path.isEmpty() ? value : executeConversionPath(path, nullptr, value, nullptr);
}

Value KTConverter::convertValue(const Value& value, const QString& toType)
{
    // A failed guess is an empty type, which gives nil unless any type will do.
    return convertValue(value, bestGuessOfTypeOfData(value), toType);
}

} // namespace kestrune
