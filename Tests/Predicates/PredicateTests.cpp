/*
 * Checks predicates, sort descriptors and date comparisons as plain values, without widgets.
 * Predicates are evaluated against a dictionary and sent through the archive. The date tests probe
 * each period one second to either side of its borders, first in UTC and then in zones whose
 * clocks change. Those periods depend on the current time, so a manual clock has to be alive while
 * they are evaluated.
 */
#include "Platform/Objects/Archive.h"
#include "Platform/Predicates/DateComparisons.h"
#include "Platform/Predicates/GregorianCalendar.h"
#include "Platform/Predicates/SortDescriptor.h"
#include "Tests/Predicates/PredicateTesting.h"

namespace kestrune {
namespace {

using enum PredicateOperator;
using enum PredicateModifier;

TEST(Predicate, ComparesValuesAtKeyPaths)
{
    const Dictionary item { { "name", "Café Straße" }, { "size", 12 }, { "star", "a*b" }, { "hindi", "कुल" },
        { "date", at("2014-05-14") }, { "tags", Array { "Red", "Rose" } }, { "url", QUrl("https://example.org/a") },
        { "people", Array { Dictionary { { "name", "Ann" } }, Dictionary { { "age", 3 } } } } };
    // The first flag ignores case, the second diacritics.
    constexpr TextOptions c { true, false }, d { false, true }, cd = IgnoringCaseAndDiacritics;
    // A function pointer carries no default arguments, so calls through `is` name all five;
    // `plain` below leaves the last two to their defaults.
    const auto is = Predicate::compare;
    const auto plain = [](const char* keyPath, PredicateOperator type, const Value& value) {
        return Predicate::compare(keyPath, type, value);
    };

    // These hold. "Cafe" plus a combining accent equals the composed "Café" even without options,
    // In on a string looks for a substring, and Between includes its lower bound. A missing value
    // equals nil and counts 0. ALL over nothing is true, as is allOf of nothing; anyOf of nothing
    // is false, so its negation holds.
    for (const Predicate& predicate :
        { is("name", Equal, "cafe strasse", cd, Direct), is("name", BeginsWith, "Cafe", d, Direct),
            plain("name", BeginsWith, "Cafe\u0301"), is("name", EndsWith, "STRASSE", c, Direct),
            plain("name", Like, "C?f*e"), plain("star", Like, "a\\*b*"), is("name", Matches, "cafe\\D+", cd, Direct),
            plain("name", In, "Le Café Straße"), plain("size", In, Array { 1, 12.0 }), plain("size", LessOrEqual, 12.0),
            plain("size", Between, Array { 12, 13 }), plain("date", Greater, at("2014-05-13")),
            is("tags", Contains, "red", c, Direct), is("tags", BeginsWith, "R", {}, All),
            is("tags", EndsWith, "se", {}, Any), is("people.name", Equal, "Ann", {}, Any),
            plain("people.@count", Equal, 2), plain("absent.@count", Equal, 0), plain("absent", Equal, {}),
            plain("absent", NotEqual, 1), is("absent", Equal, 1, {}, All),
            plain("url.absoluteString", EndsWith, ".org/a"), Predicate::allOf({}),
            Predicate::negation(Predicate::anyOf({})) })
        EXPECT_TRUE(predicate.evaluate(item)) << predicate;

    // These do not hold, and bad input gives false instead of an error: the pattern "(", a range
    // with one bound, an unknown selector, a number against the text "1". Like and Matches must
    // cover the whole string, so "Caf" fails. Contains on a list compares whole elements. Nil has
    // no order, so even nil <= nil is false. The Hindi words differ by a vowel sign, which is not
    // ignored as a diacritic.
    for (const Predicate& predicate :
        { is("name", BeginsWith, "cafe", c, Direct), is("name", BeginsWith, "cafe", d, Direct),
            is("hindi", Equal, "कल", cd, Direct), plain("name", Like, "C?f"), plain("name", Like, "C\\*"),
            plain("name", Matches, "Caf"), plain("name", Matches, "("), plain("size", Less, 12),
            plain("size", Greater, "1"), plain("size", Between, Array { 1 }), plain("absent", LessOrEqual, {}),
            plain("absent", Contains, ""), plain("tags", Contains, "Re"), is("tags", EndsWith, "se", {}, All),
            is("people.name", Equal, "Ann", {}, All), is("absent", Equal, 1, {}, Any),
            Predicate::custom("date", "noSuchSelector:", 1),
            Predicate::allOf({ Predicate::constant(true), Predicate::constant(false) }) })
        EXPECT_FALSE(predicate.evaluate(item)) << predicate;
}

TEST(Predicate, SurvivesArchivingAndRefusesOtherData)
{
    const Predicate predicate = Predicate::allOf({
        Predicate::negation(Predicate::compare("tags", Contains, "a \"relevance\"", IgnoringCaseAndDiacritics, Any)),
        Predicate::anyOf(
            { Predicate::custom("date", DateComparisons::isBefore, at("2014-05-14")), Predicate::constant(false) }),
        Comparison { .left = Expression::forAnyKey(), .right = {}, .mark = "mine" },
    });
    EXPECT_EQ(Predicate::unarchive(*predicate.archive()), predicate);
    // The quotes inside the string are escaped, and the mark does not appear in the format.
    EXPECT_EQ(predicate.format(),
        R"((NOT ANY tags CONTAINS[cd] "a \"relevance\"") AND (date isBefore: DATE(2014-05-14T00:00:00Z) OR )"
        "FALSEPREDICATE) AND ANYKEY == nil");
    EXPECT_TRUE(predicate.usesKeyPath("date"));
    // The word occurs only inside a string constant, which is not a key path. The "date" above is
    // found although it is nested two levels down.
    EXPECT_FALSE(predicate.usesKeyPath("relevance"));

    // In turn: a truncated archive, a sound archive of something else, an operator out of range
    // and a modifier out of range. Each must fail and fill in the error, and none may pass for
    // sort descriptors either.
    for (const QByteArray& data : { predicate.archive()->chopped(1), *Archive::encode("text"),
             *Predicate::compare("a", PredicateOperator(57), 1).archive(),
             *Predicate::compare("a", Equal, 1, {}, PredicateModifier(3)).archive() }) {
        Error error;
        EXPECT_FALSE(Predicate::unarchive(data, &error));
        EXPECT_TRUE(error);
        EXPECT_FALSE(SortDescriptor::unarchive(data));
    }
}

TEST(SortDescriptor, SortsStablyBySeveralKeys)
{
    const auto item = [](const char* name, const Value& uses) {
        return Dictionary { { "name", name }, { "uses", uses } };
    };
    // The input has "b" before "B", which compare as equal by name, so their order in the result
    // shows that the sort is stable.
    const QList<Dictionary> items { item("none", {}), item("zed", 1), item("b", 1), item("Éa", 1), item("B", 1),
        item("top", 2.5) };
    const QList<SortDescriptor> order { { "uses", false }, SortDescriptor::alphabetical("name") };

    QStringList names;
    for (const Dictionary& sorted : SortDescriptor::sorted(items, order))
        names.append(sorted["name"].toString());
    // Uses run downwards: 2.5, then the ones, then nil. Among the ones "Éa" sorts as an E, between
    // "B" and "zed", not behind z as its character code would put it.
    EXPECT_EQ(names.join(u' '), "top b B Éa zed none");
    EXPECT_EQ(SortDescriptor::unarchive(SortDescriptor::archive(order)), order);
}

TEST(GregorianCalendar, RunsOverShortMonthsAndFollowsTheZone)
{
    const GregorianCalendar utc(QTimeZone::utc());
    // A day the month lacks runs over into the next: one month before 31 March is 31 February,
    // which with 28 days becomes 3 March.
    EXPECT_EQ(utc.add(at("2014-03-31T09:00"), -1, CalendarUnit::Month), at("2014-03-03T09:00"));
    EXPECT_EQ(utc.add(at("2012-02-29"), 1, CalendarUnit::Year), at("2013-03-01"));
    // Counts completed years and rounds towards zero: the 33rd anniversary was 15 June 2013, the
    // 34th is still to come.
    EXPECT_EQ(utc.wholeYearsBetween(at("2014-03-01"), at("1980-06-15")), -33);

    // The clocks went forward on 30 March.
    const GregorianCalendar berlin(QTimeZone("Europe/Berlin"));
    // 23:30 UTC is already 00:30 on 30 March in Berlin, so the day began at 23:00 UTC. It lasts 23
    // hours, which puts the next start at 22:00 UTC.
    EXPECT_EQ(berlin.startOfDay(at("2014-03-29T23:30")), at("2014-03-29T23:00"));
    EXPECT_EQ(berlin.startOfFollowingDay(at("2014-03-29T23:30")), at("2014-03-30T22:00"));
    // 02:30 in Berlin does not exist on the following day, so the result moves on to 03:30 summer
    // time, 24 hours later.
    EXPECT_EQ(berlin.add(at("2014-03-29T01:30"), 1, CalendarUnit::Day), at("2014-03-30T01:30"));
}

// Periods include their start and exclude their end. Those counted in days, weeks, months or years
// begin at midnight and end at the current time; the others end with the running day, week or
// month.
TEST(DateComparisons, HoldFromTheirStartUpToTheirEnd)
{
    using namespace DateComparisons;
    const ManualClock clock;
    // The clock stands at noon on Wednesday, 14 May. Weeks begin on Sunday, so this one runs from
    // the 11th. The last two weeks are this one and the one before, but the last two months are
    // this one and the two before.
    const struct {
        const char* selector;
        Value argument;
        const char* start;
        const char* end;
    } cases[] = {
        { isSpecificDay, at("2014-05-05T17:00"), "2014-05-05", "2014-05-06" },
        { withinLastDays, 0, "2014-05-14", "2014-05-14T12:00" },
        { withinLastDays, 14, "2014-04-30", "2014-05-14T12:00" },
        { withinLastWeeks, 1, "2014-05-07", "2014-05-14T12:00" },
        { withinLastMonths, 5, "2013-12-14", "2014-05-14T12:00" },
        { withinLastYears, 2, "2012-05-14", "2014-05-14T12:00" },
        { isToday, {}, "2014-05-14", "2014-05-15" },
        { isSinceYesterday, {}, "2014-05-13", "2014-05-15" },
        { isThisWeek, {}, "2014-05-11", "2014-05-18" },
        { isWithinLast2Weeks, {}, "2014-05-04", "2014-05-18" },
        { isThisMonth, {}, "2014-05-01", "2014-06-01" },
        { isWithinLast2Months, {}, "2014-03-01", "2014-06-01" },
    };
    for (const auto& one : cases) {
        // Selectors without an argument of their own get the tested date in its place.
        const auto holds = [&](const char* date, int seconds) {
            const Value tested = at(date).addSecs(seconds);
            return evaluate(one.selector, tested, one.argument.isNil() ? tested : one.argument);
        };
        // One second before the start, at the start, one second before the end, and at the end.
        EXPECT_EQ(std::tuple(holds(one.start, -1), holds(one.start, 0), holds(one.end, -1), holds(one.end, 0)),
            std::tuple(false, true, true, false))
            << one.selector;
    }

    // The time of the argument does not matter, just its day. Before means earlier than that day's
    // midnight; after means later than the midnight that ends it, so 6 May at 00:00 is not yet
    // after.
    const Value day = at("2014-05-05T17:00");
    EXPECT_TRUE(evaluate(isBefore, at("2014-05-04T23:59"), day));
    EXPECT_FALSE(evaluate(isBefore, at("2014-05-05"), day));
    EXPECT_FALSE(evaluate(isAfter, at("2014-05-06"), day));
    EXPECT_TRUE(evaluate(isAfter, at("2014-05-06T00:01"), day));
}

TEST(DateComparisons, CountDaysAndMonthsOnTheCalendarOfTheZone)
{
    using namespace DateComparisons;
    // In Berlin the clocks went forward on 30 March 2014 and back on 26 October; in São Paulo they went forward at
    // midnight on 19 October 2014, so that day began at 01:00.
    const struct {
        const char* zone;
        const char* now;
        const char* selector;
        Value argument;
        const char* start;
        const char* end;
    } cases[] = {
        { "Europe/Berlin", "2014-03-31T12:00", withinLastMonths, 1, "2014-03-03", nullptr },
        { "Europe/Berlin", "2012-03-31T12:00", withinLastMonths, 1, "2012-03-02", nullptr },
        { "Europe/Berlin", "2014-03-31T12:00", withinLastMonths, 13, "2013-03-03", nullptr },
        { "Europe/Berlin", "2016-02-29T12:00", withinLastYears, 1, "2015-03-01", nullptr },
        { "Europe/Berlin", "2016-02-29T12:00", withinLastYears, 4, "2012-02-29", nullptr },
        { "Europe/Berlin", "2014-03-31T12:00", withinLastWeeks, 1, "2014-03-24", nullptr },
        { "Europe/Berlin", "2014-03-30T12:00", withinLastDays, 0, "2014-03-30", nullptr },
        { "Europe/Berlin", "2014-05-14T12:00", withinLastDays, 14, "2014-04-30", nullptr },
        { "Europe/Berlin", "2014-03-30T12:00", isToday, {}, "2014-03-30", "2014-03-31" },
        { "Europe/Berlin", "2014-10-26T12:00", isToday, {}, "2014-10-26", "2014-10-27" },
        { "Europe/Berlin", "2014-03-31T01:00", isSinceYesterday, {}, "2014-03-30", "2014-04-01" },
        { "Europe/Berlin", "2014-04-02T12:00", isThisWeek, {}, "2014-03-30", "2014-04-06" },
        { "Europe/Berlin", "2014-04-05T23:59", isThisWeek, {}, "2014-03-30", "2014-04-06" },
        { "Europe/Berlin", "2014-04-02T12:00", isWithinLast2Weeks, {}, "2014-03-23", "2014-04-06" },
        { "Europe/Berlin", "2014-10-15T12:00", isThisMonth, {}, "2014-10-01", "2014-11-01" },
        { "Europe/Berlin", "2016-02-29T12:00", isThisMonth, {}, "2016-02-01", "2016-03-01" },
        { "Europe/Berlin", "2014-03-31T12:00", isWithinLast2Months, {}, "2014-01-01", "2014-04-01" },
        { "Europe/Berlin", "2014-01-15T12:00", isWithinLast2Months, {}, "2013-11-01", "2014-02-01" },
        { "Europe/Berlin", "2014-05-14T12:00", isSpecificDay,
            QDateTime({ 2014, 10, 26 }, { 23, 30 }, QTimeZone("Europe/Berlin")), "2014-10-26", "2014-10-27" },
        { "America/Sao_Paulo", "2014-10-19T12:00", isToday, {}, "2014-10-19T01:00", "2014-10-20" },
        { "America/Sao_Paulo", "2014-10-20T12:00", withinLastDays, 1, "2014-10-19T01:00", nullptr },
        { "America/Sao_Paulo", "2014-11-19T12:00", withinLastMonths, 1, "2014-10-19T01:00", nullptr },
    };
    for (const auto& one : cases) {
        const QTimeZone zone(one.zone);
        // Takes just the date and time from the parsed text and places them in the zone of the
        // case, so "2014-03-30T12:00" is noon in Berlin.
        const auto inZone = [&](const char* text) {
            const QString withTime = QString(text).contains(u'T') ? text : QString(text) + "T00:00";
            const QDateTime date = QDateTime::fromString(withTime, Qt::ISODate);
            return QDateTime(date.date(), date.time(), zone);
        };
        // Made anew for each case, because evaluate() takes neither the current time nor a zone as
        // a parameter.
        const ManualClock clock(inZone(one.now));
        const QDateTime end = one.end ? inZone(one.end) : inZone(one.now);
        // addSecs() counts elapsed seconds, so one second before 01:00 on 19 October in São Paulo
        // is 23:59:59 on the 18th.
        const auto holds = [&](const QDateTime& date, int seconds) {
            const Value tested = date.addSecs(seconds);
            return evaluate(one.selector, tested, one.argument.isNil() ? tested : one.argument);
        };
        EXPECT_EQ(std::tuple(holds(inZone(one.start), -1), holds(inZone(one.start), 0), holds(end, -1), holds(end, 0)),
            std::tuple(false, true, true, false))
            << one.zone << " " << one.now << " " << one.selector;
    }
}

TEST(DateComparisons, CompareWithTheStartOfTheDayInTheZone)
{
    using namespace DateComparisons;
    const QTimeZone berlin("Europe/Berlin");
    // The clock stands in summer time while the days below lie around the change to winter time,
    // so the offset must be that of the date in question, not the current one.
    const ManualClock clock(QDateTime({ 2014, 5, 14 }, { 12, 0 }, berlin));
    // Whatever the time of the argument, and whatever the day of the receiver.
    const Value autumn = QDateTime({ 2014, 10, 25 }, { 23, 30 }, berlin);
    const QDateTime changeDay({ 2014, 10, 26 }, { 0, 0 }, berlin);
    const QDateTime dayAfter({ 2014, 10, 27 }, { 0, 0 }, berlin);
    // The day of the change has 25 hours.
    const Value twentyFourHoursOn(changeDay.addSecs(qint64(24) * 60 * 60));
    EXPECT_TRUE(evaluate(isBefore, QDateTime({ 2014, 10, 25 }, { 0, 0 }, berlin).addSecs(-1), autumn));
    EXPECT_FALSE(evaluate(isBefore, QDateTime({ 2014, 10, 25 }, { 0, 0 }, berlin), autumn));
    EXPECT_FALSE(evaluate(isAfter, changeDay, autumn));
    EXPECT_TRUE(evaluate(isAfter, changeDay.addSecs(1), autumn));
    // The argument is 23:00 on the 26th, still the same day. An end reckoned as midnight plus 24
    // hours would fall there too, and the next midnight would wrongly count as after.
    EXPECT_FALSE(evaluate(isAfter, dayAfter, twentyFourHoursOn));
    EXPECT_TRUE(evaluate(isAfter, dayAfter.addSecs(1), twentyFourHoursOn));
    EXPECT_TRUE(evaluate(isBefore, changeDay.addSecs(-1), twentyFourHoursOn));
}

} // namespace
} // namespace kestrune
