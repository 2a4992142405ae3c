/*
 * Checks how criteria made in the contact editor become search elements, and whom those elements
 * find. Criteria are built by hand, converted by the shared row factory for a people or groups
 * item type, and then either matched against a small fixed set of cards or inspected node by node.
 * Dates are judged against a `ManualClock`, so a test creates its clock before it builds or
 * converts a criterion about today. The yearless tests skip the editor and call the utilities
 * directly with an explicit present moment, which has to agree with the clock.
 */
#include "Engine/PredicateEditorSupport/_KTAddressBookItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTAddressBookUtilities.h"
#include "Platform/Objects/Exception.h"
#include "Tests/Filters/FilterTesting.h"

namespace kestrune {
namespace {

using Stored = _KTPredicateUtilities;
using enum PredicateOperator;
using Kind = ContactComparison;
using Conjunction = ContactSearchElement::Conjunction;

constexpr char People[] = "com.vantrel.addressbook.person-object";
constexpr char Groups[] = "com.vantrel.addressbook.group-object";

const _KTAddressBookItemsRowTemplateFactory& contacts = _KTAddressBookItemsRowTemplateFactory::sharedInstance();

/// A card with these values, each without a label unless it is given as "label:value".
Person person(const QString& identifier, const QList<std::pair<const char*, Value>>& values)
{
    // Values are appended under their property, so naming a property twice gives the card two
    // values, as Ann Smith's two `otherDates` need.
    Person card;
    card.identifier = identifier;
    for (const auto& [property, value] : values) {
        const QString text = value.toString();
        // A label is split off when the value is a string with a colon and no space, so
        // "anniversary:x" becomes the label "anniversary" and the value "x". Dates keep their
        // colons because they are not strings.
        const bool isLabelled = value.isString() && text.contains(u':') && !text.contains(u' ');
        card.properties[property].append(
            isLabelled ? LabeledValue { text.section(u':', 0, 0), text.section(u':', 1) } : LabeledValue { {}, value });
    }
    return card;
}

// The details are chosen against a present of 2014-05-14T12:00: Ann's card was created that
// morning, José's a little over a year before, and Ann Smith has other dates on the days before
// and after. Bob has "jabber" as a nickname while Ann has it as a messaging service, and his
// organization is present but empty. Changing a value here can alter the expected result of
// several rows below.
const QList<Person> everybody {
    person("jose",
        { { "firstName", "José" }, { "lastName", "García" }, { "birthday", at("1970-05-12T12:00") },
            { "creationDate", at("2013-05-14T09:00") }, { "modificationDate", at("2014-05-10T09:00") },
            { "organization", "Acme" } }),
    person("ann",
        { { "firstName", "Ann" }, { "lastName", "Lee" }, { "birthday", at("1990-05-12T12:00") },
            { "creationDate", at("2014-05-14T08:00") }, { "modificationDate", at("2014-05-14T08:00") },
            { "instantMessage", Dictionary { { "service", "jabber" }, { "username", "annlee" } } } }),
    person("annsmith",
        { { "firstName", "Ann" }, { "lastName", "Smith" }, { "birthday", at("1985-05-13T12:00") },
            { "otherDates", at("2014-05-13T12:00") }, { "otherDates", at("2014-05-15T12:00") },
            { "modificationDate", at("2014-01-01T12:00") } }),
    person("bob", { { "firstName", "Bob" }, { "nickname", "jabber" }, { "organization", "" } }),
};

/// The identifiers of those whom the criterion made in the editor finds.
QString found(const Predicate& criterion)
{
    // No element at all gives "(none)", which keeps a refused criterion apart from an element that
    // matches nobody and gives an empty string. Names come out in the order of `everybody`.
    const auto element = contacts.convertToSearchElementFromUIPredicate(criterion, People);
    if (!element)
        return "(none)";
    QStringList identifiers;
    for (const Person& candidate : everybody) {
        if (element->matches(candidate))
            identifiers.append(candidate.identifier);
    }
    return identifiers.join(u' ');
}

Predicate text(const QString& keyPath, PredicateOperator type, const QString& value)
{
    return Predicate::compare(keyPath, type, value, IgnoringCaseAndDiacritics);
}

TEST(ContactSearch, FindsPeopleByWhatTheirCardsSay)
{
    const ManualClock clock;
    // Name criteria are taken word by word and in any order: "GARCÍA josé" finds José García,
    // while "-" holds no word and finds nobody. A birthday on a date ignores the year, so
    // 2014-05-12 finds those of 1970 and 1990. Before and after do count the year and include the
    // whole named day: a birthday at noon on 1990-05-12 is found by "after" 18:45 that day. An
    // empty company finds nobody, not even Bob, and "anniversary" misses Ann Smith because her
    // other dates have no label.
    const std::pair<Predicate, const char*> cases[] = {
        { text("KTName", Contains, "jose garcia"), "jose" },
        { text("KTName", Equal, "GARCÍA josé"), "jose" },
        { text("KTName", Equal, "ann"), "ann annsmith" },
        { text("KTName", Equal, "Ann Lee"), "ann" },
        { text("KTName", NotEqual, "ann"), "jose bob" },
        { text("KTName", NotEqual, "ann lee"), "jose annsmith bob" },
        { text("KTName", BeginsWith, "-"), "" },
        { text("company", Equal, ""), "" },
        { text("company", Contains, "acm"), "jose" },
        { text("imUserName", Contains, "ann"), "ann" },
        { text("imUserName", Contains, "jabber"), "" },
        { text("anyContent", Contains, "jabber"), "ann bob" },
        { text("firstName", Equal, "jose"), "jose" },
        { Stored::predicateWithKeyPathIsOnDate("birthday", at("2014-05-12T15:30")), "jose ann" },
        { Stored::isTodayPredicateWithKeyPath("creationDate"), "ann" },
        { Stored::predicateWithKeyPathIsWithinCount("creationDate", 2, CalendarUnit::Year, true), "jose" },
        { Stored::isTodayPredicateWithKeyPath("anyDate"), "ann" },
        { Stored::predicateWithKeyPathIsOnDate("anyDate", at("2014-05-13")), "annsmith" },
        { Stored::predicateWithKeyPathIsAfterDate("birthday", at("1990-05-12T18:45")), "ann" },
        { Stored::predicateWithKeyPathIsBeforeDate("modificationDate", at("2014-05-10T07:00")), "jose annsmith" },
        { Stored::predicateWithKeyPathIsOnDate("anniversary", at("2014-05-13")), "" },
        { Predicate::allOf({ text("KTName", Contains, "ann"), text("lastName", Equal, "smith") }), "annsmith" },
        { Predicate::anyOf({ text("KTName", Equal, "bob"), text("company", Contains, "acme") }), "jose bob" },
    };
    // The criterion is printed on failure, since the rows have no names of their own.
    for (const auto& [criterion, expected] : cases)
        EXPECT_EQ(found(criterion), expected) << criterion;
}

TEST(ContactSearch, OneDateMeetsBothEndsOfARange)
{
    const ManualClock clock;
    // Ann Smith's two other dates lie on either side of today: neither is today, though each meets one end.
    EXPECT_EQ(found(Stored::isTodayPredicateWithKeyPath("anyDate")), "ann");
    // The same criterion is converted again so that its structure can be examined, which the list
    // of names cannot show.
    const auto element
        = contacts.convertToSearchElementFromUIPredicate(Stored::isTodayPredicateWithKeyPath("anyDate"), People);
    // The shape is asserted, not merely expected, because the lines below index into the children.
    ASSERT_EQ(element->conjunction, Conjunction::Or);
    ASSERT_EQ(element->children.size(), 4u);
    // With this flag one value has to meet both children. Without it, 15 May would meet the lower
    // bound and 13 May the upper, and Ann Smith would be found for 14 May.
    EXPECT_TRUE(element->children[0].isOfOneValue);
    EXPECT_EQ(element->children[0].children[0].property, ContactProperty::OtherDates);
    // The two bounds are the midnights that begin and end the day, in UTC.
    EXPECT_EQ(element->children[0].children[0].value, Value(at("2014-05-14")));
    EXPECT_EQ(element->children[0].children[1].value, Value(at("2014-05-15")));

    // Nor do two anniversaries meet the two halves of a yearless day.
    Person twice = person("twice", { { "otherDates", "anniversary:x" } });
    // The placeholder string is replaced here, because `person` can put a label on strings but not
    // on dates.
    twice.properties["otherDates"]
        = { { "anniversary", at("2000-05-15T12:00") }, { "anniversary", at("2000-05-17T12:00") } };
    // Matches the card against one day; the year in `day` should make no difference to the answer.
    const auto anniversary = [&](const char* day) {
        return contacts
            .convertToSearchElementFromUIPredicate(Stored::predicateWithKeyPathIsOnDate("anniversary", at(day)), People)
            ->matches(twice);
    };
    // The 16th lies between the two anniversaries: the 17th is past its start and the 15th is
    // before its end, but neither date does both.
    EXPECT_FALSE(anniversary("2014-05-16"));
    // The day and month agree with the second anniversary, so the year 1999 against 2000 does not
    // matter.
    EXPECT_TRUE(anniversary("1999-05-17"));
}

TEST(ContactSearch, BuildsTheElementsOfNames)
{
    // The result is dereferenced at once, so this helper suits criteria that are known to convert.
    const auto element = [](const char* name, PredicateOperator type = Contains) {
        return *contacts.convertToSearchElementFromUIPredicate(text("KTName", type, name), People);
    };
    // One word becomes alternatives over six name properties, and a match in one of them is
    // enough.
    const ContactSearchElement one = element("ann");
    ASSERT_EQ(one.conjunction, Conjunction::Or);
    ASSERT_EQ(one.children.size(), 6u);
    // The position is part of what is tested: the children come in a fixed order of properties.
    EXPECT_EQ(one.children[3].property, ContactProperty::LastNamePhonetic);
    EXPECT_EQ(one.children[3].comparison, Kind::ContainsSubStringCaseInsensitive);
    EXPECT_TRUE(one.children[3].isDiacriticInsensitive);

    // Two spaces and a hyphen separate three words here, and the double space adds no empty word.
    // The words are joined by And, and beneath each stand the alternatives over the name
    // properties.
    const ContactSearchElement three = element("ann  marie-lee");
    ASSERT_EQ(three.conjunction, Conjunction::And);
    ASSERT_EQ(three.children.size(), 3u);
    EXPECT_EQ(three.children[2].children[0].value, Value("lee"));

    // Negation turns the structure round: a word is absent when no name property equals it (And),
    // and one absent word is enough (Or). Ann Smith is kept for "ann lee" because "lee" is absent,
    // while Ann Lee has both words and is left out.
    const ContactSearchElement negated = element("ann lee", NotEqual);
    ASSERT_EQ(negated.conjunction, Conjunction::Or);
    EXPECT_EQ(negated.children[0].conjunction, Conjunction::And);
    EXPECT_EQ(negated.children[0].children[0].comparison, Kind::NotEqualCaseInsensitive);

    // A compound of one row is that row's element.
    EXPECT_EQ(
        *contacts.convertToSearchElementFromUIPredicate(Predicate::anyOf({ text("KTName", Contains, "ann") }), People),
        one);
}

TEST(ContactSearch, FindsGroupsByName)
{
    ContactGroup friends;
    // The value has an empty label, as group names are matched by value.
    friends.properties[ContactProperty::GroupName] = { { {}, "Friends" } };
    const auto element = contacts.convertToSearchElementFromUIPredicate(text("name", BeginsWith, "fri"), Groups);
    EXPECT_TRUE(element->matches(friends));
    EXPECT_EQ(element->comparison, Kind::PrefixMatchCaseInsensitive);
    // For groups, an unknown key gives no element, where an unknown key for people throws, as the
    // test of refusals shows. An unknown item type gives no element either.
    EXPECT_FALSE(contacts.convertToSearchElementFromUIPredicate(text("other", Equal, "x"), Groups));
    EXPECT_FALSE(contacts.convertToSearchElementFromUIPredicate(text("name", Equal, "x"), "public.item"));
    EXPECT_EQ(propertyMenu(contacts.rowTemplatesForItemType(Groups)), "Name");
    // Two bars in a row mark a separator, because its title is empty.
    EXPECT_EQ(propertyMenu(contacts.rowTemplatesForItemType(People)),
        "Any content||Name|Company|Department|Email|URL|IM username||Any date|Anniversary|Birthday|Date created|"
        "Date last modified||Address|City|State|Note||First name|Last name|Middle name|ZIP code");
}

TEST(ContactSearch, RefusesWhatNoRowMakes)
{
    // The parameter `text` hides the function of that name inside this lambda; it is the part of
    // the message to look for.
    const auto throws = [](const char* text) { return testing::ThrowsMessage<Exception>(testing::HasSubstr(text)); };
    // "phone" is not among the keys known for people, and the message quotes the condition that
    // failed.
    EXPECT_THAT([] { contacts.convertToSearchElementFromUIPredicate(text("phone", Equal, "1"), People); },
        throws("abValuesByKey[i].persistentKey != nil"));
    EXPECT_THAT(
        [] {
            contacts.convertToSearchElementFromUIPredicate(Predicate::negation(text("company", Equal, "1")), People);
        },
        throws("type == NSAndPredicateType || type == NSOrPredicateType"));
    // `Like` is an operator that has no counterpart among the comparisons for a known property.
    EXPECT_THAT([] { contacts.convertToSearchElementFromUIPredicate(text("company", Like, "1"), People); },
        throws("Unknown predicate type"));
    EXPECT_EQ(
        _KTAddressBookItemsRowTemplateFactory::searchComparisonForCustomSelector("withinIntervalFromTodayYearless:"),
        Kind::WithinIntervalFromTodayYearless);
    // A selector without a comparison gives an empty result and does not throw.
    EXPECT_FALSE(_KTAddressBookItemsRowTemplateFactory::searchComparisonForCustomSelector("isToday:"));
}

TEST(YearlessSearch, MeasuresFromTodaysMonthAndDay)
{
    using namespace _KTAddressBookUtilities;
    // The clock and `now` hold the same moment, because one is read implicitly and the other is
    // passed in.
    const ManualClock clock(at("2014-05-10T12:00"));
    const QDateTime now = at("2014-05-10T12:00");
    // Yearless distances are held in seconds, so two days are 172800.
    const auto days = [](double count) { return count * 24 * 60 * 60; };

    // From 10 May to 12 May is two days, so the day is found as "not within two days, but within
    // three". Both have to hold for the same value, and the year 1970 plays no part.
    const ContactSearchElement soon = yearlessSearchElementForDate(at("1970-05-12"), now, "birthday", {});
    ASSERT_TRUE(soon.isOfOneValue);
    EXPECT_EQ(soon.children[0].comparison, Kind::NotWithinIntervalFromTodayYearless);
    EXPECT_EQ(soon.children[0].value, Value(days(2)));
    EXPECT_EQ(soon.children[1].comparison, Kind::WithinIntervalFromTodayYearless);
    EXPECT_EQ(soon.children[1].value, Value(days(3)));
    // A date with today's month and day gives the very element made for today, whatever its year.
    EXPECT_EQ(yearlessSearchElementForDate(at("1980-05-10"), now, "birthday", {}),
        yearlessSearchElementForToday(true, "birthday", {}));
    // 9 May was yesterday, so its next occurrence begins 364 days ahead and ends after 365.
    EXPECT_EQ(yearlessSearchElementForDate(at("1990-05-09"), now, "birthday", {}).children[1].value, Value(days(365)));

    // A range that begins today needs no lower bound, which leaves a single element instead of a
    // pair.
    EXPECT_EQ(*yearlessSearchElementForDatesBetween(true, at("2014-05-10"), at("2014-05-20"), now, "birthday", {}),
        (ContactSearchElement {
            .property = "birthday", .value = days(10), .comparison = Kind::WithinIntervalFromTodayYearless }));
    const auto past
        = *yearlessSearchElementForDatesBetween(true, at("2014-05-05"), at("2014-05-10"), now, "birthday", {});
    // Distances are measured forwards from today, so a range that reaches back from today splits
    // into alternatives. The next 5 May is 365 - 5 = 360 days ahead, and dates beyond that
    // distance belong to the range.
    ASSERT_EQ(past.conjunction, Conjunction::Or);
    EXPECT_EQ(past.children[0].comparison, Kind::NotWithinIntervalFromTodayYearless);
    EXPECT_EQ(past.children[0].value, Value(days(360)));
    // A range that ended before today gives no element here.
    EXPECT_FALSE(yearlessSearchElementForDatesBetween(true, at("2014-05-01"), at("2014-05-05"), now, "birthday", {}));

    // A range of a year or more finds everybody who has the date, and nobody else.
    const auto year
        = *yearlessSearchElementForDatesBetween(true, at("2013-05-10"), at("2014-05-10"), now, "birthday", {});
    // 30 November lies in a different season from both ends, so it is the width of the range that
    // lets it in.
    EXPECT_TRUE(year.matches(person("a", { { "birthday", at("1960-11-30T12:00") } })));
    EXPECT_FALSE(year.matches(person("b", {})));
}

TEST(YearlessSearch, ComesToAnEndOnTheLeapDay)
{
    using namespace _KTAddressBookUtilities;
    const Person leapling = person("leap", { { "birthday", at("1972-02-29T12:00") } });
    // The days cover a common year just before and on 1 March, and a leap year on 29 February and
    // the day after.
    for (const char* today : { "2015-02-28T12:00", "2015-03-01T12:00", "2016-02-29T12:00", "2016-03-01T12:00" }) {
        const ManualClock clock(at(today));
        for (const char* day : { "1972-02-29", "2000-02-29", "2015-03-01", "2016-02-29" }) {
            // `at(today)` is also the moment of the clock made for this round, so both ways of
            // asking for the present agree.
            const ContactSearchElement element = yearlessSearchElementForDate(at(day), at(today), "birthday", {});
            // In a year without the day, it is kept on the first of March.
            const bool isLeapDay = QString(day).endsWith("02-29") || !QString(today).startsWith("2016");
            EXPECT_EQ(element.matches(leapling), isLeapDay) << today << ' ' << day;
        }
    }
}

} // namespace
} // namespace kestrune
