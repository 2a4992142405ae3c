/*
 * Runs a list descriptor through the subclass's hooks: item to object, object to output objects,
 * each of those to a descriptor. runWithInput sets up the application and its delegate and clears
 * both at the end, while convertItems does the loop. The delegate collects errors of requests,
 * which are checked after the hooks that may send some.
 */
#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeConversionAction.h"

#include "Engine/Conversion/ScriptingBridge/_KTSBRetainingApplicationDelegate.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"

#include <QScopeGuard>

namespace kestrune {

KT_REGISTER_ACTION(KTScriptingBridgeConversionAction, KTBundleAction)

namespace {

Error conversionFailure()
{
    return Error(KTErrorDomain, KTNoConversionError,
        Dictionary { { ErrorKey::ScriptNumber, static_cast<int>(KTNoConversionError) } });
}

} // namespace

Value KTScriptingBridgeConversionAction::runWithInput(const Value& input, Error* error)
{
    const auto list = input.as<Descriptor>();
    if (!list || !list->isList()) {
        reportError(error, conversionFailure());
        return {};
    }

    // Fetched before the loop, so that the hooks, which get the same connection from
    // sbApplication, send their requests under this delegate.
    const auto application = sbApplication();
    const auto delegate = _KTSBRetainingApplicationDelegate::applicationDelegate();
    if (application)
        application->setDelegate(delegate);
    // Runs on every way out, exceptions included. The connection may outlive this run, so it must
    // not keep the delegate, and the next run asks for its application afresh.
    const auto release = qScopeGuard([&] {
        if (application)
            application->setDelegate(nullptr);
        setSbApplication(nullptr);
    });

    const auto output = convertItems(*list, [&] { return static_cast<bool>(delegate->error()); });
    if (!output)
        reportError(error, conversionFailure());
    return output ? Value(*output) : Value();
}

std::optional<Descriptor> KTScriptingBridgeConversionAction::convertItems(
    const Descriptor& list, const std::function<bool()>& hasFailedRequest)
{
    Descriptor output = Descriptor::list();
    for (const Descriptor& item : list.items()) {
        // A stopped run gives the items converted so far, without an error.
        if (isStopped())
            return output;

        const auto object = sbObjectForDescriptor(item);
        if (hasFailedRequest() || !object || !isTypeValidForObject(*object))
            return std::nullopt;
        const Array outputs = outputObjectArrayForInput(*object);
        if (hasFailedRequest() || outputs.isEmpty())
            return std::nullopt;
        // Outputs go into one flat list: two items that convert to 3 and 2 objects give 5 entries.
        // An empty input list gives an empty list, not a failure.
        for (const Value& outputObject : outputs) {
            const auto descriptor = descriptorForOutputObject(outputObject);
            if (!descriptor || descriptor->isNull())
                return std::nullopt;
            output.append(*descriptor);
        }
    }
    return output;
}

std::shared_ptr<ScriptingApplication> KTScriptingBridgeConversionAction::sbApplication()
{
    {
        const std::lock_guard lock(m_applicationMutex);
        if (m_sbApplication)
            return m_sbApplication;
    }
    auto application = scriptingBridgeApplication();
    // The hook above ran without the lock, so it may itself use the accessors. If two threads
    // asked at once, the first application stored wins and both get it. A null answer is not
    // remembered, so the next call asks again.
    const std::lock_guard lock(m_applicationMutex);
    if (!m_sbApplication)
        m_sbApplication = std::move(application);
    return m_sbApplication;
}

void KTScriptingBridgeConversionAction::setSbApplication(std::shared_ptr<ScriptingApplication> application)
{
    const std::lock_guard lock(m_applicationMutex);
    m_sbApplication = std::move(application);
}

} // namespace kestrune
