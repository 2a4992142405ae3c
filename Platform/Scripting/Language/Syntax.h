#pragma once

#include "Platform/Objects/Range.h"
#include "Platform/Scripting/Descriptor.h"

#include <QSet>

#include <map>
#include <vector>

// A script as the parser leaves it. Nothing changes it afterwards.

namespace kestrune::script {

/// The name of a variable, a handler, a label, a property or a class. Which of them it is shows when the script runs.
struct Name {
    QString text;
    /// In lower case.
    QString key;

    static Name of(const QString& text) { return { text, text.toLower() }; }
};

enum class Operator {
    Or,
    And,
    Equal,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    BeginsWith,
    EndsWith,
    IsIn,
    Concatenate,
    Add,
    Subtract,
    Multiply,
    Divide,
    Quotient,
    Remainder,
    Power,
};

// Expressions.

struct Expression;
using ExpressionPointer = std::unique_ptr<Expression>;
using Expressions = std::vector<ExpressionPointer>;

struct Literal {
    Descriptor value;
};

struct ListLiteral {
    Expressions items;
};

struct RecordLiteral {
    std::vector<std::pair<Name, ExpressionPointer>> fields;
};

struct CurrentDate { };

/// The subject of the innermost `tell` or `whose`.
struct It { };

struct Call {
    Name handler;
    Expressions arguments;
};

struct Unary {
    enum class Kind { Not, Negate, Count, Get, Application };

    Kind kind;
    ExpressionPointer operand;
};

struct Binary {
    Operator operation;
    ExpressionPointer left;
    ExpressionPointer right;
};

struct Coercion {
    ExpressionPointer operand;
    FourCharCode type;
};

/// A variable, or something of a container: "x", "name of x", "every track whose …", "items 1 thru 2 of x".
struct Reference {
    enum class Form {
        /// A variable, a property, a plural or a term.
        Named,
        /// "my x": a variable, whatever else goes by its name.
        Variable,
        Every,
        /// By index or by name, as the key turns out to be a number or a text.
        Key,
        ID,
        Range,
    };

    Form form = Form::Named;
    Name name;
    ExpressionPointer key;
    /// The end of a range.
    ExpressionPointer lastKey;
    /// Null for a variable, and for something of the script's present subject.
    ExpressionPointer container;
    /// The test after `whose`.
    ExpressionPointer filter;
};

struct Expression {
    std::variant<Literal, ListLiteral, RecordLiteral, CurrentDate, It, Call, Unary, Binary, Coercion, Reference> node;
    Range range;
    /// The longest way down from here. The parser limits it, since destroying a tree recurses.
    int height = 0;
};

// Statements.

struct Statement;
using Block = std::vector<Statement>;

struct Evaluation {
    ExpressionPointer expression;
};

/// `set` and `copy`.
struct Assignment {
    enum class Position { Whole, Beginning, End };

    ExpressionPointer target;
    Position position = Position::Whole;
    ExpressionPointer value;
};

struct Return {
    /// May be null.
    ExpressionPointer value;
};

struct ExitRepeat { };

struct If {
    struct Branch {
        /// Null for `else`.
        ExpressionPointer condition;
        Block body;
    };

    std::vector<Branch> branches;
};

/// The endless, `while` and `until` forms.
struct RepeatWhile {
    /// Null for the endless form.
    ExpressionPointer condition;
    bool continuesWhen = true;
    Block body;
};

/// The `with … from` form and, without a variable, the `times` form.
struct RepeatCounting {
    std::optional<Name> variable;
    /// These two are 1 when null.
    ExpressionPointer first;
    ExpressionPointer step;
    ExpressionPointer last;
    Block body;
};

struct RepeatIn {
    Name variable;
    ExpressionPointer list;
    Block body;
};

struct Try {
    Block body;
    std::optional<Name> messageVariable;
    std::optional<Name> numberVariable;
    Block recovery;
};

/// `error`. Either part may be null.
struct Raise {
    ExpressionPointer message;
    ExpressionPointer number;
};

struct Tell {
    ExpressionPointer subject;
    Block body;
};

struct Statement {
    std::variant<Evaluation, Assignment, Return, ExitRepeat, If, RepeatWhile, RepeatCounting, RepeatIn, Try, Raise,
        Tell>
        node;
    Range range;
};

struct Handler {
    std::vector<Name> parameters;
    /// Whether the run handler's parameters are the items of its one argument.
    bool takesList = false;
    Block body;
};

struct Program {
    /// By key. There is always "run".
    std::map<QString, Handler> handlers;
    /// The keys of the variables that all handlers share.
    QSet<QString> globals;
    /// Gives the script's properties their first values.
    Block setUp;
};

} // namespace kestrune::script
