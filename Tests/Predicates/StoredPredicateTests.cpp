/*
 * Checks how criteria that are stored relative to a day or a unit turn into plain comparisons, and
 * how the same criteria find birthdays in contacts. The first tests build predicates with the
 * Stored helpers, archive them and let a SampleFactory convert them; the results are compared as
 * text. The contact tests turn a criterion into a search element and match it against persons made
 * on the spot. Expected days hang on a ManualClock, which stands at 14 May 2014 unless a test
 * gives another time, so it has to live while a criterion is evaluated.
 */
#include "Engine/PredicateEditorSupport/_KTAddressBookUtilities.h"
#include "Platform/Objects/Exception.h"
#include "Tests/Predicates/PredicateTesting.h"

namespace kestrune {
namespace {

using Stored = _KTPredicateUtilities;
using enum PredicateOperator;
using enum CalendarUnit;

TEST(RowTemplateFactory, ExpandsStoredPredicatesOnTheDayOfTheRun)
{
    const auto seconds = [](PredicateOperator type, int count) {
        return *Stored::predicateForTimeIntervalWithKeyPath("duration", type, count);
    };
    // Ranges are half open: three days back from the 14th is 05-11 up to but without 05-14, and
    // one week ahead is 05-14 up to 05-21. Durations count as rounded to the second: 2 covers 1.5
    // to 2.5, so Less 2 ends at 1.5 and Greater 2 starts at 2.5, and the range for 0 is cut off at
    // 0. Labels are bit masks: 0b1010 has bits 1 and 3 set and so names the labels 1 and 3, while
    // a mask with no bit gives a false predicate.
    const std::pair<Predicate, const char*> cases[] = {
        { Stored::isTodayPredicateWithKeyPath("due"), "due >= 05-14 AND due < 05-15" },
        { Stored::isThisWeekPredicateWithKeyPath("due"), "due >= 05-11 AND due < 05-18" },
        { Stored::predicateWithKeyPathIsOnDate("due", at("2014-05-05T08:00")), "due >= 05-05 AND due < 05-06" },
        { Stored::predicateWithKeyPathIsAfterDate("due", at("2014-05-05T08:00")), "due >= 05-05" },
        { Stored::predicateWithKeyPathIsBeforeDate("due", at("2014-05-05T08:00")), "due < 05-06" },
        { Stored::predicateWithKeyPathIsWithinCount("due", 3, Day, true), "due >= 05-11 AND due < 05-14" },
        { Stored::predicateWithKeyPathIsWithinCount("due", 1, Week, false), "due >= 05-14 AND due < 05-21" },
        { Stored::predicateWithKeyPathIsWithinCount("due", 1, CalendarUnit(2), false), "due >= 05-14 AND due < 05-14" },
        { Stored::predicateWithKeyPathIsNotWithinCount("due", 2, Month, true), "due < 03-14 OR due >= 05-14" },
        { Stored::predicateWithKeyPathIsNotWithinCount("due", 1, Day, false), "due < 05-14 OR due >= 05-15" },
        { Stored::predicateWithKeyPathIsOnDayOffsetByCount("due", 1, Day, true), "due >= 05-13 AND due < 05-14" },
        { Stored::predicateWithKeyPathIsOnDayOffsetByCount("due", 1, Month, false), "due >= 06-14 AND due < 06-15" },
        { *Stored::predicateForBytesWithKeyPath("size", Greater, 3, _KTByteUnit::Megabytes), "size > 3145728" },
        { seconds(Equal, 0), "duration >= 0 AND duration < 0.5" },
        { seconds(NotEqual, 1), "duration < 0.5 OR duration >= 1.5" },
        { seconds(Less, 2), "duration < 1.5" },
        { seconds(LessOrEqual, 2), "duration < 2.5" },
        { seconds(Greater, 2), "duration >= 2.5" },
        { seconds(GreaterOrEqual, 2), "duration >= 1.5" },
        { Predicate::compare("label", Equal, 0b1010), "label == 1 OR label == 3" },
        { Predicate::compare("label", NotEqual, 0b1010), "label != 1 AND label != 3" },
        { Predicate::compare("label", Equal, 1), "label == 0" },
        { Predicate::compare("label", Equal, 0), "FALSEPREDICATE" },
        { Predicate::compare("label", Equal, 1024), "label == 1024" },
        { Predicate::anyOf({ Predicate::compare("name", Contains, "a"), Predicate::constant(false),
              Predicate::negation(Stored::predicateWithKeyPathIsAfterDate("added", at("2014-01-02"))) }),
            R"(name CONTAINS "a" OR FALSEPREDICATE OR (NOT added >= 01-02))" },
    };

    // Comes after the cases, which must keep their criteria open: "today" is worked out when the
    // factory converts, not when the predicate is built.
    const ManualClock clock;
    const SampleFactory factory;
    for (const auto& [stored, expected] : cases) {
        const auto result
            = factory.convertToEvaluationPredicateFromUIPredicate(*Predicate::unarchive(*stored.archive()), "sample");
        // Strips the year and the midnight time, so a bound in another year or at another hour
        // keeps its extra text and fails the comparison.
        EXPECT_EQ(result->format().remove("DATE(2014-").remove("T00:00:00Z)"), expected);
    }
    // A rate is compared in thousandths: 1.001 has to become exactly 1001, with no remainder from
    // the floating-point product.
    EXPECT_EQ(factory.convertToEvaluationPredicateFromUIPredicate(Predicate::compare("rate", Equal, 1.001), "sample"),
        Predicate::compare("rate", Equal, 1001));
    // 15 June 2014 lies after the reference day of 1 March, so the date moves to the June before
    // it, in 2013.
    EXPECT_EQ(_KTDateThisYear(at("1980-06-15"), at("2014-03-01")), at("2013-06-15"));
}

TEST(RowTemplateFactory, RowsClaimOnlyWhatTheyCanShow)
{
    const SampleFactory factory;
    // The best row is used without a check, so the factory must offer one even for a predicate
    // that no row can show; its match of 0 is what tells. The helpers' optional results are
    // dereferenced because the braces need elements of one type.
    for (const Predicate& predicate :
        { *Stored::predicateForBytesWithKeyPath("size", Less, 10000, _KTByteUnit::Kilobytes),
            *Stored::predicateForBytesWithKeyPath("size", Less, 1, _KTByteUnit(0)),
            Predicate::compare("rating", Equal, 6), Predicate::compare("label", Less, 1),
            Stored::predicateWithKeyPathIsWithinCount("added", 1, Day, false), Predicate::compare("done", NotEqual, 1),
            Predicate::compare("text", Equal, "a"), Predicate::compare("kind", Equal, 5),
            Predicate::compare("track", Equal, "1"), Stored::isTodayPredicateWithKeyPath("other") })
        EXPECT_EQ(factory.rowTemplateBestMatchingPredicate(predicate, "sample")->matchForPredicate(predicate), 0)
            << predicate;
}

TEST(RowTemplateFactory, ReportsWhatItCannotDo)
{
    struct Refusing : SampleFactory {
        std::optional<Predicate> convertToEvaluationPredicateFromComparisonUIPredicate(
            const Comparison&, const QString&) const override
        {
            return {};
        }
    };
    const auto throws = [](const char* text) { return testing::ThrowsMessage<Exception>(testing::HasSubstr(text)); };
    // Two compounds deep, so the message that names a == 1 shows that conversion went down to the
    // comparison itself.
    const Predicate nested = Predicate::allOf({ Predicate::anyOf({ Predicate::compare("a", Equal, 1) }) });
    const SampleFactory::TableRow bogus[] = { { "Title", "key" } };
    // The selector says today and the stored type says 2; typeForPredicate works out both and
    // throws when they differ.
    const Predicate contradictory = Predicate::custom("due", "isToday:", Dictionary { { "predicateType", 2 } });

    EXPECT_THAT([&] { Refusing().convertToEvaluationPredicateFromUIPredicate(nested, "sample"); },
        throws("Failed to convert predicate a == 1 with type sample"));
    EXPECT_THAT([&] { SampleFactory().convertToEvaluationPredicateFromUIPredicate(nested, "x"); },
        throws("rowTemplates != nil"));
    EXPECT_THAT([&] { SampleFactory().rowTemplatesForRowTemplateFactoryTypes(bogus); }, throws("Bogus row template"));
    // A row without a title ends a table, and nothing after it is read; alone, it leaves the compound row alone.
    const SampleFactory::TableRow ended[]
        = { { "Name", "name", SampleFactory::stringRowTemplatesWithName }, {}, { "Title", "key" } };
    const SampleFactory::TableRow empty[] = { {} };
    EXPECT_EQ(SampleFactory().rowTemplatesForRowTemplateFactoryTypes(ended).size(), 2);
    EXPECT_EQ(SampleFactory().rowTemplatesForRowTemplateFactoryTypes(empty).size(), 1);
    EXPECT_THAT([&] { Stored::keyPathForPredicate(nested); }, throws("Unknown predicate type"));
    EXPECT_THAT([&] { Stored::typeForPredicate(contradictory); }, throws("result:2, result2:1"));
    EXPECT_FALSE(Stored::predicateWithKeyPath("a", Less, "text"));
    EXPECT_FALSE(Stored::predicateForTimeIntervalWithKeyPath("a", Contains, 1));
}

/// Those of the days on which a person's birthday meets the criterion.
QString birthdaysMeeting(const Predicate& criterion, const QStringList& days)
{
    const auto element
        = Stored::predicateUtilities().convertPredicateToYearlessSearchElement(criterion, ContactProperty::Birthday);
    // A person without a birthday must not match, not even a criterion of the "not within" kind.
    EXPECT_FALSE(element->matches(Person())) << criterion;
    QStringList found;
    for (const QString& day : days) {
        Person person;
        // A birthday at noon has to be found by its day, whatever its hour. 1980 is a leap year,
        // which makes 02-29 a valid birthday.
        person.properties[ContactProperty::Birthday] = { { {}, at("1980-" + day + "T12:00") } };
        if (element->matches(person))
            found.append(day);
    }
    return found.join(u' ');
}

TEST(ContactSearch, FindsDatesOfAnyYear)
{
    const ManualClock clock;
    // Unlike the dated form, three days back includes today: 05-11, 05-13 and 05-14, and its
    // negation leaves 05-10, 05-17 and 05-18. A span of one year takes in all the days, and the
    // negation of two years finds none.
    const std::pair<Predicate, const char*> cases[] = {
        { Stored::isTodayPredicateWithKeyPath("b"), "05-14" },
        { Stored::isThisWeekPredicateWithKeyPath("b"), "05-11 05-13 05-14 05-17" },
        { Stored::predicateWithKeyPathIsOnDate("b", at("1970-05-13")), "05-13" },
        { Stored::predicateWithKeyPathIsOnDayOffsetByCount("b", 3, Day, false), "05-17" },
        { Stored::predicateWithKeyPathIsWithinCount("b", 4, Day, false), "05-14 05-17" },
        { Stored::predicateWithKeyPathIsWithinCount("b", 3, Day, true), "05-11 05-13 05-14" },
        { Stored::predicateWithKeyPathIsNotWithinCount("b", 3, Day, true), "05-10 05-17 05-18" },
        { Stored::predicateWithKeyPathIsWithinCount("b", 1, Year, true), "05-10 05-11 05-13 05-14 05-17 05-18" },
        { Stored::predicateWithKeyPathIsNotWithinCount("b", 2, Year, false), "" },
        { Stored::predicateWithKeyPathIsAfterDate("b", at("1980-05-15")), "05-17 05-18" },
    };
    for (const auto& [criterion, expected] : cases)
        EXPECT_EQ(birthdaysMeeting(criterion, { "05-10", "05-11", "05-13", "05-14", "05-17", "05-18" }), expected)
            << criterion;
}

TEST(ContactSearch, CopesWithTheLeapDay)
{
    // Today is itself 29 February here, and 1972 and 1980 have that day too, while 2015 does not;
    // neither neighbour of the wanted day may slip in.
    const ManualClock clock(at("2016-02-29T09:00"));
    const QStringList days { "02-28", "02-29", "03-01" };
    EXPECT_EQ(birthdaysMeeting(Stored::predicateWithKeyPathIsOnDate("b", at("1972-02-29")), days), "02-29");
    EXPECT_EQ(birthdaysMeeting(Stored::predicateWithKeyPathIsOnDate("b", at("2015-02-28")), days), "02-28");
}

TEST(ContactSearch, ComparesTextsByLabelAndKey)
{
    Person person;
    person.properties[ContactProperty::Address]
        = { { "home", Dictionary { { "city", "Málaga" }, { "street", "Mayor" } } },
              { "work", Dictionary { { "city", "Oslo" } } } };
    const auto meets = [&](PredicateOperator type, const char* text, const QString& label, const QString& key) {
        return Stored::predicateUtilities()
            .convertPredicateToYearlessSearchElement(
                Predicate::compare("a", type, text), ContactProperty::Address, label, key)
            ->matches(person);
    };
    EXPECT_TRUE(meets(Equal, "malaga", {}, "city"));
    EXPECT_TRUE(meets(Contains, "AYO", "home", {}));
    EXPECT_FALSE(meets(Contains, "ayo", {}, "city"));
    EXPECT_FALSE(meets(BeginsWith, "Os", "home", {}));
    // One equal value is enough to defeat NotEqual, although the home address is in another city.
    EXPECT_FALSE(meets(NotEqual, "oslo", {}, "city"));
    EXPECT_TRUE(_KTAddressBookUtilities::trueABPersonSearchElement().matches(person));
    EXPECT_FALSE(_KTAddressBookUtilities::falseABPersonSearchElement().matches(person));
}

} // namespace
} // namespace kestrune
