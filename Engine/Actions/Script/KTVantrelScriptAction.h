#pragma once

#include "Engine/Actions/KTBundleAction.h"
#include "Platform/Scripting/Script.h"

namespace kestrune {

class KTActiveProc;

/// An action whose work is a script, "Contents/Resources/Scripts/main.scpt". The script's run handler receives
/// `{input, parameters}`, and its result, a Descriptor, is the output. A subclass may supply the script itself.
///
/// While the action has a view, its hooks call these handlers of the bundle's script, where it has them:
/// `WillBecomeActive()`, `DidBecomeActive()`, `WillOpen()`, `DidOpen()`, `DidClose()`, `ParametersUpdated(parameters)`
/// and `UpdateParameters(parameters)`, whose result becomes the parameters.
class KTVantrelScriptAction : public KTBundleAction {
public:
    KTVantrelScriptAction();

    /// Loaded when first asked for. Null when there is none. Each run asks, on the thread that runs the script.
    virtual std::shared_ptr<Script> script();
    void setScript(const std::shared_ptr<Script>& script);

    void willBecomeActive() override;
    void activated() override;
    void willOpen() override;
    void opened() override;
    void closed() override;
    void _closed() override;
    void updateParameters() override;
    void parametersUpdated() override;

    /// A copy of the parameters with "action" and "ignoresInput" added.
    Dictionary resolvedParameters();
    /// Sends the script its run event. The error is the script's own.
    std::optional<Descriptor> executeScript(
        const Script& script, const Value& input, Error* error = nullptr, const ScriptHooks& hooks = {});

    Value _emptyInput() const override;
    Value runWithInput(const Value& input, Error* error) override;
    /// Wakes a paused script.
    void resume() override;
    std::optional<AttributedText> richTextOutput() const override;

private:
    Value runOnThisThread(const Value& input, Error* error);
    Value runOnMainThread(const Value& input, Error* error);
    std::shared_ptr<Script> requireScript(Error* error);
    std::shared_ptr<KTActiveProc> beginExecution();

    std::optional<Descriptor> callViewHandler(const QString& name, const QList<Descriptor>& arguments = {});
    void callHandlerOfShownView(const QString& name);
    void callHandlerOfShownViewOnce(const QString& name);

    std::mutex m_scriptMutex;
    std::shared_ptr<Script> m_script;
    std::weak_ptr<KTActiveProc> m_activeProc;
    /// The handlers that the present view has had its one call of.
    QStringList m_processedHandlers;
};

} // namespace kestrune
