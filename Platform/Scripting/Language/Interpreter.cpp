/*
 * Carries out a parsed program by walking its statements. run executes the set-up block in a frame
 * of its own and then calls the handler, which gets another. Each execute returns a Flow that
 * tells the enclosing blocks and loops whether to go on, leave a loop or return, while values pass
 * through the result and variables of the current frame. Errors travel as ScriptFailure. Once
 * m_interruption is set, tick throws at each further statement and Try lets the failure through.
 */
#include "Platform/Scripting/Language/Interpreter.h"

#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/Language/Operations.h"

#include <QScopedValueRollback>

namespace kestrune::script {

namespace {

constexpr quint64 stepsBetweenHookCalls = 128;

ScriptFailure failureWithNumber(qint64 number)
{
    return { number, number == ScriptErrorNumber::UserCancelled ? "User canceled." : "An error has occurred." };
}

} // namespace

std::optional<Descriptor> Interpreter::run(const Name& handler, const QList<Descriptor>& arguments)
{
    // Records the cancellation as well as reporting it, so the script stops even if the abandoned
    // send itself ends in another failure.
    const AbandonmentScope abandonment([this] {
        if (m_hooks.shouldAbandonSend && m_hooks.shouldAbandonSend())
            m_interruption = ScriptErrorNumber::UserCancelled;
        return m_interruption != 0;
    });

    Frame frame;
    const QScopedValueRollback outerFrame(m_frame, &frame);
    try {
        // Stops an interrupted script before its set-up has any effect.
        tick();
        execute(m_program.setUp);
        return call(handler, arguments);
    } catch (const ScriptFailure& failure) {
        // An interruption replaces whatever failure it caused on the way out. m_place is still the
        // statement that was last begun.
        const ScriptFailure cause = m_interruption ? failureWithNumber(m_interruption) : failure;
        throw ScriptFailure { cause.number, cause.message, m_place };
    }
}

std::optional<Descriptor> Interpreter::call(const Name& name, const QList<Descriptor>& arguments)
{
    const auto found = m_program.handlers.find(name.key);
    if (found == m_program.handlers.end())
        throw ScriptFailure { ScriptErrorNumber::NotUnderstood,
            "The script has no handler named “" + name.text + "”." };

    // The run handler takes as much of what it is sent as it has names for.
    const Handler& handler = found->second;
    // Only a sole argument is unpacked: the one list {1, 2} fills two parameters.
    const QList<Descriptor> values = handler.takesList && arguments.size() == 1 ? arguments[0].toList() : arguments;
    const qsizetype expected = std::ssize(handler.parameters);
    if (values.size() < expected || (values.size() > expected && name.key != u"run")) {
        throw ScriptFailure { ScriptErrorNumber::WrongArgumentCount,
            QString("The handler “%1” takes %2 value(s) but was given %3.")
                .arg(name.text, QString::number(expected), QString::number(values.size())) };
    }

    Frame frame;
    for (qsizetype index = 0; index < expected; ++index)
        frame.variables.insert(handler.parameters[index].key, values[index]);
    // Declared after the frame, so it is destroyed first and m_frame never points at a frame that
    // is gone, even when the body throws.
    const QScopedValueRollback callerFrame(m_frame, &frame);
    execute(handler.body);
    // Without a "return", this is what the last statement left behind.
    return frame.result;
}

void Interpreter::tick()
{
    // The hook is asked once in 128 steps, and not again after it has reported an interruption.
    if (m_steps++ % stepsBetweenHookCalls == 0 && m_hooks.active && !m_interruption)
        m_interruption = m_hooks.active();
    if (m_interruption)
        throw failureWithNumber(m_interruption);
}

// The newest scope is at the front. The frame is captured because m_frame may point elsewhere by
// the time the scope ends. Scopes must end in the reverse order of entry, since the front one is
// what gets removed.
Subscription Interpreter::enter(Scope scope)
{
    m_frame->scopes.push_front(std::move(scope));
    return Subscription([frame = m_frame] { frame->scopes.pop_front(); });
}

Interpreter::Flow Interpreter::execute(const Block& block)
{
    m_stack.check();
    for (const Statement& statement : block) {
        // Set before tick, so an interruption is reported at the statement about to run.
        m_place = statement.range;
        tick();
        const Flow flow = std::visit([this](const auto& node) { return execute(node); }, statement.node);
        if (flow != Flow::Next)
            return flow;
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::execute(const Evaluation& statement)
{
    m_frame->result = evaluateOrCall(*statement.expression);
    return Flow::Next;
}

Interpreter::Flow Interpreter::execute(const Return& statement)
{
    m_frame->result = statement.value ? evaluateOrCall(*statement.value) : std::nullopt;
    return Flow::Return;
}

Interpreter::Flow Interpreter::execute(const ExitRepeat&)
{
    return Flow::ExitRepeat;
}

Interpreter::Flow Interpreter::execute(const If& statement)
{
    for (const If::Branch& branch : statement.branches) {
        // A branch without a condition is the final "else".
        if (!branch.condition || test(*branch.condition))
            return execute(branch.body);
    }
    // Keeps the result of an earlier statement from passing for that of this one.
    m_frame->result.reset();
    return Flow::Next;
}

Interpreter::Flow Interpreter::repeat(const Block& body, const std::function<bool()>& beginPass)
{
    while (beginPass()) {
        // Lets a loop with an empty body be interrupted, since such a body never reaches the tick
        // in execute.
        tick();
        const Flow flow = execute(body);
        // ExitRepeat is used up here and so ends only the innermost loop; Return goes on outwards.
        if (flow != Flow::Next)
            return flow == Flow::Return ? flow : Flow::Next;
    }
    return Flow::Next;
}

Interpreter::Flow Interpreter::execute(const RepeatWhile& loop)
{
    // Without a condition the loop has no end of its own. continuesWhen tells "while" from
    // "until".
    return repeat(loop.body, [&] { return !loop.condition || test(*loop.condition) == loop.continuesWhen; });
}

Interpreter::Flow Interpreter::execute(const RepeatCounting& loop)
{
    const auto integerOrOne = [this](const ExpressionPointer& expression) {
        return expression ? evaluateAs(*expression, DescriptorType::Integer).integerValue() : 1;
    };
    qint64 next = integerOrOne(loop.first);
    const qint64 last = integerOrOne(loop.last);
    const qint64 step = integerOrOne(loop.step);
    if (step == 0)
        throw ScriptFailure { ScriptErrorNumber::Unspecified, "A loop can't count in steps of 0." };

    // Counting up to the largest qint64, the addition after the last pass overflows. Without this
    // flag the wrapped number would be below the limit and the loop would go on.
    bool hasOverflowed = false;
    return repeat(loop.body, [&] {
        if (hasOverflowed || (step > 0 ? next > last : next < last))
            return false;
        if (loop.variable)
            setVariable(*loop.variable, Descriptor::integer(next));
        // Advances before the body runs, so a body that assigns to the loop variable doesn't
        // change the count.
        hasOverflowed = qAddOverflow(next, step, &next);
        return true;
    });
}

Interpreter::Flow Interpreter::execute(const RepeatIn& loop)
{
    // The list is evaluated once, and the passes go through the items gathered here.
    const Descriptor list = evaluate(*loop.list);
    const QList<Descriptor> items = partsOf(list, Name::of("item")).value_or(list.toList());
    qsizetype index = 0;
    return repeat(loop.body, [&] {
        if (index == items.size())
            return false;
        setVariable(loop.variable, items[index++]);
        return true;
    });
}

Interpreter::Flow Interpreter::execute(const Try& statement)
{
    try {
        return execute(statement.body);
    } catch (const ScriptFailure& failure) {
        // A script can't catch its own interruption.
        if (m_interruption)
            throw;
        if (statement.messageVariable)
            setVariable(*statement.messageVariable, Descriptor::text(failure.message));
        if (statement.numberVariable)
            setVariable(*statement.numberVariable, Descriptor::integer(failure.number));
    }
    m_frame->result.reset();
    return execute(statement.recovery);
}

Interpreter::Flow Interpreter::execute(const Raise& statement)
{
    // Evaluating the message or the number may call a handler, which moves m_place; it is put back
    // so that the failure is reported at this statement.
    const Range place = m_place;
    const auto message
        = statement.message ? evaluateAs(*statement.message, DescriptorType::Text).stringValue() : std::nullopt;
    const ScriptFailure failure
        = failureWithNumber(statement.number ? evaluateAs(*statement.number, DescriptorType::Integer).integerValue()
                                             : qint64(ScriptErrorNumber::Unspecified));
    m_place = place;
    throw ScriptFailure { failure.number, message.value_or(failure.message) };
}

Interpreter::Flow Interpreter::execute(const Tell& statement)
{
    // The subject is evaluated before its scope is entered, so its names are resolved in the
    // scopes outside. The scope lasts until the body ends or throws.
    const Subscription scope = enter({ subjectFor(evaluate(*statement.subject)) });
    return execute(statement.body);
}

} // namespace kestrune::script
