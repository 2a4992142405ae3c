#include "Engine/Actions/KTShellScriptAction.h"
#include "Platform/System/Files.h"

#include <QStandardPaths>

namespace kestrune {
namespace {

constexpr char ShellParameter[] = "shell";
constexpr char SourceParameter[] = "source";

struct Interpreter {
    const char* name;
    /// What precedes a script that is given as an argument.
    const char* option;
    /// A script that passes its input on, to start from.
    const char* sample;
};

/// Those on offer, where they are installed. Any other program is taken to be like the first.
constexpr Interpreter interpreters[] = {
    { "sh", "-c", "cat" },
    { "bash", "-c", "cat" },
    { "dash", "-c", "cat" },
    { "zsh", "-c", "cat" },
    { "ksh", "-c", "cat" },
    { "tcsh", "-c", "cat" },
    { "fish", "-c", "cat" },
    { "python3", "-c", "import sys\n\nfor line in sys.stdin:\n    print(line, end=\"\")" },
    { "perl", "-e", "while (<STDIN>) {\n    print;\n}" },
    { "ruby", "-e", "STDIN.each_line do |line|\n  print line\nend" },
    { "node", "-e", "process.stdin.pipe(process.stdout)" },
};

const Interpreter& interpreterFor(const QString& program)
{
    const QString name = Files::lastComponent(program);
    // By the start of the name, which may end in a version.
    const auto* found
        = std::ranges::find_if(interpreters, [&](const auto& known) { return name.startsWith(known.name); });
    return found == std::end(interpreters) ? interpreters[0] : *found;
}

QString pathOfProgram(const QString& name)
{
    const QString systemPath = QStandardPaths::findExecutable(name, { "/bin", "/usr/bin" });
    return systemPath.isEmpty() ? QStandardPaths::findExecutable(name) : systemPath;
}

Dictionary shellInfo()
{
    Dictionary info;
    for (const Interpreter& interpreter : interpreters) {
        if (const QString path = pathOfProgram(interpreter.name); !path.isEmpty())
            info.set(path, Dictionary { { "option", interpreter.option }, { "script", interpreter.sample } });
    }
    return info;
}

} // namespace

/// Runs the script in its parameter "source" with the program in its parameter "shell".
class RunShellScriptAction : public KTShellScriptAction {
public:
    std::optional<Value> performMessage(const QString& message, const Value& argument) override
    {
        if (message == KTActionMessage::ShellInfo)
            return shellInfo();
        if (message != KTActionMessage::SetShell && message != KTActionMessage::SetSource)
            return KTShellScriptAction::performMessage(message, argument);
        parameters().set(message == KTActionMessage::SetShell ? ShellParameter : SourceParameter, argument.toString());
        return Value();
    }

    /// "shells" is what the view offers: those installed, and the chosen one even if it is not.
    Value valueForKey(const QString& key) const override
    {
        if (key != "shells")
            return KTShellScriptAction::valueForKey(key);
        QStringList shells = shellInfo().keys();
        if (const QString chosen = parameters()[ShellParameter].toString();
            !chosen.isEmpty() && !shells.contains(chosen))
            shells.append(chosen);
        return Array(shells);
    }

protected:
    QStringList commandLine() const override
    {
        QString shell = Files::expandTilde(parameters()[ShellParameter].toString());
        if (const QString path = shell.contains('/') ? QString() : pathOfProgram(shell); !path.isEmpty())
            shell = path;
        return { shell, interpreterFor(shell).option, parameters()[SourceParameter].toStringList().join(QString()) };
    }

    /// A script that prints nothing gives no item, rather than an empty one.
    bool printsNothingAsNoItem() const override { return true; }
};
KT_REGISTER_ACTION(RunShellScriptAction, KTShellScriptAction)

} // namespace kestrune
