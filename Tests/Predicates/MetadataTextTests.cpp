/*
 * Checks how _KTRowTemplateFactory turns a predicate into the text of a metadata query. There are
 * three outcomes: a text, no value when a comparison has no counterpart in a query, and an
 * Exception for kinds of predicates that are not allowed. Texts that are written go back through
 * MetadataQuery, which must be able to read them, and one test also searches a folder with them to
 * see that special characters kept their meaning.
 */
#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Predicates/MetadataQuery.h"
#include "Platform/System/Files.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

using Factory = _KTRowTemplateFactory;
using enum PredicateOperator;
using Modifier = PredicateModifier;

constexpr TextOptions cd = IgnoringCaseAndDiacritics;

Predicate name(PredicateOperator type, const Value& value, TextOptions options = {}, Modifier modifier = {})
{
    return Predicate::compare("kMDItemFSName", type, value, options, modifier);
}

// Built as a Comparison with a left side that names no attribute, written as `*`. Case and
// diacritics are ignored throughout, so the texts end in `cd`, with `w` added for Modifier::Any.
Predicate anyKey(PredicateOperator type, const Value& value, Modifier modifier = Modifier::Any)
{
    return Comparison { Expression::forAnyKey(), type, Expression::forConstant(value), cd, modifier };
}

TEST(MetadataText, WritesWhatAQueryCanSay)
{
    const Predicate size = Predicate::compare("kMDItemFSSize", Greater, 3145728);
    // Contains and In put a `*` on both sides, BeginsWith one after and EndsWith one before, and
    // wildcards in the value itself are escaped: EndsWith "*.c" gives '*\*.c'. Like keeps its
    // wildcards and escapes already there, but a lone backslash at the end is doubled so that it
    // cannot swallow the closing quote. An empty compound inside another is dropped, and a single
    // part left over needs no brackets. Dates become seconds since 2001 with six decimals.
    const std::pair<Predicate, const char*> cases[] = {
        { name(Contains, "report", cd), "kMDItemFSName == '*report*'cd" },
        { name(Contains, "report", cd, Modifier::Any), "kMDItemFSName == '*report*'cdw" },
        { name(BeginsWith, "a'b", { .ignoresCase = true }), "kMDItemFSName == 'a\\'b*'c" },
        { name(EndsWith, "*.c"), "kMDItemFSName == '*\\*.c'" },
        { name(In, "a?"), "kMDItemFSName == '*a\\?*'" },
        { name(Like, "it's *.t?t"), "kMDItemFSName == 'it\\'s *.t?t'" },
        { name(Like, "a\\*b\\"), "kMDItemFSName == 'a\\*b\\\\'" },
        { name(NotEqual, "x"), "kMDItemFSName != 'x'" },
        { name(LessOrEqual, "m"), "kMDItemFSName <= 'm'" },
        { size, "kMDItemFSSize > 3145728" },
        { Predicate::compare("kMDItemFNumber", Equal, 2.8), "kMDItemFNumber == 2.8" },
        { Predicate::compare("kMDItemFlashOnOff", Equal, true), "kMDItemFlashOnOff == 1" },
        { Predicate::compare(
              "kMDItemContentModificationDate", Greater, QDateTime({ 2014, 5, 14 }, { 12, 0, 0, 500 }, Qt::UTC)),
            "kMDItemContentModificationDate > 421761600.500000" },
        { anyKey(Contains, "value"), "* == '*value*'cdw" },
        { anyKey(Equal, "v", Modifier::Direct), "* == 'v'cd" },
        { Predicate::allOf({ name(Equal, "a"), size }), "(kMDItemFSName == 'a') && (kMDItemFSSize > 3145728)" },
        { Predicate::anyOf({ name(Equal, "a"), Predicate::negation(size) }),
            "(kMDItemFSName == 'a') || (! (kMDItemFSSize > 3145728))" },
        { Predicate::allOf({ Predicate::anyOf({}), size }), "kMDItemFSSize > 3145728" },
        { Predicate::negation(Predicate::allOf({ size })), "! (kMDItemFSSize > 3145728)" },
        { Predicate::constant(true), "true" },
        { Predicate::anyOf({ Predicate::constant(false), name(Equal, "a") }), "(false) || (kMDItemFSName == 'a')" },
    };
    for (const auto& [predicate, text] : cases) {
        const auto written = Factory::generateMetadataDescriptionForPredicate(predicate);
        EXPECT_EQ(written, QString(text)) << predicate;
        // `value_or` lets a predicate without a text fail the expectation instead of dereferencing
        // an empty optional.
        EXPECT_TRUE(MetadataQuery::withText(written.value_or(QString()))) << written.value_or(QString()).toStdString();
    }
}

TEST(MetadataText, KeepsTheMeaningOfTexts)
{
    const QString folder = scratchPath("Names");
    // The names come in pairs that tell mistakes apart: `aXb.c` would also be found for "a*b.c" if
    // the star were left as a wildcard, and `its a.txt` has no quote to match.
    for (const char* file : { "it's a.txt", "its a.txt", "a*b.c", "aXb.c", "budget.txt" })
        writeFile(Files::join(folder, file), "");
    const auto found = [&](const Predicate& predicate) {
        // Both the text and the query are dereferenced unchecked, so this is meant for predicates
        // that can be written and read.
        const auto query = MetadataQuery::withText(*Factory::generateMetadataDescriptionForPredicate(predicate));
        QStringList names;
        for (const QString& path : query->search({ folder }))
            names.append(Files::lastComponent(path));
        return names.join(u'|');
    };
    EXPECT_EQ(found(name(Like, "it's*")), "it's a.txt");
    EXPECT_EQ(found(name(Like, "a?b.*")), "a*b.c|aXb.c");
    EXPECT_EQ(found(name(Equal, "a*b.c")), "a*b.c");
    EXPECT_EQ(found(name(BeginsWith, "it'")), "it's a.txt");
}

TEST(MetadataText, SaysNothingRatherThanSomethingElse)
{
    const Predicate containsNumber = Predicate::compare("kMDItemFSSize", Contains, 3);
    EXPECT_EQ(Factory::generateMetadataDescriptionForPredicate(containsNumber), std::nullopt);
    // One part that cannot be said makes the whole compound unsayable, wherever it stands. Leaving
    // it out would change the result: an "and" would find too much, and an "or" too little.
    for (const Predicate& compound : { Predicate::allOf({ name(Equal, "a"), containsNumber }),
             Predicate::anyOf({ containsNumber, name(Equal, "a") }), Predicate::negation(containsNumber) })
        EXPECT_EQ(Factory::generateMetadataDescriptionForPredicate(compound), std::nullopt) << compound;
}

TEST(MetadataText, RefusesWhatAQueryCannotSay)
{
    // Puts any two expressions side by side, which is needed for a constant on the left or a key
    // path on the right.
    const auto comparison = [](Expression left, PredicateOperator type, Expression right, Modifier modifier = {}) {
        return Predicate(Comparison { std::move(left), type, std::move(right), {}, modifier });
    };
    const Expression key = Expression::forKeyPath("kMDItemFSName");
    const QDateTime date({ 2014, 5, 14 }, {}, Qt::UTC);
    // Some of these differ little from what is accepted above. An empty compound is dropped beside
    // another part, but here nothing remains of the whole. Contains with a number gives no value,
    // while Like with a number throws. Any attribute can be compared with Equal or Contains, but
    // not with Less, GreaterOrEqual or NotEqual.
    const std::pair<Predicate, const char*> cases[] = {
        { Predicate::allOf({ Predicate::anyOf({}) }),
            "Unknown kind of NSPredicate given to _KTRowTemplateFactory ((null))" },
        { Predicate(Compound { CompoundType::Not, { name(Equal, "a"), name(Equal, "b") } }),
            "NSNotPredicateType NSCompoundPredicate with wrong number (2) of subpredicates" },
        { name(Equal, "a", {}, Modifier::All), "NSComparisonPredicate with modifier not allowed" },
        { name(Matches, "a.*"), "NSMatchesPredicateOperatorType NSComparisonPredicate not allowed" },
        { Predicate::custom("kMDItemFSName", "isToday:", 1), "NSCustomSelectorPredicateOperatorType" },
        { name(Between, Array { 1, 2 }), "Unknown type of NSComparisonPredicate" },
        { anyKey(Less, "a"), "NSLessThanPredicateOperatorType and left ANYKEY" },
        { anyKey(GreaterOrEqual, "a"), "NSGreaterThanOrEqualToPredicateOperatorType and left ANYKEY" },
        { anyKey(NotEqual, "a"), "NSNotEqualToPredicateOperatorType and left ANYKEY" },
        { comparison(Expression::forConstant("a"), Equal, Expression::forConstant("a")),
            "left expression which is not NSKeyPathExpressionType" },
        { comparison(key, Equal, key), "right expression which is not NSConstantValueExpressionType" },
        { Predicate::compare("kMDItemFSSize", Equal, 1, {}, Modifier::Any),
            "NSAnyPredicateModifier and right "
            "expression which is a number" },
        { Predicate::compare("kMDItemFSSize", Like, 1),
            "NSLikePredicateOperatorType and right expression which is a "
            "number" },
        { Predicate::compare("kMDItemFSCreationDate", BeginsWith, date),
            "NSBeginsWithPredicateOperatorType and right expression which is a date" },
        { Predicate::compare("kMDItemFSCreationDate", In, date),
            "NSInPredicateOperatorType and right expression "
            "which is a date" },
        { name(Equal, QByteArray("a")), "a right expression which is not a string, number, or date" },
    };
    for (const auto& [predicate, message] : cases) {
        // The message needs to hold the given part only, but an exception of another type fails
        // the case.
        EXPECT_THAT([&] { Factory::generateMetadataDescriptionForPredicate(predicate); },
            testing::ThrowsMessage<Exception>(testing::HasSubstr(message)))
            << predicate;
    }
}

} // namespace
} // namespace kestrune
