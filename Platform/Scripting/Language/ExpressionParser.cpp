/*
 * Turns tokens into an expression tree by recursive descent, grouping operators by precedence.
 * parse enters parseAbove, which reads an operand through parsePrefixed and parseChain and then
 * joins it to the operators that follow. A chain is made of links, and a link of a simple value, a
 * named reference or an element with its keys. The methods share one token stream: those that peek
 * leave its position alone, and those that return null do so before taking a token, so that the
 * caller can try another reading.
 */
#include "Platform/Scripting/Language/ExpressionParser.h"

#include "Platform/Scripting/Bridge/ScriptingDictionary.h"
#include "Platform/Scripting/Language/Vocabulary.h"

#include <ranges>

namespace kestrune::script {

namespace {

using Form = Reference::Form;

namespace Precedence {
// From the loosest to the tightest. The numbers are compared, and parseAbove also subtracts 1 from
// Power, so the order and the spacing both matter.
enum { Lowest, Or, And, Not, Comparison, Coercion, Concatenation, Sum, Product, Sign, Power };
}

struct Spelling {
    const char* phrase = nullptr;
    Operator operation {};
    int precedence = Precedence::Comparison;
};

// Each phrase here is a single token, which peekInfix relies on when it reports a length of 1.
constexpr Spelling operators[] = {
    { "or", Operator::Or, Precedence::Or },
    { "and", Operator::And, Precedence::And },
    { "=", Operator::Equal },
    { "<", Operator::Less },
    { "<=", Operator::LessOrEqual },
    { "≤", Operator::LessOrEqual },
    { ">", Operator::Greater },
    { ">=", Operator::GreaterOrEqual },
    { "≥", Operator::GreaterOrEqual },
    { "&", Operator::Concatenate, Precedence::Concatenation },
    { "+", Operator::Add, Precedence::Sum },
    { "-", Operator::Subtract, Precedence::Sum },
    { "*", Operator::Multiply, Precedence::Product },
    { "/", Operator::Divide, Precedence::Product },
    { "÷", Operator::Divide, Precedence::Product },
    { "div", Operator::Quotient, Precedence::Product },
    { "mod", Operator::Remainder, Precedence::Product },
    { "^", Operator::Power, Precedence::Power },
};

/// What may stand before a relation. In this table and the next, a phrase comes before those that begin it.
constexpr struct {
    const char* phrase;
    bool negates;
    /// Whether it is a comparison for equality when no relation follows.
    bool standsAlone;
} auxiliaries[] = {
    { "is not", true, true },
    { "isn't", true, true },
    { "≠", true, true },
    { "is", false, true },
    { "does not", true, false },
    { "doesn't", true, false },
};

// These follow an auxiliary or stand by themselves, and all keep the default precedence of a
// comparison.
constexpr Spelling relations[] = {
    { "equal to", Operator::Equal },
    { "equal", Operator::Equal },
    { "equals", Operator::Equal },
    { "greater than or equal to", Operator::GreaterOrEqual },
    { "greater than", Operator::Greater },
    { "less than or equal to", Operator::LessOrEqual },
    { "less than", Operator::Less },
    { "comes after", Operator::Greater },
    { "come after", Operator::Greater },
    { "comes before", Operator::Less },
    { "come before", Operator::Less },
    { "contains", Operator::Contains },
    { "contain", Operator::Contains },
    { "begins with", Operator::BeginsWith },
    { "begin with", Operator::BeginsWith },
    { "starts with", Operator::BeginsWith },
    { "start with", Operator::BeginsWith },
    { "ends with", Operator::EndsWith },
    { "end with", Operator::EndsWith },
    { "contained by", Operator::IsIn },
    { "in", Operator::IsIn },
};

// Each has exactly two words, the length that longTermLength reports for them.
constexpr const char* builtInLongTerms[] = { "posix path", "posix file", "unicode text" };

/// The classes that make a value of the text after them: `alias "/tmp"`.
bool makesValueOfText(FourCharCode code)
{
    return code == DescriptorType::Alias || code == DescriptorType::File || code == DescriptorType::Date;
}

// Bounds the finished tree. A long "1 + 1 + 1 …" deepens the tree on its left in the loop of
// parseAbove, without deeper calls, so a limit on the parser's own nesting would not notice it.
constexpr int maximumHeight = 1000;

/// The height of a node's highest operand.
struct HighestOperand {
    // An optional operand that is absent counts as 0.
    int operator()(const ExpressionPointer& operand) const { return operand ? operand->height : 0; }
    int operator()(const std::pair<Name, ExpressionPointer>& field) const { return (*this)(field.second); }
    template <class T> int operator()(const std::vector<T>& operands) const
    {
        // The maximum of an empty range is undefined, so an empty list is answered first.
        return operands.empty() ? 0 : std::ranges::max(operands | std::views::transform(*this));
    }

    int operator()(const ListLiteral& list) const { return (*this)(list.items); }
    int operator()(const RecordLiteral& record) const { return (*this)(record.fields); }
    int operator()(const Call& call) const { return (*this)(call.arguments); }
    // This and the next two read their operands without a null test, so those must be set before
    // the node is finished.
    int operator()(const Unary& unary) const { return unary.operand->height; }
    int operator()(const Coercion& coercion) const { return coercion.operand->height; }
    int operator()(const Binary& binary) const { return std::max(binary.left->height, binary.right->height); }
    int operator()(const Reference& reference) const
    {
        return std::max({ (*this)(reference.key), (*this)(reference.lastKey), (*this)(reference.container),
            (*this)(reference.filter) });
    }
    // Takes the nodes without operands, whose height then becomes 1. A new kind of node that has
    // operands needs an overload of its own, or it lands here unnoticed and escapes the height
    // limit.
    int operator()(const auto&) const { return 0; }
};

} // namespace

// An operator that has been recognised but not taken. The length counts its tokens, including an
// auxiliary such as "is not", and isNegated asks parseAbove to wrap the result in a Not.
struct ExpressionParser::Infix {
    Operator operation;
    int precedence;
    qsizetype length;
    bool isNegated = false;
};

// The length of 0 is only a placeholder, since finish asks the token stream for the range. Call
// this once the node's own tokens have been taken.
template <class Node> ExpressionPointer ExpressionParser::make(qsizetype start, Node node) const
{
    auto expression = std::make_unique<Expression>(Expression { std::move(node), { start, 0 } });
    finish(*expression);
    return expression;
}

/// Called again whenever an expression gets another operand.
void ExpressionParser::finish(Expression& expression) const
{
    expression.range = m_tokens.rangeFrom(expression.range.location);
    // Reads the heights stored in the operands and goes no deeper, so operands have to be finished
    // before the node that holds them.
    expression.height = std::visit(HighestOperand(), expression.node) + 1;
    if (expression.height > maximumHeight)
        m_tokens.failTooDeep();
}

// Operators.

ExpressionPointer ExpressionParser::parse()
{
    return parseAbove(Precedence::Lowest);
}

// Takes operators that bind more tightly than the given precedence and leaves the rest to the
// caller. In "1 + 2 * 3" the right side of "+" is parsed above Sum, so it takes "*" and returns 2
// * 3. In "1 - 2 - 3" the right side stops at the second "-", which gives (1 - 2) - 3.
ExpressionPointer ExpressionParser::parseAbove(int precedence)
{
    const TokenStream::Nesting nesting(m_tokens);
    const qsizetype start = m_tokens.location();
    ExpressionPointer left = parsePrefixed();
    while (true) {
        // What follows "as" is a class name and no expression, so it can't go through peekInfix.
        // In "a & b as text" the right side of "&" is parsed above Concatenation and leaves "as"
        // alone, so the joined text is coerced.
        if (precedence < Precedence::Coercion && m_tokens.take("as")) {
            left = make(start, Coercion { std::move(left), parseClassName() });
            continue;
        }
        const auto infix = peekInfix();
        if (!infix || infix->precedence <= precedence)
            return left;

        m_tokens.skip(infix->length);
        const bool groupsToTheRight = infix->operation == Operator::Power;
        // One less lets the right side take another "^", so 2 ^ 3 ^ 2 is 2 ^ (3 ^ 2). The level
        // just below Power is Sign, which no infix operator has, so nothing else gets in.
        ExpressionPointer right = parseAbove(infix->precedence - groupsToTheRight);
        left = make(start, Binary { infix->operation, std::move(left), std::move(right) });
        // "a is not in b" becomes the negation of "a is in b".
        if (infix->isNegated)
            left = make(start, Unary { Unary::Kind::Not, std::move(left) });
    }
}

std::optional<ExpressionParser::Infix> ExpressionParser::peekInfix() const
{
    if (m_tokens.peek().key.isEmpty())
        return std::nullopt;
    for (const Spelling& spelling : operators) {
        if (m_tokens.at(spelling.phrase))
            return Infix { spelling.operation, spelling.precedence, 1 };
    }
    return peekComparison();
}

// Looks for an optional auxiliary and then a relation. "is not less than" is 2 tokens and 2 more,
// so a negated Less of length 4. In "is not 5" no relation follows, and "is not" alone gives a
// negated Equal of length 2. "does not" without a relation gives nothing.
std::optional<ExpressionParser::Infix> ExpressionParser::peekComparison() const
{
    const auto* auxiliary = std::ranges::find_if(auxiliaries, [&](const auto& one) { return m_tokens.at(one.phrase); });
    const bool hasAuxiliary = auxiliary != std::end(auxiliaries);
    const qsizetype ahead = hasAuxiliary ? m_tokens.match(auxiliary->phrase) : 0;
    const bool isNegated = hasAuxiliary && auxiliary->negates;

    for (const Spelling& relation : relations) {
        if (const qsizetype length = m_tokens.match(relation.phrase, ahead))
            return Infix { relation.operation, Precedence::Comparison, ahead + length, isNegated };
    }
    if (hasAuxiliary && auxiliary->standsAlone)
        return Infix { Operator::Equal, Precedence::Comparison, ahead, isNegated };
    return std::nullopt;
}

ExpressionPointer ExpressionParser::parsePrefixed()
{
    const qsizetype start = m_tokens.location();
    const auto unary = [&](Unary::Kind kind, int precedence) {
        return make(start, Unary { kind, parseAbove(precedence) });
    };

    // Comes first because a term of several words may begin with a word that is an operator below.
    if (longTermLength() > 0)
        return parseChain();
    // Comparisons bind more tightly, so "not a = b" negates the whole comparison, while "not a and
    // b" negates only a.
    if (m_tokens.take("not"))
        return unary(Unary::Kind::Not, Precedence::Not);
    // Only "^" binds more tightly, so -2 ^ 2 is -(2 ^ 2).
    if (m_tokens.take("-"))
        return unary(Unary::Kind::Negate, Precedence::Sign);
    if (m_tokens.take("get"))
        return unary(Unary::Kind::Get, Precedence::Lowest);
    // Where no operand follows, "count" is a name like any other.
    const bool isCounting
        = m_tokens.at("count") && (m_tokens.atName(1) || m_tokens.at("(", 1) || m_tokens.at("every", 1));
    // No operator binds more tightly than Power, so the operand is a prefixed expression or chain
    // and nothing more: "count of x + 1" adds 1 to the count.
    if (m_tokens.take("count of") || (isCounting && m_tokens.take("count")))
        return unary(Unary::Kind::Count, Precedence::Power);
    return parseChain();
}

// Two words are tried before one, so that "unicode text" is found as a whole. Only built-in
// classes are accepted, whatever the dictionary holds.
FourCharCode ExpressionParser::parseClassName()
{
    QString words = m_tokens.peek().key + u' ' + m_tokens.peek(1).key;
    if (!builtInClassCode(words))
        words = m_tokens.peek().key;
    if (!builtInClassCode(words))
        m_tokens.failExpecting("the name of a class");
    m_tokens.skip(words.count(u' ') + 1);
    return builtInClassCode(words);
}

// References.

/// "a of b of c whose test".
ExpressionPointer ExpressionParser::parseChain()
{
    // Decides whether "of" or "in" continues the chain. After a bracketed link, a literal, a "my"
    // variable or a link that already has its container, an "in" is left for parseAbove, where it
    // tests membership: "name in x" is a reference, "3 in x" a comparison.
    const auto takesContainer = [](const Expression& link, bool isBracketed) {
        const auto* reference = std::get_if<Reference>(&link.node);
        return !isBracketed && reference && !reference->container && reference->form != Form::Variable;
    };

    Expressions links;
    bool isBracketed = false;
    do {
        // Noted before the link is parsed, because parseSimple returns the inner expression with
        // no trace of its brackets.
        isBracketed = m_tokens.at("(");
        links.push_back(parseLink());
    } while (takesContainer(*links.back(), isBracketed) && (m_tokens.take("of") || m_tokens.take("in")));

    if (m_tokens.at("whose") || m_tokens.at("where")) {
        if (!std::holds_alternative<Reference>(links.front()->node) || (isBracketed && links.size() == 1)) {
            // What is no reference itself is filtered as a list.
            const Range range = links.front()->range;
            // "{1, 2, 3} whose it > 1" turns into "every item of {1, 2, 3}" with the test on the
            // new link. Placed in front, that link receives the list as its container in the loop
            // below.
            links.insert(links.begin(), make(range.location, Reference { Form::Every, Name::of("item") }));
        }
        // The test is a full expression, so in "tracks whose a = 1 and b = 2" both comparisons
        // belong to it. It is attached while the links are still separate, since joining them
        // moves them into each other.
        m_tokens.skip(1);
        attachFilter(links, parse());
    }

    // Joins from the back: in "a of b of c", c goes into b and then b into a, so each container is
    // finished before its holder is measured. The links that receive one are known to be
    // references, either through takesContainer or as the "every item" inserted above.
    for (; links.size() > 1; links.pop_back()) {
        Expression& inner = *links[links.size() - 2];
        std::get<Reference>(inner.node).container = std::move(links.back());
        finish(inner);
    }
    return std::move(links.front());
}

/// The test belongs to the first link that speaks of elements: to the tracks in "name of tracks of playlist 1".
void ExpressionParser::attachFilter(Expressions& links, ExpressionPointer filter) const
{
    const auto elements = std::ranges::find_if(links, [&](const ExpressionPointer& link) {
        const auto* reference = std::get_if<Reference>(&link->node);
        return reference && !reference->filter && (reference->form != Form::Named || isPlural(reference->name));
    });
    // When no link speaks of elements, the test goes to the first one, which parseChain has made
    // sure is a reference.
    Expression& filtered = elements == links.end() ? *links.front() : **elements;
    std::get<Reference>(filtered.node).filter = std::move(filter);
    finish(filtered);
}

ExpressionPointer ExpressionParser::parseLink()
{
    const qsizetype start = m_tokens.location();
    if (longTermLength() > 0)
        return parseNamed();
    if (ExpressionPointer simple = parseSimple())
        return simple;
    if (ExpressionPointer elements = parseElementsByWord())
        return elements;
    if (m_tokens.take("its")) {
        // A repeated "its" recurses without passing through parseAbove, so it has to count as
        // nesting here too.
        const TokenStream::Nesting nesting(m_tokens);
        ExpressionPointer link = parseLink();
        auto* reference = std::get_if<Reference>(&link->node);
        // After "its its name" the inner link already has a container and is refused.
        if (!reference || reference->container)
            TokenStream::fail("Expected a property or an element after “its”.", link->range);
        reference->container = make(start, It {});
        return link;
    }
    if (!m_tokens.atName())
        m_tokens.failExpecting("a value");
    return parseNamed();
}

/// "every track", "first track" and "last track"; null for anything else.
ExpressionPointer ExpressionParser::parseElementsByWord()
{
    const qsizetype start = m_tokens.location();
    if (m_tokens.take("every"))
        return make(start, Reference { Form::Every, parseTerm() });

    // The last element is the one with index -1.
    const int index = m_tokens.take("first") ? 1 : m_tokens.take("last") ? -1 : 0;
    if (index == 0)
        return nullptr;
    // Braces evaluate their parts from left to right, so the class name is taken before the node
    // for the index is made.
    return make(start, Reference { Form::Key, parseTerm(), make(start, Literal { Descriptor::integer(index) }) });
}

ExpressionPointer ExpressionParser::parseNamed()
{
    const qsizetype start = m_tokens.location();
    // Has to be read before parseTerm takes the token. A name in bars never becomes a class with a
    // key.
    const bool isBarred = m_tokens.peek().kind == Token::Kind::BarredName;
    Name name = parseTerm();

    if (!isBarred && atKey()) {
        const FourCharCode builtIn = builtInClassCode(name.key);
        if (builtIn == ClassCode::Application)
            return make(start, Unary { Unary::Kind::Application, parseKey() });
        // These classes need text after them, so a minus sign here starts a subtraction, as in
        // "date - 1".
        if (makesValueOfText(builtIn) && !m_tokens.at("-"))
            return make(start, Coercion { parseKey(), builtIn });
        // Without a dictionary, only the shape "name 1 of" shows that a name is a class.
        const bool looksLikeElement = !m_tokens.peek().value.isNull() && m_tokens.at("of", 1);
        // "items -2 thru -1" is a range, but "words - 1" a difference.
        const bool isDifference = m_tokens.at("-") && !m_tokens.at("thru", 2) && !m_tokens.at("through", 2);
        if (isClass(name) || looksLikeElement || (isPlural(name) && !isDifference))
            return make(start, parseElementKeys(std::move(name)));
    }
    // Reached only when the name was not read as an element: "item (1 + 1)" is an element, because
    // "item" is a class, while "f(1)" is a call.
    if (m_tokens.at("("))
        return make(start, parseCall(std::move(name)));
    return make(start, Reference { Form::Named, std::move(name) });
}

// "id", "named" and "thru" select the form. Both ends of a range are keys and not full
// expressions, so in "items 1 thru n - 1" the range ends at n and the 1 is subtracted afterwards;
// a computed end needs brackets.
Reference ExpressionParser::parseElementKeys(Name className)
{
    if (m_tokens.take("id"))
        return { Form::ID, std::move(className), parseKey() };
    m_tokens.take("named");
    ExpressionPointer key = parseKey();
    if (m_tokens.take("thru") || m_tokens.take("through"))
        return { Form::Range, std::move(className), std::move(key), parseKey() };
    return { Form::Key, std::move(className), std::move(key) };
}

qsizetype ExpressionParser::longTermLength() const
{
    qsizetype longest
        = std::ranges::any_of(builtInLongTerms, [&](const char* term) { return m_tokens.at(term); }) ? 2 : 0;
    if (!m_dictionary)
        return longest;

    // Adds one word at a time and remembers the last length that made a term, so the longest term
    // wins even when the shorter beginnings are no terms. Single words are left to parseTerm.
    QStringList words;
    while (words.size() < m_dictionary->longestTerm() && m_tokens.peek(words.size()).kind == Token::Kind::Word) {
        words.append(m_tokens.peek(words.size()).key);
        if (words.size() > 1 && m_dictionary->isTerm(words.join(u' ')))
            longest = words.size();
    }
    return longest;
}

Name ExpressionParser::parseTerm()
{
    QStringList words;
    for (qsizetype left = longTermLength(); left > 0; --left)
        words.append(m_tokens.next().text);
    return words.isEmpty() ? m_tokens.expectName() : Name::of(words.join(u' '));
}

bool ExpressionParser::isClass(const Name& name) const
{
    return partNamed(name.key) || (m_dictionary && m_dictionary->classNamed(name.key));
}

bool ExpressionParser::isPlural(const Name& name) const
{
    return partWithPlural(name.key) || (m_dictionary && m_dictionary->classWithPlural(name.key));
}

// Whether a key can start here. A minus sign counts only before a number, and a name only if it
// doesn't begin a comparison: in "track contains x" the word "contains" is no key.
bool ExpressionParser::atKey() const
{
    if (m_tokens.at("-"))
        return m_tokens.peek(1).kind == Token::Kind::Number;
    const bool isLiteral = !m_tokens.peek().value.isNull();
    return isLiteral || m_tokens.at("(") || m_tokens.at("my") || (m_tokens.atName() && !peekComparison());
}

/// A key takes no container, for the "of" that follows it is that of the element.
ExpressionPointer ExpressionParser::parseKey()
{
    const qsizetype start = m_tokens.location();
    const bool isNegative = m_tokens.take("-");
    ExpressionPointer key = parseSimple();
    if (!key)
        key = make(start, Reference { Form::Named, m_tokens.expectName() });
    return isNegative ? make(start, Unary { Unary::Kind::Negate, std::move(key) }) : std::move(key);
}

// Values.

/// What needs no container and no key; null when something else comes next.
ExpressionPointer ExpressionParser::parseSimple()
{
    const qsizetype start = m_tokens.location();
    const auto literal = [&](Descriptor value) { return make(start, Literal { std::move(value) }); };

    if (!m_tokens.peek().value.isNull())
        return literal(m_tokens.next().value);
    if (m_tokens.at("true") || m_tokens.at("false"))
        return literal(Descriptor::boolean(m_tokens.next().key == u"true"));
    if (m_tokens.take("missing value"))
        return literal(Descriptor::missingValue());
    // As a value, "return" is the carriage return character.
    if (m_tokens.take("return"))
        return literal(Descriptor::text("\r"));
    if (m_tokens.take("current date"))
        return make(start, CurrentDate {});
    if (m_tokens.take("it"))
        return make(start, It {});
    if (m_tokens.at("{"))
        return parseBraces();
    // "my f(1)" calls a handler, and "my x" names a variable.
    if (m_tokens.take("my")) {
        Name name = m_tokens.expectName();
        return m_tokens.at("(") ? make(start, parseCall(name)) : make(start, Reference { Form::Variable, name });
    }
    if (!m_tokens.take("("))
        return nullptr;
    ExpressionPointer inner = parse();
    m_tokens.expect(")");
    return inner;
}

ExpressionPointer ExpressionParser::parseBraces()
{
    const qsizetype start = m_tokens.location();
    m_tokens.expect("{");
    // The first entry decides for all. Its colon stands after the whole label: at 1 in "{a: 1}",
    // where longTermLength is 0, and at 2 in "{unicode text: 1}".
    const bool isRecord = m_tokens.at(":", std::max(longTermLength(), qsizetype(1)));

    ListLiteral list;
    RecordLiteral record;
    if (!m_tokens.at("}")) {
        do {
            if (isRecord) {
                Name label = parseTerm();
                m_tokens.expect(":");
                record.fields.emplace_back(std::move(label), parse());
            } else {
                list.items.push_back(parse());
            }
        } while (m_tokens.take(","));
    }
    m_tokens.expect("}");
    return isRecord ? make(start, std::move(record)) : make(start, std::move(list));
}

// Every comma must be followed by an argument: in "f(1,)" parse meets the closing bracket and
// fails.
Call ExpressionParser::parseCall(Name handler)
{
    Call call { std::move(handler) };
    m_tokens.expect("(");
    if (!m_tokens.at(")")) {
        do
            call.arguments.push_back(parse());
        while (m_tokens.take(","));
    }
    m_tokens.expect(")");
    return call;
}

} // namespace kestrune::script
