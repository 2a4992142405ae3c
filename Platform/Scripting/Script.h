#pragma once

#include "Platform/Objects/AttributedText.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/Scripting/ScriptError.h"

#include <mutex>

namespace kestrune {

namespace script {
struct Program;
}

/// How the host keeps a hold on one execution. Both are optional, and are called on the thread that runs the script.
struct ScriptHooks {
    /// Called at the start and then every few steps. It may block, which pauses the script. An answer other than 0
    /// ends the script with that error number, which no `try` catches.
    std::function<qint64()> active;
    /// Asked while an application works on a request. True abandons the request and cancels the script.
    std::function<bool()> shouldAbandonSend;
};

/// A VantrelScript script (Docs/VantrelScript.md). It is compiled when first needed, and an execution leaves nothing
/// behind in it. Safe on any thread.
///
/// An execution answers nothing both when it fails and when the script has no result; only a failure sets the error,
/// which is in `ScriptErrorDomain`.
class Script {
public:
    explicit Script(QString source);
    /// From source in UTF-8. Null when the file cannot be read.
    static std::shared_ptr<Script> fromFile(const QString& path, Error* error = nullptr);

    const QString& source() const { return m_source; }
    bool compile(Error* error = nullptr) const;

    /// Runs the run handler, or else the top-level statements, without arguments.
    std::optional<Descriptor> execute(Error* error = nullptr, const ScriptHooks& hooks = {}) const;
    /// The same for a `Descriptor::runEvent`, whose direct parameter the run handler receives.
    std::optional<Descriptor> executeEvent(
        const Descriptor& event, Error* error = nullptr, const ScriptHooks& hooks = {}) const;

    /// False too for a script that does not compile.
    bool hasHandler(const QString& name) const;
    std::optional<Descriptor> callHandler(const QString& name, const QList<Descriptor>& arguments,
        Error* error = nullptr, const ScriptHooks& hooks = {}) const;

    /// The value as source text, for display.
    static AttributedText richTextFromDescriptor(const Descriptor& descriptor);

    /// For callers that want their runs of this script to take turns.
    std::mutex& runMutex() const { return m_runMutex; }

private:
    std::shared_ptr<const script::Program> program(Error* error) const;

    const QString m_source;
    mutable std::mutex m_programMutex;
    mutable std::shared_ptr<const script::Program> m_program;
    mutable std::mutex m_runMutex;
};

} // namespace kestrune
