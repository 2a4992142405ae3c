/*
 * Carries out the operators of the language on descriptors. `apply` chooses a family by operator:
 * comparison, containment, joining or arithmetic. Equality answers false where text can't be
 * converted to match a number or a date, whereas ordering and arithmetic go through `coerce`,
 * which throws. Integers are worked out in 64 bits first and fall back to doubles. Date arithmetic
 * runs on seconds as a wall clock shows them, with `secondsOnTheClock` leading in and
 * `dateOnTheClock` leading back.
 */
#include "Platform/Scripting/Language/Operations.h"

#include "Platform/Scripting/Bridge/Specifiers.h"
#include "Platform/Scripting/Language/Vocabulary.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/System/Clock.h"

#include <cmath>
#include <compare>

namespace kestrune::script {

namespace {

using Items = QList<Descriptor>;

bool isDate(const Descriptor& value)
{
    return value.type() == DescriptorType::Date;
}

bool isInteger(const Descriptor& value)
{
    return value.type() == DescriptorType::Integer;
}

[[noreturn]] void failTooLarge()
{
    throw ScriptFailure { ScriptErrorNumber::NumberTooLarge, "The result of the calculation is out of range." };
}

// Comparisons.

std::partial_ordering orderOfNumbers(const Descriptor& left, const Descriptor& right)
{
    // Doubles have 53 bits of precision: 9007199254740993 and 9007199254740992 would come out
    // equal if two integers were compared as reals.
    if (isInteger(left) && isInteger(right))
        return left.integerValue() <=> right.integerValue();
    return left.realValue() <=> right.realValue();
}

/// A number or a date makes the other side one too, since what a user typed arrives as text.
std::partial_ordering order(const Descriptor& left, const Descriptor& right)
{
    // Unordered makes all four ordering tests in `apply` false, `<=` and `>=` included, even when
    // both sides are missing.
    if (left.isMissingValue() || right.isMissingValue())
        return std::partial_ordering::unordered;
    // Tested before numbers, so a date beside a number asks for the number as a date, not the
    // other way round.
    if (isDate(left) || isDate(right)) {
        return coerce(left, DescriptorType::Date).dateValue().toMSecsSinceEpoch()
            <=> coerce(right, DescriptorType::Date).dateValue().toMSecsSinceEpoch();
    }
    // One number is enough: 10 against the text "9" compares as 10 and 9, while the texts "10" and
    // "9" compare by characters, which puts "10" first.
    if (left.isNumber() || right.isNumber())
        return orderOfNumbers(coerce(left, ClassCode::Number), coerce(right, ClassCode::Number));
    return toText(left).compare(toText(right), Qt::CaseInsensitive) <=> 0;
}

bool areEqual(const Descriptor& left, const Descriptor& right);

bool equalsText(const Descriptor& value, const Descriptor& text)
{
    if (value.isList() || value.isMissingValue())
        return false;
    if (value.isNumber() || isDate(value)) {
        // `coercedTo` gives nothing where `coerce` would throw, so comparing 5 with "abc" is false
        // and not a failure. What it does give is a number or a date, so `areEqual` doesn't come
        // back here.
        const auto converted = text.coercedTo(isDate(value) ? DescriptorType::Date : ClassCode::Number);
        return converted && areEqual(value, *converted);
    }
    const auto written = value.stringValue();
    const auto other = text.stringValue();
    return written && other && written->compare(*other, Qt::CaseInsensitive) == 0;
}

bool areEqualRecords(const Descriptor& left, const Descriptor& right)
{
    const auto isInRight = [&](const Descriptor::Field& field) {
        const auto other
            = field.keyword ? right.descriptorForKeyword(field.keyword) : right.descriptorForName(field.name);
        return other && areEqual(field.value, *other);
    };
    // With equal counts, looking up the left fields in the right record is enough, and the order
    // of the fields makes no difference.
    return left.numberOfItems() == right.numberOfItems() && std::ranges::all_of(left.fields(), isInRight);
}

bool areSameObject(const Descriptor& left, const Descriptor& right)
{
    const SpecifierPath first = SpecifierPath::of(left);
    const SpecifierPath second = SpecifierPath::of(right);
    // A specifier that names no application matches one that does, as long as the steps agree.
    const bool isUnderstood = first.application.isEmpty() || second.application.isEmpty();
    return first.steps == second.steps && (isUnderstood || first.application == second.application);
}

bool areEqual(const Descriptor& left, const Descriptor& right)
{
    // Numbers go first, so that 1 and 1.0 are equal although their types differ. Text follows,
    // since one text is enough to have the other side compared with it. What none of the tests
    // claims is left to the descriptor's own comparison.
    if (left.isNumber() && right.isNumber())
        return std::is_eq(orderOfNumbers(left, right));
    if (left.isString() || right.isString())
        return left.isString() ? equalsText(right, left) : equalsText(left, right);
    if (left.isList() && right.isList())
        return std::ranges::equal(left.items(), right.items(), areEqual);
    if (left.isRecord() && right.isRecord())
        return areEqualRecords(left, right);
    if (left.isSpecifier() && right.isSpecifier())
        return areSameObject(left, right);
    if (!left.filePath().isEmpty())
        return left.filePath() == right.filePath();
    return left == right;
}

bool holdsItems(Operator operation, const Items& whole, const Items& part)
{
    // Keeps `whole.end() - part.size()` below inside the list.
    if (part.size() > whole.size())
        return false;
    // The items must stand next to each other: {1, 2, 3} contains {2, 3} but not {1, 3}. An empty
    // part needs its own test, because the search returns an empty range for it, just as it does
    // for no match.
    if (operation == Operator::Contains)
        return part.isEmpty() || !std::ranges::search(whole, part, areEqual).empty();
    const auto start = operation == Operator::BeginsWith ? whole.begin() : whole.end() - part.size();
    return std::equal(part.begin(), part.end(), start, areEqual);
}

/// `contains`, `begins with` and `ends with`.
bool holds(Operator operation, const Descriptor& whole, const Descriptor& part)
{
    if (whole.isList())
        return holdsItems(operation, whole.items(), part.toList());
    // An object is compared as a whole, whichever of the three operators is asked for; its text
    // plays no part.
    if (whole.isSpecifier())
        return areEqual(whole, part);
    if (whole.isMissingValue() || part.isMissingValue())
        return false;
    if (operation == Operator::Contains)
        return toText(whole).contains(toText(part), Qt::CaseInsensitive);
    if (operation == Operator::BeginsWith)
        return toText(whole).startsWith(toText(part), Qt::CaseInsensitive);
    return toText(whole).endsWith(toText(part), Qt::CaseInsensitive);
}

Descriptor concatenate(const Descriptor& left, const Descriptor& right)
{
    // The left side decides: "a" joined with 1 is the text "a1", while a number on the left gives
    // a list even if text follows.
    if (left.isString())
        return Descriptor::text(toText(left) + toText(right));
    if (!left.isRecord() || !right.isRecord())
        return Descriptor::list(left.toList() + right.toList());

    // Starting from the left record means that a name found in both keeps its left value.
    Descriptor merged = left;
    for (const Descriptor::Field& field : right.fields()) {
        if (!field.keyword && !left.descriptorForName(field.name))
            merged.setDescriptorForName(field.name, field.value);
    }
    return merged;
}

// Arithmetic.

/// Nothing when the result is no integer, or does not fit one.
std::optional<qint64> integerResult(Operator operation, qint64 left, qint64 right)
{
    qint64 result = 0;
    // The lowest 64-bit integer divided by -1 is one more than the highest. C++ leaves both `/`
    // and `%` undefined for that pair, so the remainder, 0, is given without working it out. A
    // zero on the right must have been refused before this call.
    const bool quotientOverflows = left == std::numeric_limits<qint64>::min() && right == -1;
    switch (operation) {
    case Operator::Add:
        return qAddOverflow(left, right, &result) ? std::nullopt : std::optional(result);
    case Operator::Subtract:
        return qSubOverflow(left, right, &result) ? std::nullopt : std::optional(result);
    case Operator::Multiply:
        return qMulOverflow(left, right, &result) ? std::nullopt : std::optional(result);
    case Operator::Quotient:
        return quotientOverflows ? std::nullopt : std::optional(left / right);
    case Operator::Remainder:
        return quotientOverflows ? 0 : left % right;
    // Division and powers end here and go on to `realResult`, so 6 / 3 gives a real.
    default:
        return std::nullopt;
    }
}

double realResult(Operator operation, double left, double right)
{
    switch (operation) {
    case Operator::Add:
        return left + right;
    case Operator::Subtract:
        return left - right;
    case Operator::Multiply:
        return left * right;
    case Operator::Divide:
        return left / right;
    case Operator::Quotient:
        return std::trunc(left / right);
    case Operator::Remainder:
        // Takes the sign of the left side, like `%` on integers: -7 and 3 leave -1 either way.
        return std::fmod(left, right);
    default:
        return std::pow(left, right);
    }
}

Descriptor calculate(Operator operation, const Descriptor& left, const Descriptor& right)
{
    const bool divides
        = operation == Operator::Divide || operation == Operator::Quotient || operation == Operator::Remainder;
    // Comes before the integer path, which would otherwise divide by zero. Both sides have to be
    // numbers by now; the callers coerce them.
    if (divides && right.realValue() == 0)
        throw ScriptFailure { ScriptErrorNumber::DivisionByZero, "Can't divide " + brief(left) + " by zero." };
    // 7 and 2 give the integer quotient 3 here. The highest integer plus 1 gets nothing from
    // `integerResult` and is worked out below as a real.
    if (isInteger(left) && isInteger(right)) {
        if (const auto exact = integerResult(operation, left.integerValue(), right.integerValue()))
            return Descriptor::integer(*exact);
    }

    const Descriptor result = Descriptor::real(realResult(operation, left.realValue(), right.realValue()));
    // Catches overflow to infinity, and also the NaN of a power such as -8 to the 0.5.
    if (!std::isfinite(result.realValue()))
        failTooLarge();
    // The quotient of 7.5 and 2 is 3.0 at this point and becomes the integer 3; one that can't be
    // coerced stays a real.
    return operation == Operator::Quotient ? result.coercedTo(DescriptorType::Integer).value_or(result) : result;
}

/// Dates count as the clock on the wall does, so that a day after midnight is midnight when the clocks change too.
qint64 secondsOnTheClock(const Descriptor& date)
{
    const QDateTime local = date.dateValue();
    // The local date and time are read as if they were UTC: 00:01:30 on 1 January 1970 gives 90,
    // whatever the zone.
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

Descriptor addOrSubtract(Operator operation, const Descriptor& left, const Descriptor& right)
{
    if (operation == Operator::Subtract && isDate(left) && isDate(right))
        return Descriptor::integer(secondsOnTheClock(left) - secondsOnTheClock(right));
    // A number plus a date becomes the date plus the number. The swapped call has its date on the
    // left, so it can't swap again.
    if (operation == Operator::Add && isDate(right) && !isDate(left))
        return addOrSubtract(operation, right, left);

    const Descriptor first
        = isDate(left) ? Descriptor::integer(secondsOnTheClock(left)) : coerce(left, ClassCode::Number);
    const Descriptor result = calculate(operation, first, coerce(right, ClassCode::Number));
    // 1 January 1970 is where `secondsOnTheClock` counts from, so this undoes it. Another day here
    // would shift the result.
    return isDate(left) ? dateOnTheClock(QDate(1970, 1, 1), toInteger(result)) : result;
}

} // namespace

Descriptor apply(Operator operation, const Descriptor& left, const Descriptor& right)
{
    switch (operation) {
    case Operator::Equal:
        return Descriptor::boolean(areEqual(left, right));
    case Operator::Less:
        return Descriptor::boolean(std::is_lt(order(left, right)));
    case Operator::LessOrEqual:
        return Descriptor::boolean(std::is_lteq(order(left, right)));
    case Operator::Greater:
        return Descriptor::boolean(std::is_gt(order(left, right)));
    case Operator::GreaterOrEqual:
        return Descriptor::boolean(std::is_gteq(order(left, right)));
    case Operator::Contains:
    case Operator::BeginsWith:
    case Operator::EndsWith:
        return Descriptor::boolean(holds(operation, left, right));
    case Operator::IsIn:
        // `a is in b` is `b contains a`, hence the swapped sides.
        return Descriptor::boolean(holds(Operator::Contains, right, left));
    case Operator::Concatenate:
        return concatenate(left, right);
    case Operator::Add:
    case Operator::Subtract:
        return addOrSubtract(operation, left, right);
    default:
        return calculate(operation, coerce(left, ClassCode::Number), coerce(right, ClassCode::Number));
    }
}

Descriptor coerce(const Descriptor& value, FourCharCode type)
{
    // The items are joined without a separator: {1, 2, "a"} becomes "12a". A list inside the list
    // comes back to this branch through `toText`.
    if (type == DescriptorType::Text && value.isList()) {
        QString text;
        for (const Descriptor& item : value.items())
            text += toText(item);
        return Descriptor::text(text);
    }
    if (const auto coerced = type == ClassCode::Item ? value : value.coercedTo(type))
        return *coerced;
    // When the value does make a file, only the step to an alias failed, so the message speaks of
    // a file that wasn't found and not of a wrong type.
    if (type == DescriptorType::Alias && value.coercedTo(DescriptorType::File))
        throw ScriptFailure { ScriptErrorNumber::FileNotFound,
            "The file " + quotedForScript(toText(value)) + " wasn't found." };
    throw ScriptFailure { ScriptErrorNumber::CannotCoerce,
        "Can't make " + brief(value) + " into " + builtInClassName(type) + u'.' };
}

bool toBoolean(const Descriptor& value)
{
    return coerce(value, DescriptorType::Boolean).booleanValue();
}

qint64 toInteger(const Descriptor& value)
{
    return coerce(value, DescriptorType::Integer).integerValue();
}

QString toText(const Descriptor& value)
{
    // Text coerced to text is itself.
    return coerce(value, DescriptorType::Text).stringValue().value_or(QString());
}

Descriptor dateOnTheClock(QDate day, qint64 seconds)
{
    constexpr qint64 farthestSeconds = 1'000'000'000'000;
    constexpr int farthestYear = 30'000;
    // Checked before the sum, so that `addSecs` gets at most 10^12 seconds, some 31,700 years, in
    // either direction.
    if (!day.isValid() || std::abs(day.year()) > farthestYear || seconds > farthestSeconds
        || seconds < -farthestSeconds)
        failTooLarge();

    const QTimeZone zone = Clock::current()->timeZone();
    const auto inZone = [&](const QDateTime& shown) { return QDateTime(shown.date(), shown.time(), zone); };
    // The sum is done in UTC, where no clock change interferes: 86,400 seconds after midnight is
    // midnight the next day, and -1 is 23:59:59 the day before. `inZone` then reads the same date
    // and time in the user's zone.
    const QDateTime shown = day.startOfDay(Qt::UTC).addSecs(seconds);
    const QDateTime date = inZone(shown);
    // A time that the clocks skip is taken as the same time in the next hour.
    return Descriptor::date(date.isValid() ? date : inZone(shown.addSecs(3600)));
}

QString brief(const Descriptor& value)
{
    // A longer form keeps 200 characters and gains the ellipsis, so 201 in all.
    constexpr qsizetype longest = 200;
    const QString form = value.sourceForm();
    return form.size() > longest ? form.left(longest) + u'…' : form;
}

} // namespace kestrune::script
