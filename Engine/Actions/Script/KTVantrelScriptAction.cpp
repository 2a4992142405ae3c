/*
 * Runs an action's script and passes the hooks of its view on to handlers in the bundle's script.
 * runWithInput chooses the thread; there the script is fetched, beginExecution makes a
 * KTActiveProc, and executeScript sends the run event with its hooks. resume reaches that same
 * KTActiveProc through a weak pointer. m_scriptMutex guards the script and the weak pointer, and
 * is not held while a script runs.
 */
#include "Engine/Actions/Script/KTVantrelScriptAction.h"

#include "Engine/Actions/Script/KTActiveProc.h"
#include "Engine/Actions/Script/KTScriptExtensions.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"

#include <QFileInfo>

namespace kestrune {

KT_REGISTER_ACTION(KTVantrelScriptAction, KTBundleAction)

KTVantrelScriptAction::KTVantrelScriptAction()
{
    KTVantrelScriptKitSoftLinking::softLink();
}

// A script once loaded is kept, but a failure is not remembered: while there is none, each call
// looks in the bundle again.
std::shared_ptr<Script> KTVantrelScriptAction::script()
{
    const auto bundle = this->bundle();
    const std::lock_guard lock(m_scriptMutex);
    // Only from within the bundle: a link in it that leads out is not followed.
    if (const QString path = bundle ? Files::join(bundle->path(), "Contents/Resources/Scripts/main.scpt") : QString();
        !m_script && !path.isEmpty() && bundle->holds(path))
        m_script = Script::fromFile(QFileInfo(path).canonicalFilePath());
    return m_script;
}

void KTVantrelScriptAction::setScript(const std::shared_ptr<Script>& script)
{
    const std::lock_guard lock(m_scriptMutex);
    // The action builds a Script of its own from the source and does not share the caller's
    // object. Null drops the present one, so that the next script() goes back to the bundle.
    m_script = script ? std::make_shared<Script>(script->source()) : nullptr;
}

// The view's handlers.

std::optional<Descriptor> KTVantrelScriptAction::callViewHandler(
    const QString& name, const QList<Descriptor>& arguments)
{
    // Not a subclass's script, which is made for a run and may be costly to make.
    const auto handlers = isViewLoaded() ? KTVantrelScriptAction::script() : nullptr;
    if (!handlers || !handlers->hasHandler(name))
        return std::nullopt;

    Error error;
    auto result = handlers->callHandler(name, arguments, &error);
    // A failing handler is logged and goes no further, so it can't fail the hook that called it.
    if (error)
        Log::message("The handler %@ of the action %@ failed: %@", name, this->name(), error.description());
    return result;
}

void KTVantrelScriptAction::callHandlerOfShownView(const QString& name)
{
    if (enclosingActionView())
        callViewHandler(name);
}

void KTVantrelScriptAction::callHandlerOfShownViewOnce(const QString& name)
{
    if (enclosingActionView() && !m_processedHandlers.contains(name)) {
        // Noted before the call, so that a handler which sets off the same hook is not entered
        // again.
        m_processedHandlers.append(name);
        callViewHandler(name);
    }
}

void KTVantrelScriptAction::willBecomeActive()
{
    callHandlerOfShownView("WillBecomeActive");
}

void KTVantrelScriptAction::activated()
{
    callHandlerOfShownView("DidBecomeActive");
}

void KTVantrelScriptAction::willOpen()
{
    KTBundleAction::willOpen();
    callHandlerOfShownViewOnce("WillOpen");
}

void KTVantrelScriptAction::opened()
{
    callHandlerOfShownViewOnce("DidOpen");
}

void KTVantrelScriptAction::closed()
{
    callHandlerOfShownViewOnce("DidClose");
}

void KTVantrelScriptAction::_closed()
{
    // The base discards the view first, which would leave no one to call "DidClose" for.
    closed();
    setView(nullptr);
    // Cleared last, when "DidClose" has had its turn. The next view then gets its own "WillOpen",
    // "DidOpen" and "DidClose".
    m_processedHandlers.clear();
}

void KTVantrelScriptAction::updateParameters()
{
    const auto updated = callViewHandler("UpdateParameters", { Descriptor::fromValue(parameters()) });
    // A result that is not a record leaves the parameters as they were.
    if (updated && updated->isRecord())
        setParameters(updated->toValue().toDictionary());
}

void KTVantrelScriptAction::parametersUpdated()
{
    callViewHandler("ParametersUpdated", { Descriptor::fromValue(parameters()) });
}

// Running.

Dictionary KTVantrelScriptAction::resolvedParameters()
{
    // Added to a copy, or the action would end up within its own parameters.
    Dictionary resolved = parameters().copy();
    resolved.set("action", sharedFrom(this));
    resolved.set("ignoresInput", ignoresInput());
    return resolved;
}

std::optional<Descriptor> KTVantrelScriptAction::executeScript(
    const Script& script, const Value& input, Error* error, const ScriptHooks& hooks)
{
    const bool hasParameters = !arguments().isEmpty() || !parameters().isEmpty();
    // The list has two places whatever is missing, so the handler can rely on their order. Without
    // input, arguments or parameters it is an empty list and a null descriptor; with the input "a"
    // alone it is "a" and a null descriptor.
    const Descriptor directParameter = Descriptor::list({
        input.isNil() ? Descriptor::list() : Descriptor::fromValue(input),
        hasParameters ? Descriptor::fromValue(resolvedParameters()) : Descriptor(),
    });
    return script.executeEvent(Descriptor::runEvent(directParameter), error, hooks);
}

Value KTVantrelScriptAction::_emptyInput() const
{
    const Value empty = KTBundleAction::_emptyInput();
    return empty.isNil() ? Value() : Value(Descriptor::fromValue(empty));
}

Value KTVantrelScriptAction::runWithInput(const Value& input, Error* error)
{
    // Collected in a local, so that a failure is noticed whether or not the caller passed an error
    // to fill.
    Error failure;
    Value output = KTScriptsRunOnMainThreadOnly()
        ? MainThread::evaluate([&] { return runOnMainThread(input, &failure); })
        : runOnThisThread(input, &failure);
    if (failure)
        reportError(error, KTErrorWithInfo(failure.details()));
    return output;
}

Value KTVantrelScriptAction::runOnThisThread(const Value& input, Error* error)
{
    const auto work = requireScript(error);
    if (!work)
        return {};
    // Taken before beginExecution, so that an execution still waiting for its turn does not
    // replace the KTActiveProc of the one that is running.
    const std::lock_guard turn(work->runMutex());
    return executeScript(*work, input, error, beginExecution()->hooks(false));
}

Value KTVantrelScriptAction::runOnMainThread(const Value& input, Error* error)
{
    try {
        const auto work = requireScript(error);
        // Unlike a run on this thread, one on the main thread asks for hooks that can also abandon
        // a request already sent.
        return work ? Value(executeScript(*work, input, error, beginExecution()->hooks(true))) : Value();
    } catch (...) {
        // An exception ends here as an error with its reason and does not travel through
        // MainThread::evaluate.
        reportError(error, KTErrorWithMessage(currentExceptionReason()));
        return {};
    }
}

std::shared_ptr<Script> KTVantrelScriptAction::requireScript(Error* error)
{
    auto work = script();
    if (!work)
        reportError(error, scriptError(ScriptErrorNumber::ScriptFailed, KTLocalized("Action failed to run")));
    return work;
}

std::shared_ptr<KTActiveProc> KTVantrelScriptAction::beginExecution()
{
    auto proc = KTActiveProc::create(*this);
    const std::lock_guard lock(m_scriptMutex);
    // Held weakly: the hooks keep the proc alive, and once they are gone resume finds nothing to
    // wake.
    m_activeProc = proc;
    return proc;
}

void KTVantrelScriptAction::resume()
{
    std::unique_lock lock(m_scriptMutex);
    const auto proc = m_activeProc.lock();
    // Released first, so that this lock and the proc's own are not held together.
    lock.unlock();
    if (proc)
        proc->wake();
}

std::optional<AttributedText> KTVantrelScriptAction::richTextOutput() const
{
    const Value shown = output();
    const auto descriptor = shown.as<Descriptor>();
    // No output and a null descriptor both count as nothing to show. Another descriptor becomes
    // styled text, and a value of another kind its plain description.
    if (shown.isNil() || (descriptor && descriptor->isNull()))
        return std::nullopt;
    return descriptor ? Script::richTextFromDescriptor(*descriptor) : AttributedText(shown.description());
}

} // namespace kestrune
