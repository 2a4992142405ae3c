/*
 * Turns a predicate tree into the text of a metadata query. The public method first simplifies the
 * tree, then writes a constant, a comparison or a compound; a compound calls the same method again
 * for its parts, so the text grows from the leaves up. Two constant tables decide which operators
 * exist, how they are written and what they refuse. What the query language does not take ends in
 * an `InvalidArgumentException`, while a comparison that is allowed but has no wording gives
 * nothing, and that nothing passes up through the compounds around it.
 */
#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

#include "Platform/Objects/Exception.h"
#include "Platform/Objects/Format.h"
#include "Platform/Predicates/MetadataQuery.h"

// The text of metadata queries.

namespace kestrune {
namespace {

using enum PredicateOperator;

/// Seconds between 1970 and 2001, the start of the dates of a query.
constexpr double referenceDate = 978'307'200;

constexpr char factoryName[] = "_KTRowTemplateFactory";

// Does not return, so the callers go on as if the refused case were gone. The format must hold one
// placeholder, for the predicate.
[[noreturn]] void refuse(const char* format, const Value& predicate)
{
    throw Exception(InvalidArgumentException, formatString(format, predicate));
}

// The first value fills the first placeholder and the predicate the second, so the order of the
// arguments must follow the text of the message.
[[noreturn]] void refuse(const char* format, const Value& first, const Value& predicate)
{
    throw Exception(InvalidArgumentException, formatString(format, first, predicate));
}

/// The order comparisons, which the any-key expression cannot take, and how each is written.
constexpr struct OrderOperator {
    PredicateOperator type;
    const char* symbol;
    // Null where the any-key expression can take the operator, as for `Equal`; `keyOf` tests for
    // this before it refuses.
    const char* anyKeyRefusal;
} orderOperators[] = {
    { Less, "<",
        "NSComparisonPredicate with NSLessThanPredicateOperatorType and left ANYKEY specifier expression given to "
        "_KTRowTemplateFactory (%@)" },
    { LessOrEqual, "<=",
        "NSComparisonPredicate with NSLessThanOrEqualToPredicateOperatorType and left ANYKEY specifier expression "
        "given to _KTRowTemplateFactory (%@)" },
    { Greater, ">",
        "NSComparisonPredicate with NSGreaterThanPredicateOperatorType and left ANYKEY specifier expression given to "
        "_KTRowTemplateFactory (%@)" },
    { GreaterOrEqual, ">=",
        "NSComparisonPredicate with NSGreaterThanOrEqualToPredicateOperatorType and left ANYKEY specifier expression "
        "given to _KTRowTemplateFactory (%@)" },
    { Equal, "==", nullptr },
    { NotEqual, "!=",
        "NSComparisonPredicate with NSNotEqualToPredicateOperatorType and left ANYKEY specifier expression given to "
        "_KTRowTemplateFactory (%@)" },
};

/// The operators that only texts can take: how each wraps the value, and what it refuses of numbers and of dates.
constexpr struct TextOperator {
    PredicateOperator type;
    // Prefix and suffix are put inside the quotes, so the stars act as wildcards: `BeginsWith`
    // with "rep" becomes 'rep*', and `EndsWith` becomes '*rep'.
    const char* prefix;
    const char* suffix;
    // This and the refusal of dates are either both set or both null, which lets
    // `refuseTextOperator` test one of them for both. They are null for `Contains`, which then
    // ends as a comparison without wording instead of an exception.
    const char* numberRefusal;
    const char* dateRefusal;
} textOperators[] = {
    { Like, "", "",
        "NSComparisonPredicate with NSLikePredicateOperatorType and right expression which is a number given to "
        "_KTRowTemplateFactory (%@)",
        "NSComparisonPredicate with NSLikePredicateOperatorType and right expression which is a date given to "
        "_KTRowTemplateFactory (%@)" },
    { BeginsWith, "", "*",
        "NSComparisonPredicate with NSBeginsWithPredicateOperatorType and right expression which is a number given "
        "to _KTRowTemplateFactory (%@)",
        "NSComparisonPredicate with NSBeginsWithPredicateOperatorType and right expression which is a date given to "
        "_KTRowTemplateFactory (%@)" },
    { EndsWith, "*", "",
        "NSComparisonPredicate with NSEndsWithPredicateOperatorType and right expression which is a number given to "
        "_KTRowTemplateFactory (%@)",
        "NSComparisonPredicate with NSEndsWithPredicateOperatorType and right expression which is a date given to "
        "_KTRowTemplateFactory (%@)" },
    { In, "*", "*",
        "NSComparisonPredicate with NSInPredicateOperatorType and right expression which is a number given to "
        "_KTRowTemplateFactory (%@)",
        "NSComparisonPredicate with NSInPredicateOperatorType and right expression which is a date given to "
        "_KTRowTemplateFactory (%@)" },
    { Contains, "*", "*", nullptr, nullptr },
};

// Serves both tables, as the rows of each have a `type`. The result points into a constant table
// and stays valid; null means that the operator is not of that table, which callers use as a test
// of membership.
template <class Table> auto* entryFor(const Table& table, PredicateOperator type)
{
    const auto* found = std::ranges::find(table, type, &std::ranges::range_value_t<Table>::type);
    return found == std::end(table) ? nullptr : found;
}

// The left side of the written comparison: the key path itself, or a star for any key. Any other
// kind of expression is refused.
QString keyOf(const Comparison& comparison, const Predicate& predicate)
{
    if (comparison.left.isKeyPath())
        return comparison.keyPath();
    if (comparison.left.kind() != Expression::Kind::AnyKey)
        refuse("NSComparisonPredicate with left expression which is not NSKeyPathExpressionType given to "
               "_KTRowTemplateFactory (%@)",
            predicate);
    // The text operators have no row in this table and so pass, as does `Equal`, whose refusal is
    // null.
    if (const auto* order = entryFor(orderOperators, comparison.type); order && order->anyKeyRefusal)
        refuse(order->anyKeyRefusal, predicate);
    return "*";
}

// Needs a constant that is a string, which `describeComparison` makes sure of. `BeginsWith` with
// "rep", both ignoring options and the `Any` modifier gives 'rep*'cdw.
QString textValue(const Comparison& comparison)
{
    const QString text = comparison.constantValue().toString();
    // Null for an order comparison, which is then quoted without wildcards: `Equal` with "rep"
    // gives 'rep'.
    const TextOperator* wrapping = entryFor(textOperators, comparison.type);
    // A pattern keeps its wildcards, and still cannot end the quotes early.
    const QString value
        = comparison.type == Like ? MetadataQuery::escapedPattern(text) : MetadataQuery::escapedText(text);
    // The flags must follow the closing quote. Inside it they would be part of the text that is
    // searched for.
    return formatString("'%s%@%s'%s%s%s", wrapping ? wrapping->prefix : "", value, wrapping ? wrapping->suffix : "",
        comparison.options.ignoresCase ? "c" : "", comparison.options.ignoresDiacritics ? "d" : "",
        comparison.modifier == PredicateModifier::Any ? "w" : "");
}

/// Numbers and dates cannot be taken as texts.
void refuseTextOperator(const Comparison& comparison, const Predicate& predicate, bool isDate)
{
    // The modifier is written as the flag "w" behind a quoted text, and a number or a date has no
    // quotes to carry it. As this comes first, `Contains` with `Any` on a number throws, while
    // `Contains` without it passes.
    if (comparison.modifier == PredicateModifier::Any)
        refuse(isDate ? "NSComparisonPredicate with NSAnyPredicateModifier and right expression which is a date given "
                        "to _KTRowTemplateFactory (%@)"
                      : "NSComparisonPredicate with NSAnyPredicateModifier and right expression which is a number "
                        "given to _KTRowTemplateFactory (%@)",
            predicate);
    if (const auto* text = entryFor(textOperators, comparison.type); text && text->numberRefusal)
        refuse(isDate ? text->dateRefusal : text->numberRefusal, predicate);
}

// Writes key, operator and value with spaces between. The checks run from the comparison as a
// whole to its left and then its right side, so a predicate with several faults is refused for the
// first of them.
std::optional<QString> describeComparison(const Comparison& comparison, const Predicate& predicate)
{
    // `Any` is let through here, because a text can express it; `refuseTextOperator` turns it down
    // for numbers and dates.
    if (comparison.modifier == PredicateModifier::All)
        refuse("NSComparisonPredicate with modifier not allowed to _KTRowTemplateFactory (%@)", predicate);
    if (comparison.type == Matches)
        refuse("NSMatchesPredicateOperatorType NSComparisonPredicate not allowed to _KTRowTemplateFactory (%@)",
            predicate);
    if (comparison.type == CustomSelector)
        refuse("NSCustomSelectorPredicateOperatorType NSComparisonPredicate not allowed to _KTRowTemplateFactory (%@)",
            predicate);
    // From here on the operator has a row in one of the two tables, on which the lookup of the
    // written symbol below relies.
    if (!entryFor(orderOperators, comparison.type) && !entryFor(textOperators, comparison.type))
        refuse("Unknown type of NSComparisonPredicate given to _KTRowTemplateFactory (%@)", predicate);

    const QString key = keyOf(comparison, predicate);
    if (!comparison.right.isConstant())
        refuse("NSComparisonPredicate with right expression which is not NSConstantValueExpressionType given to "
               "_KTRowTemplateFactory (%@)",
            predicate);

    // Read after the check that the right side is a constant, since `constantValue` is used here
    // and in `textValue` without another test.
    const Value& constant = comparison.constantValue();
    QString value;
    if (constant.isString()) {
        value = textValue(comparison);
    } else if (constant.isNumber() || constant.isDate()) {
        refuseTextOperator(comparison, predicate, constant.isDate());
        // Milliseconds since 1970 become seconds since 2001: one minute into 2001 in UTC is
        // 978307260000 ms, so 978307260 - 978307200 gives "60.000000". The 'f' format keeps large
        // values from being written with an exponent.
        value = constant.isDate()
            ? QString::number(constant.toDate().toMSecsSinceEpoch() / 1000.0 - referenceDate, 'f', 6)
            : constant.description();
    } else {
        refuse("NSComparisonPredicate with a right expression which is not a string, number, or date given to "
               "_KTRowTemplateFactory (%@)",
            predicate);
    }

    // A pattern stands for what the text operators ask. "Contains" a number or a date cannot be said.
    const bool isPattern = constant.isString() && entryFor(textOperators, comparison.type);
    // The wildcards already say how a text is matched, so the symbol is that of `Equal`: "name"
    // `Contains` "a" is written as name == '*a*'.
    const OrderOperator* written = entryFor(orderOperators, isPattern ? Equal : comparison.type);
    // `Contains` with a number or a date ends here, as the other text operators were refused above
    // for such values.
    if (!written)
        return std::nullopt;
    return key + u' ' + written->symbol + u' ' + value;
}

// Checks the number of parts, then joins their texts. It gets the simplified compound, so an `And`
// or an `Or` that had one part left has already been replaced by that part.
std::optional<QString> describeCompound(const Compound& compound, const Predicate& predicate)
{
    const qsizetype count = compound.subpredicates.size();
    switch (compound.type) {
    case CompoundType::And:
        if (count < 2)
            refuse("NSAndPredicateType NSCompoundPredicate with wrong number (%ld) of subpredicates given to "
                   "_KTRowTemplateFactory (%@)",
                count, predicate);
        break;
    case CompoundType::Or:
        if (count < 2)
            refuse("NSOrPredicateType NSCompoundPredicate with wrong number (%ld) of subpredicates given to "
                   "_KTRowTemplateFactory (%@)",
                count, predicate);
        break;
    case CompoundType::Not:
        // A `Not` keeps its number of parts through the simplification unless all of them vanish,
        // and the "!" negates a single expression, so several parts are refused.
        if (count != 1)
            refuse("NSNotPredicateType NSCompoundPredicate with wrong number (%ld) of subpredicates given to "
                   "_KTRowTemplateFactory (%@)",
                count, predicate);
        break;
    default:
        refuse("Unknown type of NSCompoundPredicate given to _KTRowTemplateFactory (%@)", predicate);
    }

    QStringList parts;
    for (const Predicate& subpredicate : compound.subpredicates) {
        // A part that cannot be said would leave a compound that means something else.
        const auto part = _KTRowTemplateFactory::generateMetadataDescriptionForPredicate(subpredicate);
        if (!part)
            return std::nullopt;
        // The parentheses keep the nesting whatever the precedence of the operators: an `And` of a
        // and an `Or` of b and c becomes (a) && ((b) || (c)).
        parts.append(u'(' + *part + u')');
    }
    // The count was checked above, so there is exactly one part to take.
    if (compound.type == CompoundType::Not)
        return "! " + parts.first();
    return parts.join(compound.type == CompoundType::And ? " && " : " || ");
}

} // namespace

// Builds a simpler tree from the leaves up and leaves the given one as it is. Empty compounds are
// dropped, and an `And` or `Or` with one part gives way to that part: an `And` of an `Or` of a and
// an empty `And` becomes just a. Anything but a compound is returned unchanged.
std::optional<Predicate> _KTRowTemplateFactory::_beaconryFriendlyPredicate(const Predicate& predicate)
{
    const Compound* compound = predicate.asCompound();
    if (!compound)
        return predicate;
    Compound friendly { compound->type, {} };
    for (const Predicate& subpredicate : compound->subpredicates) {
        if (auto kept = _beaconryFriendlyPredicate(subpredicate))
            friendly.subpredicates.append(std::move(*kept));
    }
    // Nothing tells the level above to drop this part too, so emptiness can travel up to the root.
    if (friendly.subpredicates.isEmpty())
        return std::nullopt;
    // A `Not` with one part has to stay, since lifting the part out would lose the negation.
    if (friendly.subpredicates.size() == 1 && compound->type != CompoundType::Not)
        return friendly.subpredicates.first();
    return friendly;
}

// Nothing as a result means that some comparison in the tree has no wording. A missing predicate
// is another matter and throws.
std::optional<QString> _KTRowTemplateFactory::generateMetadataDescriptionForPredicate(
    const std::optional<Predicate>& predicate)
{
    const auto friendly = predicate ? _beaconryFriendlyPredicate(*predicate) : std::nullopt;
    if (friendly) {
        // The condition asks whether the predicate is a constant at all, the dereference asks
        // which one, so a constant false is written as "false" and does not fall through.
        if (const auto constant = friendly->asConstant())
            return *constant ? "true" : "false";
        if (const Comparison* comparison = friendly->asComparison())
            return describeComparison(*comparison, *friendly);
        if (const Compound* compound = friendly->asCompound())
            return describeCompound(*compound, *friendly);
    }
    // Also reached without any predicate, or with one that the simplification emptied, such as an
    // `And` without parts.
    refuse("Unknown kind of NSPredicate given to %@ (%@)", factoryName, friendly);
}

} // namespace kestrune
