/*
 * Decides whether a predicate holds for an object. `Predicate::evaluate` descends through
 * compounds to the comparisons, and `Comparison::evaluate` works out both sides once, then passes
 * each left value to `satisfies`, which picks the test for the operator. Texts are folded by the
 * comparison's options before they are compared, while other values go to `compareValues`. Values
 * that have no order come out as unordered, which makes the ordering operators and `Equal` fail
 * and `NotEqual` hold.
 */
#include "Platform/Predicates/DateComparisons.h"
#include "Platform/Predicates/Predicate.h"
#include "Platform/Predicates/SortDescriptor.h"

#include <QRegularExpression>

#include <algorithm>

namespace kestrune {
namespace {

using enum PredicateOperator;

std::partial_ordering order(const Value& left, const Value& right, TextOptions options)
{
    if (left.isString() && right.isString())
        return foldText(left.toString(), options).compare(foldText(right.toString(), options)) <=> 0;
    return compareValues(left, right);
}

bool isMissing(const Value& value)
{
    return value.isNil() || value.isNull();
}

// Nil and null count as equal to each other here, which an ordering alone need not give.
bool areEqual(const Value& left, const Value& right, TextOptions options)
{
    return (isMissing(left) && isMissing(right)) || std::is_eq(order(left, right, options));
}

/// Goes back only to the last star, so no pattern takes longer than its length times the text's.
bool isLike(const QList<uint>& text, const QList<uint>& pattern)
{
    qsizetype place = 0;
    qsizetype afterStar = -1;
    qsizetype endOfStar = 0;
    // When a character fails, the last star takes one more and the match resumes after it. For
    // "aab" and "*ab", the star first takes nothing, "a" fits and the second "a" fails against
    // "b"; the star then takes the first "a" and "ab" fits.
    for (qsizetype i = 0; i < text.size();) {
        const bool hasMore = place < pattern.size();
        // A backslash at the very end has nothing to escape and is compared as an ordinary
        // character.
        const bool isEscape = place + 1 < pattern.size() && pattern[place] == '\\';
        // Has to come before the comparison of characters, or a star in the text would use up the
        // pattern's star as a plain character. An escaped star does not get here, as `place` is
        // then at its backslash.
        if (hasMore && pattern[place] == '*') {
            afterStar = ++place;
            endOfStar = i;
        } else if (hasMore && (pattern[place] == '?' || pattern[place + isEscape] == text[i])) {
            place += 1 + isEscape;
            ++i;
        } else if (afterStar >= 0) {
            place = afterStar;
            i = ++endOfStar;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern must be able to match nothing: "ab**"
    // matches "ab", but "ab?" does not.
    return std::all_of(pattern.begin() + place, pattern.end(), [](uint character) { return character == '*'; });
}

bool matches(const QString& text, const QString& pattern, TextOptions options)
{
    // Folding the case of a pattern would turn "\D" into "\d".
    const TextOptions folding { .ignoresDiacritics = options.ignoresDiacritics };
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    flags.setFlag(QRegularExpression::CaseInsensitiveOption, options.ignoresCase);
    // Anchored because the whole text has to match, not a part of it. A pattern that is no valid
    // expression matches nothing.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(foldText(pattern, folding)), flags);
    return expression.isValid() && expression.match(foldText(text, folding)).hasMatch();
}

bool textSatisfies(const Value& left, PredicateOperator type, const Value& right, TextOptions options)
{
    if (!left.isString() || !right.isString())
        return false;
    if (type == Matches)
        return matches(left.toString(), right.toString(), options);

    const QString text = foldText(left.toString(), options);
    const QString part = foldText(right.toString(), options);
    // Code points instead of UTF-16 units, so that "?" takes a whole character outside the basic
    // plane and not half of a surrogate pair.
    if (type == Like)
        return isLike(text.toUcs4(), part.toUcs4());
    return type == BeginsWith ? text.startsWith(part) : type == EndsWith ? text.endsWith(part) : text.contains(part);
}

bool contains(const Value& whole, const Value& part, TextOptions options)
{
    if (!whole.isArray())
        return textSatisfies(whole, Contains, part, options);
    // Elements are compared for equality, not searched: an array holding "report" does not contain
    // "rep", though the text "report" does.
    return std::ranges::any_of(whole.toList(), [&](const Value& element) { return areEqual(element, part, options); });
}

bool satisfies(const Value& left, const Comparison& comparison, const Value& right)
{
    const TextOptions options = comparison.options;
    // A missing left value is unordered against everything, so `Less` to `GreaterOrEqual` and
    // `Between` fail for it whatever the right side is.
    const auto against = [&](const Value& bound) {
        return isMissing(left) ? std::partial_ordering::unordered : order(left, bound, options);
    };
    switch (comparison.type) {
    case Less:
        return std::is_lt(against(right));
    case LessOrEqual:
        return std::is_lteq(against(right));
    case Greater:
        return std::is_gt(against(right));
    case GreaterOrEqual:
        return std::is_gteq(against(right));
    case Between:
        return std::is_gteq(against(right.toArray()[0])) && std::is_lteq(against(right.toArray()[1]));
    case Equal:
        return areEqual(left, right, options);
    case NotEqual:
        // The plain contrary of `Equal`, so it also holds for values of kinds that cannot be
        // compared.
        return !areEqual(left, right, options);
    case Matches:
    case Like:
    case BeginsWith:
    case EndsWith:
        return textSatisfies(left, comparison.type, right, options);
    case In:
        return contains(right, left, options);
    case Contains:
        return contains(left, right, options);
    case CustomSelector:
        return DateComparisons::evaluate(comparison.customSelector, left, right);
    }
    return false;
}

} // namespace

bool Comparison::evaluate(const Value& object) const
{
    const Value leftValue = left.evaluate(object);
    const Value rightValue = right.evaluate(object);
    const auto holds = [&](const Value& value) { return satisfies(value, *this, rightValue); };
    if (modifier == PredicateModifier::Direct)
        return holds(leftValue);
    // For an empty list `All` holds and `Any` does not, as there is no element to fail or to
    // satisfy the test.
    const QList<Value> elements = leftValue.toList();
    return modifier == PredicateModifier::All ? std::ranges::all_of(elements, holds)
                                              : std::ranges::any_of(elements, holds);
}

bool Predicate::evaluate(const Value& object) const
{
    if (const Comparison* comparison = asComparison())
        return comparison->evaluate(object);
    const Compound* compound = asCompound();
    if (!compound)
        return asConstant().value_or(false);

    const auto holds = [&](const Predicate& subpredicate) { return subpredicate.evaluate(object); };
    if (compound->type == CompoundType::And)
        return std::ranges::all_of(compound->subpredicates, holds);
    // Serves both `Or` and `Not`: whether any subpredicate holds must equal true for `Or` and
    // false for `Not`. With no subpredicates nothing holds, so `Or` gives false and `Not` gives
    // true.
    return std::ranges::any_of(compound->subpredicates, holds) == (compound->type == CompoundType::Or);
}

} // namespace kestrune
