#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/Scripting/Language/Interpreter.h"
#include "Platform/Scripting/Language/Operations.h"
#include "Platform/System/Clock.h"

namespace kestrune::script {

Descriptor Interpreter::evaluate(const Expression& expression)
{
    m_stack.check();
    m_place = expression.range;
    Descriptor value = std::visit([&](const auto& node) { return evaluate(node, expression.range); }, expression.node);
    m_place = expression.range;
    requireShallow(value.depth());
    return value;
}

void Interpreter::requireShallow(qsizetype depth)
{
    if (depth > Descriptor::maximumDepth)
        throw ScriptFailure { ScriptErrorNumber::TooDeep, "Lists or records are nested too deeply." };
}

Descriptor Interpreter::evaluateAs(const Expression& expression, FourCharCode type)
{
    return coerce(evaluate(expression), type);
}

bool Interpreter::test(const Expression& condition)
{
    return evaluateAs(condition, DescriptorType::Boolean).booleanValue();
}

/// For the places where a handler need not have a result.
std::optional<Descriptor> Interpreter::evaluateOrCall(const Expression& expression)
{
    const auto* call = std::get_if<Call>(&expression.node);
    return call ? perform(*call, expression.range) : evaluate(expression);
}

Descriptor Interpreter::evaluate(const Literal& literal, Range)
{
    return literal.value;
}

Descriptor Interpreter::evaluate(const ListLiteral& literal, Range)
{
    Descriptor list = Descriptor::list();
    for (const ExpressionPointer& item : literal.items)
        list.append(evaluate(*item));
    return list;
}

Descriptor Interpreter::evaluate(const RecordLiteral& literal, Range)
{
    Descriptor record = Descriptor::record();
    for (const auto& [label, value] : literal.fields)
        record.setDescriptorForName(label.text, evaluate(*value));
    return record;
}

Descriptor Interpreter::evaluate(const CurrentDate&, Range)
{
    const QDateTime now = Clock::current()->now();
    return Descriptor::date(now.addMSecs(-now.time().msec()));
}

Descriptor Interpreter::evaluate(const It&, Range)
{
    return innermostSubject().value();
}

std::optional<Descriptor> Interpreter::perform(const Call& invocation, Range range)
{
    QList<Descriptor> arguments;
    for (const ExpressionPointer& argument : invocation.arguments)
        arguments.append(evaluate(*argument));
    m_place = range;
    return call(invocation.handler, arguments);
}

Descriptor Interpreter::evaluate(const Call& invocation, Range range)
{
    if (auto result = perform(invocation, range))
        return std::move(*result);
    m_place = range;
    throw ScriptFailure { ScriptErrorNumber::NoResult,
        "The handler “" + invocation.handler.text + "” gave no result." };
}

std::optional<Descriptor> Interpreter::count(const Descriptor& value)
{
    if (value.isString())
        return Descriptor::integer(m_splitter.split(value, Part::Character).size());
    if (value.isList() || value.isRecord())
        return Descriptor::integer(value.numberOfItems());
    return std::nullopt;
}

Descriptor Interpreter::evaluate(const Unary& unary, Range)
{
    Descriptor operand = evaluate(*unary.operand);
    switch (unary.kind) {
    case Unary::Kind::Not:
        return Descriptor::boolean(!toBoolean(operand));
    case Unary::Kind::Negate:
        return apply(Operator::Multiply, Descriptor::integer(-1), operand);
    case Unary::Kind::Count:
        // As in a loop over it, anything else is a list of one.
        return count(operand).value_or(Descriptor::integer(1));
    case Unary::Kind::Application:
        return Descriptor::application(requireApplication(toText(operand))->name());
    case Unary::Kind::Get:
        break;
    }
    return operand;
}

Descriptor Interpreter::evaluate(const Binary& binary, Range range)
{
    if (binary.operation == Operator::And)
        return Descriptor::boolean(test(*binary.left) && test(*binary.right));
    if (binary.operation == Operator::Or)
        return Descriptor::boolean(test(*binary.left) || test(*binary.right));

    const Descriptor left = evaluate(*binary.left);
    const Descriptor right = evaluate(*binary.right);
    m_place = range;
    return apply(binary.operation, left, right);
}

Descriptor Interpreter::evaluate(const Coercion& coercion, Range range)
{
    const Descriptor operand = evaluate(*coercion.operand);
    m_place = range;
    return coerce(operand, coercion.type);
}

Descriptor Interpreter::evaluate(const Reference& reference, Range range)
{
    return select(reference, range).value();
}

} // namespace kestrune::script
