/*
 * Builds predicates, compares them, writes them as readable text, and turns them into archivable
 * state and back. The content is a const variant behind a shared pointer, so copies share it, and
 * the `as` methods tell which of its three kinds is held. `archivedState` writes dictionaries
 * whose keys `fromArchivedState` reads back through `comparisonFrom` and `compoundFrom`, so both
 * directions must change together. Numbers that come from stored state are checked before they are
 * cast to an enumeration.
 */
#include "Platform/Predicates/Predicate.h"

#include "Platform/Objects/Archive.h"

#include <algorithm>
#include <ostream>

namespace kestrune {
namespace {

using enum PredicateOperator;

// Doubles as the list of operator numbers accepted from stored state: an operator without an entry
// here could be stored but not read back. The empty symbol of `CustomSelector` is not null, so it
// counts as known.
constexpr std::pair<PredicateOperator, const char*> operatorSymbols[] = { { Less, "<" }, { LessOrEqual, "<=" },
    { Greater, ">" }, { GreaterOrEqual, ">=" }, { Equal, "==" }, { NotEqual, "!=" }, { Matches, "MATCHES" },
    { Like, "LIKE" }, { BeginsWith, "BEGINSWITH" }, { EndsWith, "ENDSWITH" }, { In, "IN" }, { CustomSelector, "" },
    { Contains, "CONTAINS" }, { Between, "BETWEEN" } };

/// Null for a number that is no operator's.
const char* symbolOf(qint64 number)
{
    for (const auto& [type, symbol] : operatorSymbols) {
        if (static_cast<qint64>(type) == number)
            return symbol;
    }
    return nullptr;
}

// A custom selector has an empty symbol, so its name stands in the operator's place. `Equal` with
// the modifier `Any` and case ignored gives `ANY`, the left side, `==[c]` and the right side.
QString formatComparison(const Comparison& comparison)
{
    // Indexed by the modifier's number, so the order must follow `PredicateModifier`.
    constexpr const char* prefixes[] = { "", "ALL ", "ANY " };
    QString symbol = symbolOf(static_cast<int>(comparison.type)) + comparison.customSelector;
    if (const auto [ignoresCase, ignoresDiacritics] = comparison.options; ignoresCase || ignoresDiacritics)
        symbol += QString("[") + (ignoresCase ? "c" : "") + (ignoresDiacritics ? "d" : "") + u']';
    return prefixes[static_cast<int>(comparison.modifier)] + comparison.left.format() + u' ' + symbol + u' '
        + comparison.right.format();
}

QString formatCompound(const Compound& compound)
{
    QStringList parts;
    // A compound within a compound gets parentheses, so that `a AND (b OR c)` keeps its grouping.
    for (const Predicate& subpredicate : compound.subpredicates)
        parts.append(subpredicate.asCompound() ? u'(' + subpredicate.format() + u')' : subpredicate.format());
    // With nothing to join, the text is that of the constant the compound amounts to: true for an
    // empty `And` or `Not`, false for an empty `Or`.
    if (parts.isEmpty())
        return Predicate::constant(compound.type != CompoundType::Or).format();
    // The parts of a `Not` are joined by OR, because it holds when none of them does: a and b give
    // `NOT (a OR b)`. A single part needs no more parentheses here, since a compound already has
    // its own.
    QString text = parts.join(compound.type == CompoundType::And ? " AND " : " OR ");
    if (compound.type != CompoundType::Not)
        return text;
    return "NOT " + (parts.size() > 1 ? u'(' + text + u')' : text);
}

Value stateOf(const Expression& expression)
{
    if (expression.isKeyPath())
        return Dictionary { { "keyPath", expression.keyPath() } };
    if (expression.isConstant())
        return Dictionary { { "constant", expression.constantValue() } };
    return Dictionary { { "anyKey", true } };
}

// The inverse of `stateOf`. What is marked neither as a key path nor as any key is taken for a
// constant.
Expression expressionFrom(const Value& state)
{
    if (state["keyPath"].isString())
        return Expression::forKeyPath(state["keyPath"].toString());
    return state["anyKey"].toBool() ? Expression::forAnyKey() : Expression::forConstant(state["constant"]);
}

bool isIntegerUpTo(const Value& value, qint64 maximum)
{
    return value.isInteger() && value.toInteger() >= 0 && value.toInteger() <= maximum;
}

// Gives an empty Value for a state that cannot be a comparison. The range checks must precede the
// casts: a modifier of 3, for instance, would index past the three prefixes in `formatComparison`.
Value comparisonFrom(const Value& state)
{
    if (!state["operator"].isInteger() || !symbolOf(state["operator"].toInteger())
        || !isIntegerUpTo(state["modifier"], 2) || !state["left"].isDictionary() || !state["right"].isDictionary())
        return {};
    return Predicate(Comparison { expressionFrom(state["left"]), PredicateOperator(state["operator"].toInteger()),
        expressionFrom(state["right"]), { state["ignoresCase"].toBool(), state["ignoresDiacritics"].toBool() },
        PredicateModifier(state["modifier"].toInteger()), state["selector"].toString(), state["mark"].toString() });
}

Value compoundFrom(const Value& state)
{
    if (!isIntegerUpTo(state["compound"], 2))
        return {};
    Compound compound { CompoundType(state["compound"].toInteger()), {} };
    // One entry that is no predicate rejects the whole compound, since dropping it would change
    // the meaning: `a AND b` without b holds for more objects.
    for (const Value& entry : state["subpredicates"].toArray()) {
        const auto subpredicate = entry.as<Predicate>();
        if (!subpredicate)
            return {};
        compound.subpredicates.append(*subpredicate);
    }
    return Predicate(compound);
}

} // namespace

// Defined out of the header because `Predicate` is still incomplete where `Compound` is declared.
// The order of the subpredicates counts, so `a AND b` differs from `b AND a`.
bool Compound::operator==(const Compound& other) const
{
    return type == other.type && subpredicates == other.subpredicates;
}

Predicate::Predicate(Comparison comparison) : m_content(std::make_shared<Content>(std::move(comparison))) { }

Predicate::Predicate(Compound compound) : m_content(std::make_shared<Content>(std::move(compound))) { }

Predicate Predicate::constant(bool value)
{
    return Predicate(std::make_shared<const Content>(value));
}

Predicate Predicate::compare(
    const QString& keyPath, PredicateOperator type, const Value& value, TextOptions options, PredicateModifier modifier)
{
    return Comparison { Expression::forKeyPath(keyPath), type, Expression::forConstant(value), options, modifier };
}

Predicate Predicate::custom(const QString& keyPath, const QString& selector, const Value& argument)
{
    return Comparison { .left = Expression::forKeyPath(keyPath),
        .type = CustomSelector,
        .right = Expression::forConstant(argument),
        .customSelector = selector };
}

Predicate Predicate::allOf(QList<Predicate> subpredicates)
{
    return Compound { CompoundType::And, std::move(subpredicates) };
}

Predicate Predicate::anyOf(QList<Predicate> subpredicates)
{
    return Compound { CompoundType::Or, std::move(subpredicates) };
}

Predicate Predicate::negation(Predicate predicate)
{
    return Compound { CompoundType::Not, { std::move(predicate) } };
}

std::optional<bool> Predicate::asConstant() const
{
    const bool* value = std::get_if<bool>(m_content.get());
    return value ? std::optional(*value) : std::nullopt;
}

const Comparison* Predicate::asComparison() const
{
    return std::get_if<Comparison>(m_content.get());
}

const Compound* Predicate::asCompound() const
{
    return std::get_if<Compound>(m_content.get());
}

bool Predicate::usesKeyPath(const QString& keyPath) const
{
    if (const Comparison* comparison = asComparison()) {
        // Whole key path expressions are compared, so asking for `a` does not find `a.b`.
        const Expression wanted = Expression::forKeyPath(keyPath);
        return comparison->left == wanted || comparison->right == wanted;
    }
    // Descends into compounds of any depth and stops at the first hit. A constant is neither kind
    // and gives false.
    return asCompound() && std::ranges::any_of(asCompound()->subpredicates, [&](const Predicate& subpredicate) {
        return subpredicate.usesKeyPath(keyPath);
    });
}

QString Predicate::format() const
{
    if (const auto value = asConstant())
        return *value ? "TRUEPREDICATE" : "FALSEPREDICATE";
    return asComparison() ? formatComparison(*asComparison()) : formatCompound(*asCompound());
}

// Compares the contents, not the pointers. The kinds must agree as well, so a true constant
// differs from an empty `And`, although both hold for every object.
bool Predicate::operator==(const Predicate& other) const
{
    return *m_content == *other.m_content;
}

std::optional<QByteArray> Predicate::archive(Error* error) const
{
    return Archive::encode(*this, error);
}

std::optional<Predicate> Predicate::unarchive(const QByteArray& data, Error* error)
{
    const auto root = Archive::decodeOnly({ boxedName }, data, error);
    // Only a root that was decoded but is of another kind is reported here. When there is no root,
    // the error is left as `decodeOnly` left it.
    if (root && !root->is<Predicate>())
        reportError(error, Error(PlatformErrorDomain, UnreadableData, "The data is not a predicate."));
    return root ? root->as<Predicate>() : std::nullopt;
}

Value Predicate::archivedState() const
{
    if (const auto value = asConstant())
        return Dictionary { { "constant", *value } };
    if (const Compound* compound = asCompound())
        return Dictionary { { "compound", int(compound->type) }, { "subpredicates", Array(compound->subpredicates) } };

    // Bound by position, so the names must follow the order of the members of `Comparison`. A new
    // member has to be added here, and to be kept it needs a key below and a reader in
    // `comparisonFrom`.
    const auto& [left, type, right, options, modifier, selector, mark] = *asComparison();
    return Dictionary { { "left", stateOf(left) }, { "operator", int(type) }, { "right", stateOf(right) },
        { "ignoresCase", options.ignoresCase }, { "ignoresDiacritics", options.ignoresDiacritics },
        { "modifier", int(modifier) }, { "selector", nilIfEmpty(selector) }, { "mark", nilIfEmpty(mark) } };
}

Value Predicate::fromArchivedState(const Value& state)
{
    // Only a constant predicate has a boolean under this key at the top level. The constant of a
    // comparison's side lies one dictionary deeper and is not mistaken for it.
    if (state["constant"].isBool())
        return constant(state["constant"].toBool());
    return state["subpredicates"].isArray() ? compoundFrom(state) : comparisonFrom(state);
}

std::ostream& operator<<(std::ostream& stream, const Predicate& predicate)
{
    return stream << predicate.format().toStdString();
}

KT_REGISTER_ARCHIVED_TYPE(Predicate)

} // namespace kestrune
