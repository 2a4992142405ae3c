/*
 * Builds a `Program` from source text by recursive descent. `Parser` and its `ExpressionParser`
 * work on one `TokenStream`, so a statement carries on where an expression leaves off. The
 * statement methods start just after their keyword, which `parseStatement` has taken. A block
 * stops in front of the word that ends it, and the method that opened the block takes that word.
 * Handlers, globals and property assignments go straight into `m_program`, while loose statements
 * are gathered and become the `run` handler.
 */
#include "Platform/Scripting/Language/Parser.h"

#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/Scripting/Language/ExpressionParser.h"

#include <QScopedValueRollback>

namespace kestrune::script {

namespace {

constexpr char RunHandler[] = "run";

/// The name in `application "name"`; empty for any other expression.
QString applicationNamedBy(const Expression& expression)
{
    // Looks through containers: `window 1 of application "X"` leads to "X". A name that is not
    // written as a literal gives an empty string.
    if (const auto* reference = std::get_if<Reference>(&expression.node))
        return reference->container ? applicationNamedBy(*reference->container) : QString();
    const auto* unary = std::get_if<Unary>(&expression.node);
    const bool isApplication = unary && unary->kind == Unary::Kind::Application;
    const auto* literal = isApplication ? std::get_if<Literal>(&unary->operand->node) : nullptr;
    return literal ? literal->value.stringValue().value_or(QString()) : QString();
}

bool isAssignable(const Expression& target)
{
    // A list is a pattern of targets and may nest: {a, {b, c}} passes, {a, 1} doesn't.
    if (const auto* list = std::get_if<ListLiteral>(&target.node))
        return std::ranges::all_of(list->items, [](const auto& item) { return isAssignable(*item); });
    return std::holds_alternative<Reference>(target.node);
}

class Parser {
public:
    explicit Parser(const QString& source) : m_tokens(source), m_expressions(m_tokens) { }

    Program run()
    {
        Block topLevel;
        for (m_tokens.skipEmptyLines(); !m_tokens.atEndOfScript(); m_tokens.expectEndOfLine()) {
            if (m_tokens.take("on") || m_tokens.take("to"))
                parseHandler();
            else if (m_tokens.take("property"))
                parseProperty();
            else
                parseLine(topLevel);
        }

        // Either way `handlers` ends up with a `run` entry, whose body is empty if the script has
        // neither loose statements nor a run handler. Properties and `global` lines add nothing to
        // `topLevel`, so they may stand beside a written run handler.
        if (!m_program.handlers.contains(RunHandler))
            m_program.handlers[RunHandler].body = std::move(topLevel);
        else if (!topLevel.empty())
            TokenStream::fail(
                "A script with a run handler can have no statements outside its handlers.", topLevel.front().range);
        // Moved out, so a parser is good for one run.
        return std::move(m_program);
    }

private:
    using Node = decltype(Statement::node);

    // Declarations.

    void parseHandler()
    {
        // Noted before `expectName` moves past the name, so that a duplicate is reported at the
        // name itself.
        const Range place = m_tokens.peek().range;
        const Name name = m_tokens.expectName();
        if (m_program.handlers.contains(name.key))
            TokenStream::fail("There is already a handler named “" + name.text + "”.", place);

        Handler handler;
        if (name.key == RunHandler)
            parseRunParameters(handler);
        else
            handler.parameters = parseNames("(", ")");
        handler.body = parseBlock();

        m_tokens.expect("end");
        // `end` alone closes the handler. A name after it is optional but has to be the handler's
        // own, in upper or lower case.
        if (!m_tokens.atEndOfLine()) {
            if (m_tokens.peek().text.toLower() != name.key)
                m_tokens.failExpecting(u'“' + name.text + u'”');
            m_tokens.skip(1);
        }
        m_program.handlers[name.key] = std::move(handler);
    }

    void parseRunParameters(Handler& handler)
    {
        handler.takesList = m_tokens.at("{");
        if (handler.takesList)
            handler.parameters = parseNames("{", "}");
        else if (m_tokens.at("("))
            handler.parameters = parseNames("(", ")");
        else if (m_tokens.atName())
            handler.parameters = { m_tokens.expectName() };
        // `{a}` sets `takesList` even with one name, and `(a, b)` sets it because there are two. A
        // lone `a` or `(a)` leaves it false.
        handler.takesList |= handler.parameters.size() > 1;
    }

    std::vector<Name> parseNames(const char* opening, const char* closing)
    {
        m_tokens.expect(opening);
        // The brackets may be empty. Without this test the other overload would insist on a first
        // name.
        auto names = m_tokens.at(closing) ? std::vector<Name>() : parseNames();
        m_tokens.expect(closing);
        return names;
    }

    std::vector<Name> parseNames()
    {
        std::vector<Name> names;
        do
            names.push_back(m_tokens.expectName());
        while (m_tokens.take(","));
        return names;
    }

    void parseProperty()
    {
        const Range place = m_tokens.peek().range;
        const Name name = m_tokens.expectName();
        m_tokens.expect(":");
        m_program.globals.insert(name.key);
        auto variable
            = std::make_unique<Expression>(Expression { Reference { Reference::Form::Variable, name }, place });
        // A property is a global plus an assignment in `setUp`, which keeps the order of the
        // source. The braces matter: their parts are evaluated from left to right.
        m_program.setUp.push_back({ Assignment { std::move(variable), {}, m_expressions.parse() }, place });
    }

    // Blocks.

    /// From the end of the opening line to the word that ends the block.
    Block parseBlock()
    {
        Block block;
        for (m_tokens.expectEndOfLine(); !atEndOfBlock(); m_tokens.expectEndOfLine())
            parseLine(block);
        return block;
    }

    bool atEndOfBlock() const
    {
        // `on` is here for the `on error` of a `try`. These words don't end the block where
        // `longTermLength` is above zero. The end of the script does end it, so that an unclosed
        // block leaves the loop in `parseBlock` and its opener asks for the missing `end`.
        const bool atKeyword = m_tokens.at("end") || m_tokens.at("else") || m_tokens.at("on");
        return m_tokens.atEndOfScript() || (atKeyword && m_expressions.longTermLength() == 0);
    }

    void expectEnd(const char* keyword)
    {
        if (!m_tokens.take("end"))
            m_tokens.failExpecting(QString("“end %1”").arg(keyword));
        // `end` alone is enough, but a word after it has to be the right one.
        if (!m_tokens.atEndOfLine())
            m_tokens.expect(keyword);
    }

    void parseLine(Block& block)
    {
        // Held until the whole line is parsed, blocks inside it included, so nested statements
        // hold one each at the same time.
        const TokenStream::Nesting nesting(m_tokens);
        const qsizetype start = m_tokens.location();
        // Even inside a handler, `global` adds to the set of the whole program. It leaves no
        // statement in the block.
        if (m_tokens.take("global")) {
            for (const Name& name : parseNames())
                m_program.globals.insert(name.key);
        } else {
            Node node = parseStatement();
            block.push_back({ std::move(node), m_tokens.rangeFrom(start) });
        }
    }

    Block parseRestOfLine()
    {
        Block block;
        parseLine(block);
        return block;
    }

    // Statements.

    Node parseStatement()
    {
        static constexpr std::pair<const char*, Node (Parser::*)()> statements[] = {
            { "set", &Parser::parseSet },
            { "copy", &Parser::parseCopy },
            { "return", &Parser::parseReturn },
            { "if", &Parser::parseIf },
            { "repeat", &Parser::parseRepeat },
            { "exit", &Parser::parseExit },
            { "try", &Parser::parseTry },
            { "error", &Parser::parseError },
            { "tell", &Parser::parseTell },
        };
        for (const auto& [keyword, parseRest] : statements) {
            if (m_tokens.take(keyword))
                return (this->*parseRest)();
        }
        // A line that starts with none of these words is an expression.
        return Evaluation { m_expressions.parse() };
    }

    Node parseSet()
    {
        Assignment assignment = parseTarget();
        m_tokens.expect("to");
        assignment.value = m_expressions.parse();
        return assignment;
    }

    Node parseCopy()
    {
        // The value comes before the target, the reverse of `set`, but both end in the same kind
        // of `Assignment`.
        ExpressionPointer value = m_expressions.parse();
        m_tokens.expect("to");
        Assignment assignment = parseTarget();
        assignment.value = std::move(value);
        return assignment;
    }

    Assignment parseTarget()
    {
        Assignment assignment;
        // Taken before the target is parsed, so that `set end of x to 1` has `x` as its target and
        // `End` as its position.
        if (m_tokens.take("end of"))
            assignment.position = Assignment::Position::End;
        else if (m_tokens.take("beginning of"))
            assignment.position = Assignment::Position::Beginning;
        assignment.target = m_expressions.parse();
        if (!isAssignable(*assignment.target))
            TokenStream::fail("This can't be set.", assignment.target->range);
        return assignment;
    }

    // `else` counts too, so that the return in `if a then return else b` has no value.
    bool atEndOfStatement() const { return m_tokens.atEndOfLine() || m_tokens.at("else"); }

    Node parseReturn() { return Return { atEndOfStatement() ? nullptr : m_expressions.parse() }; }

    Node parseIf()
    {
        If statement;
        ExpressionPointer condition = m_expressions.parse();
        // More on the line after `then` means the short form, which takes no `end if`. Its `else`
        // has to follow on the same line, and an `else if` there becomes an `If` inside the else
        // branch.
        if (m_tokens.take("then") && !m_tokens.atEndOfLine()) {
            statement.branches.push_back({ std::move(condition), parseRestOfLine() });
            if (m_tokens.take("else"))
                statement.branches.push_back({ nullptr, parseRestOfLine() });
            return statement;
        }

        statement.branches.push_back({ std::move(condition), parseBlock() });
        // Tried before the plain `else`, which would take the first word and leave `if` behind.
        // `then` may be missing here, and a branch with a null condition is the final `else`.
        while (m_tokens.take("else if")) {
            condition = m_expressions.parse();
            m_tokens.take("then");
            statement.branches.push_back({ std::move(condition), parseBlock() });
        }
        if (m_tokens.take("else"))
            statement.branches.push_back({ nullptr, parseBlock() });
        expectEnd("if");
        return statement;
    }

    Node parseRepeat()
    {
        if (m_tokens.atEndOfLine())
            return RepeatWhile { nullptr, true, parseLoopBody() };
        // The condition is parsed before the body only because a braced list evaluates its parts
        // from left to right. The arguments of an ordinary function call have no such order.
        if (m_tokens.take("while"))
            return RepeatWhile { m_expressions.parse(), true, parseLoopBody() };
        // The flag is the value that the condition must have for the loop to go on: true for
        // `while`, false for `until`.
        if (m_tokens.take("until"))
            return RepeatWhile { m_expressions.parse(), false, parseLoopBody() };

        RepeatCounting loop;
        if (m_tokens.take("with")) {
            loop.variable = m_tokens.expectName();
            if (m_tokens.take("in"))
                return RepeatIn { *loop.variable, m_expressions.parse(), parseLoopBody() };
            m_tokens.expect("from");
            loop.first = m_expressions.parse();
            m_tokens.expect("to");
            loop.last = m_expressions.parse();
            loop.step = m_tokens.take("by") ? m_expressions.parse() : nullptr;
        } else {
            // `repeat 5 times` fills in `last` alone; the variable, `first` and `step` stay empty.
            loop.last = m_expressions.parse();
            m_tokens.take("times");
        }
        loop.body = parseLoopBody();
        return loop;
    }

    Block parseLoopBody()
    {
        // Puts the earlier value back on return or throw. After an inner loop `exit` is thus still
        // accepted in the outer one, and after the outermost it is refused again.
        const QScopedValueRollback isInLoop(m_isInLoop, true);
        Block body = parseBlock();
        expectEnd("repeat");
        return body;
    }

    Node parseExit()
    {
        // `exit` itself has been taken by now, so `peek(-1)` finds its range.
        if (!m_isInLoop)
            TokenStream::fail("There is no loop to exit here.", m_tokens.peek(-1).range);
        m_tokens.take("repeat");
        return ExitRepeat {};
    }

    Node parseTry()
    {
        Try statement { parseBlock() };
        if (m_tokens.take("on error")) {
            // In `on error number n` there is no message variable, so `number` must not be taken
            // for one.
            if (m_tokens.atName() && !m_tokens.at("number"))
                statement.messageVariable = m_tokens.expectName();
            if (m_tokens.take("number"))
                statement.numberVariable = m_tokens.expectName();
            statement.recovery = parseBlock();
        }
        expectEnd("try");
        return statement;
    }

    Node parseError()
    {
        Raise statement;
        // `error number 5` has a number but no message, and a bare `error` has neither.
        if (!atEndOfStatement() && !m_tokens.at("number"))
            statement.message = m_expressions.parse();
        if (m_tokens.take("number"))
            statement.number = m_expressions.parse();
        return statement;
    }

    Node parseTell()
    {
        Tell statement { m_expressions.parse() };
        // Kept so that it can be put back after the body. With nested `tell` statements, the inner
        // one hands back the dictionary of the outer one.
        const ScriptingDictionary* outer = m_expressions.dictionary();
        if (const auto module = ApplicationModule::named(applicationNamedBy(*statement.subject))) {
            // Its terms would not be known, and the script would fail for a reason that it does not give.
            if (const QString refusal = module->refusal(); !refusal.isEmpty())
                TokenStream::fail(refusal, statement.subject->range);
            // Has to happen before the body is parsed, as the body is read with these terms. If no
            // module is found for the subject, the outer dictionary stays in force.
            m_expressions.setDictionary(&module->dictionary());
        }

        // `tell x to ...` has one statement as its body and takes no `end tell`.
        if (m_tokens.take("to")) {
            statement.body = parseRestOfLine();
        } else {
            statement.body = parseBlock();
            expectEnd("tell");
        }
        m_expressions.setDictionary(outer);
        return statement;
    }

    // Has to be declared before `m_expressions`, which is constructed from it: members are
    // initialised in the order of their declaration.
    TokenStream m_tokens;
    ExpressionParser m_expressions;
    Program m_program;
    bool m_isInLoop = false;
};

} // namespace

Program parse(const QString& source)
{
    return Parser(source).run();
}

} // namespace kestrune::script
