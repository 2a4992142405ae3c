/*
 * Compiles a script's source on demand and runs its handlers. Both execute and executeEvent end in
 * callHandler, which fetches the compiled program and hands it to an interpreter made for that one
 * call. A ScriptFailure thrown on the way is turned into an Error here, so the caller gets an
 * empty answer instead of that exception. The source is constant, so one compiled program can be
 * kept and shared between threads.
 */
#include "Platform/Scripting/Script.h"

#include "Platform/Scripting/Language/Interpreter.h"
#include "Platform/Scripting/Language/Parser.h"
#include "Platform/System/Files.h"

namespace kestrune {

namespace {

QString lineAndColumn(const QString& source, qsizetype location)
{
    const QString before = source.left(location).replace("\r\n", "\n").replace(u'\r', u'\n');
    return QString("Line %1, column %2: ").arg(before.count(u'\n') + 1).arg(before.size() - before.lastIndexOf(u'\n'));
}

} // namespace

Script::Script(QString source) : m_source(std::move(source)) { }

std::shared_ptr<Script> Script::fromFile(const QString& path, Error* error)
{
    const auto bytes = Files::read(path, error);
    return bytes ? std::make_shared<Script>(QString::fromUtf8(*bytes)) : nullptr;
}

std::shared_ptr<const script::Program> Script::program(Error* error) const
{
    // Held during parsing too, so threads that ask at once share one compilation. A failed parse
    // leaves the pointer null, so the next call parses again and reports the error anew.
    const std::lock_guard lock(m_programMutex);
    try {
        if (!m_program)
            m_program = std::make_shared<const script::Program>(script::parse(m_source));
    } catch (const ScriptFailure& failure) {
        const QString place = lineAndColumn(m_source, failure.range.value_or(Range()).location);
        reportError(error, scriptError(failure.number, place + failure.message, failure.range));
    }
    return m_program;
}

bool Script::compile(Error* error) const
{
    return program(error) != nullptr;
}

std::optional<Descriptor> Script::execute(Error* error, const ScriptHooks& hooks) const
{
    return executeEvent(Descriptor::runEvent(Descriptor::list()), error, hooks);
}

std::optional<Descriptor> Script::executeEvent(const Descriptor& event, Error* error, const ScriptHooks& hooks) const
{
    const auto codeFor
        = [&](FourCharCode keyword) { return event.descriptorForKeyword(keyword).value_or(Descriptor()).codeValue(); };
    if (codeFor(Keyword::EventClass) != EventCode::CoreClass
        || codeFor(Keyword::EventID) != EventCode::OpenApplication) {
        reportError(error, scriptError(ScriptErrorNumber::NotUnderstood, "The script doesn't understand the event."));
        return std::nullopt;
    }
    // The run handler gets exactly one argument: an empty list stands in for a missing direct
    // parameter.
    const auto argument = event.descriptorForKeyword(Keyword::DirectParameter);
    return callHandler("run", { argument.value_or(Descriptor::list()) }, error, hooks);
}

bool Script::hasHandler(const QString& name) const
{
    const auto compiled = program(nullptr);
    return compiled && compiled->handlers.contains(name.toLower());
}

std::optional<Descriptor> Script::callHandler(
    const QString& name, const QList<Descriptor>& arguments, Error* error, const ScriptHooks& hooks) const
{
    try {
        // The program's mutex is free again by now, so runs may overlap. The local pointer keeps
        // the program alive until the run returns.
        if (const auto compiled = program(error))
            return script::Interpreter(*compiled, hooks).run(script::Name::of(name), arguments);
    } catch (const ScriptFailure& failure) {
        reportError(error, failure.toError());
    }
    return std::nullopt;
}

AttributedText Script::richTextFromDescriptor(const Descriptor& descriptor)
{
    return AttributedText(descriptor.sourceForm());
}

} // namespace kestrune
