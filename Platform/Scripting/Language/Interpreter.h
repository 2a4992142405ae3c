#pragma once

#include "Platform/Scripting/Language/Parts.h"
#include "Platform/Scripting/Language/StackGuard.h"
#include "Platform/Scripting/Language/Subject.h"
#include "Platform/Scripting/Script.h"

#include <deque>
#include <span>

namespace kestrune::script {

/// One execution of a program, on one thread. Its four source files hold statements, expressions, references and
/// assignments.
class Interpreter {
public:
    Interpreter(const Program& program, const ScriptHooks& hooks) : m_program(program), m_hooks(hooks) { }

    /// Sets up the script's properties and calls a handler. Throws a `ScriptFailure`.
    std::optional<Descriptor> run(const Name& handler, const QList<Descriptor>& arguments);

private:
    enum class Flow { Next, ExitRepeat, Return };

    /// A `tell` or a `whose`, whose subject the names in it may speak of.
    struct Scope {
        Subject subject;
        bool isFilter = false;
    };

    /// One call of a handler.
    struct Frame {
        QHash<QString, Descriptor> variables;
        /// The innermost is first.
        std::deque<Scope> scopes;
        std::optional<Descriptor> result;
    };

    /// A reference with its keys evaluated.
    struct Selector {
        const Reference& reference;
        Descriptor key;
        Descriptor lastKey;
        Range range;
    };

    /// A variable, or an item or field at some depth in one.
    struct Place {
        Name variable;
        std::vector<Selector> path;
    };

    using Change = std::function<void(Descriptor&)>;

    // Handlers and statements.
    std::optional<Descriptor> call(const Name& name, const QList<Descriptor>& arguments);
    Flow execute(const Block& block);
    Flow execute(const Evaluation& statement);
    Flow execute(const Return& statement);
    Flow execute(const ExitRepeat& statement);
    Flow execute(const If& statement);
    Flow execute(const RepeatWhile& loop);
    Flow execute(const RepeatCounting& loop);
    Flow execute(const RepeatIn& loop);
    Flow execute(const Try& statement);
    Flow execute(const Raise& statement);
    Flow execute(const Tell& statement);
    Flow repeat(const Block& body, const std::function<bool()>& beginPass);
    void tick();
    [[nodiscard]] Subscription enter(Scope scope);

    // Expressions.
    Descriptor evaluate(const Expression& expression);
    Descriptor evaluateAs(const Expression& expression, FourCharCode type);
    bool test(const Expression& condition);
    std::optional<Descriptor> evaluateOrCall(const Expression& expression);
    Descriptor evaluate(const Literal& literal, Range range);
    Descriptor evaluate(const ListLiteral& literal, Range range);
    Descriptor evaluate(const RecordLiteral& literal, Range range);
    Descriptor evaluate(const CurrentDate& date, Range range);
    Descriptor evaluate(const It& it, Range range);
    Descriptor evaluate(const Call& invocation, Range range);
    Descriptor evaluate(const Unary& unary, Range range);
    Descriptor evaluate(const Binary& binary, Range range);
    Descriptor evaluate(const Coercion& coercion, Range range);
    Descriptor evaluate(const Reference& reference, Range range);
    std::optional<Descriptor> perform(const Call& invocation, Range range);
    std::optional<Descriptor> count(const Descriptor& value);
    static void requireShallow(qsizetype depth);

    // References.
    Selection select(const Expression& expression);
    Selection select(const Reference& reference, Range range);
    Selector selectorFor(const Reference& reference, Range range);
    Selection selectFrom(const Selection& container, const Selector& selector);
    Selection selectBareName(const Selector& selector);
    Selection selectBareElements(const Selector& selector);
    std::optional<Selection> selectInScope(const Scope& scope, const Selector& selector);
    std::optional<Selection> selectIn(const Subject& container, const Selector& selector);
    std::optional<Selection> selectNamed(const Subject& container, const Name& name);
    std::optional<QList<Subject>> elementsOf(const Subject& container, const Name& className);
    std::optional<QList<Descriptor>> partsOf(const Descriptor& value, const Name& className);
    std::optional<Selection> pick(const QList<Subject>& elements, const Selector& selector);
    Selection filtered(const Selection& selection, const Selector& selector);
    QList<Subject> spread(const Selection& selection) const;
    QList<Subject> subjectsFor(const QList<Descriptor>& values) const;
    Subject subjectFor(Descriptor value) const;
    const Subject& innermostSubject() const;
    static QString describe(const Selector& selector);
    [[noreturn]] void failToGet(const Selector& selector, const Descriptor& container);

    // Variables and assignments.
    Flow execute(const Assignment& statement);
    void assign(const Expression& target, const Descriptor& value);
    void assignBareName(const Reference& target, const Descriptor& value);
    void insert(const Expression& target, Assignment::Position position, const Descriptor& value);
    std::optional<Place> locate(const Expression& expression);
    void change(Descriptor& value, std::span<const Selector> path, const Change& edit);
    void replacePart(Descriptor& value, const Selector& selector, const Descriptor& part);
    Descriptor* findVariable(const Name& name);
    void setVariable(const Name& name, Descriptor value);

    const Program& m_program;
    const ScriptHooks& m_hooks;
    const StackGuard m_stack;
    QHash<QString, Descriptor> m_globals;
    Frame* m_frame = nullptr;
    TextSplitter m_splitter;
    /// The source of what is being done, which a failure is blamed on.
    Range m_place;
    quint64 m_steps = 0;
    /// The error number with which the host ended the execution, or 0.
    qint64 m_interruption = 0;
};

} // namespace kestrune::script
