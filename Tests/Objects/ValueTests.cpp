/*
 * Pins down how values compare and convert, how arrays and dictionaries behave as shared handles,
 * and how formatString treats good and malformed specifiers. Comparison comes in two strengths: ==
 * looks at content, while isIdenticalTo also tells apart a bool from a number and two separately
 * boxed objects. Edits through one handle show in its aliases and reach observers, and deepCopy()
 * is what cuts that tie.
 */
#include "Platform/Objects/AttributedText.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/Format.h"
#include "Tests/Support/Testing.h"

#include <thread>

namespace kestrune {
namespace {

TEST(Value, TellsTheKindsOfNothingApart)
{
    const QList<Value> nothings { Value(), Value::null(), Array(), Dictionary(), "", QByteArray(), 0 };
    for (qsizetype a = 0; a < nothings.size(); ++a) {
        // Compares each pair in both orders, so a value may equal only itself.
        for (qsizetype b = 0; b < nothings.size(); ++b)
            EXPECT_EQ(nothings[a] == nothings[b], a == b) << nothings[a] << " and " << nothings[b];
    }
    EXPECT_FALSE(Value().isEmpty());
    EXPECT_FALSE(Value(0).isEmpty());
    EXPECT_TRUE(Value(Dictionary()).isEmpty());
}

TEST(Value, ReadsNumbersOutOfTextsAndOtherNumbers)
{
    EXPECT_EQ(Value(" +12 apples").toInteger(), 12);
    // Out-of-range numbers stop at the nearest limit instead of wrapping round.
    EXPECT_EQ(Value("99999999999999999999").toInteger(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Value(-1e300).toInteger(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Value("2.5e1x").toReal(), 25);
    // Begins with "inf", which must not be read as infinity.
    EXPECT_EQ(Value("information").toReal(), 0);
    EXPECT_TRUE(Value("YES").toBool());
    EXPECT_FALSE(Value("no").toBool());
    EXPECT_EQ(Value(true), Value(1.0));
    EXPECT_FALSE(Value(true).isIdenticalTo(1));
}

TEST(Value, BoxedTypesCompareByContentAndKeepTheirType)
{
    const Value text = AttributedText("a");
    EXPECT_EQ(text, Value(AttributedText("a")));
    EXPECT_FALSE(text.isIdenticalTo(AttributedText("a")));
    EXPECT_FALSE(text.isString());
    EXPECT_FALSE(text.is<Error>());
    EXPECT_EQ(text.as<AttributedText>()->string(), "a");
}

TEST(Array, MayChangeWhileItIsWalked)
{
    Array array { 1, 2 };
    // The walk covers the two items present at its start; if it followed the growing array it
    // would never end.
    for (const Value& item : array)
        array.append(item);
    // Appending nil adds nothing, so the count stays at 4. Reading index 4 then gives nil, while
    // removing it throws.
    array.append({});
    EXPECT_EQ(array, (Array { 1, 2, 1, 2 }));
    EXPECT_TRUE(array[4].isNil());
    EXPECT_THROW(array.removeAt(4), Exception);
}

TEST(Dictionary, AnEditThroughOneAliasIsSeenAndObservedThroughAnother)
{
    const Dictionary definition { { "parameters", Dictionary { { "shell", "sh" }, { "list", Array { 1 } } } } };
    // Taken before the edits, so it must keep "sh" and the list with one item.
    const Dictionary copy = definition.deepCopy();
    QList<Value> seen;
    const Subscription subscription = definition.observe(
        "parameters.shell", [&](const Change& change) { seen << change.oldValue << change.newValue; });

    Dictionary alias = definition["parameters"].toDictionary();
    alias.set("shell", "bash");
    // Changes the list in place through yet another handle. The observer watches only
    // "parameters.shell" and does not hear of it.
    alias["list"].toArray().append(2);

    EXPECT_EQ(definition["parameters"], (Dictionary { { "shell", "bash" }, { "list", Array { 1, 2 } } }));
    EXPECT_EQ(copy["parameters"], (Dictionary { { "shell", "sh" }, { "list", Array { 1 } } }));
    EXPECT_EQ(seen, (QList<Value> { "sh", "bash" }));
}

TEST(Dictionary, CanBeReadAndObservedWhileAnotherThreadWrites)
{
    Dictionary dictionary { { "fixed", "value" } };
    std::thread writer([&] {
        // Each of the 50 keys receives both arrays and nil in turn: key 7 gets an array in round 7
        // and nil in round 57. "fixed" is never written, so each copy must contain it.
        for (int round = 0; round < 5000; ++round)
            dictionary.set(QString::number(round % 50), round % 3 ? Value(Array { round }) : Value());
    });
    for (int round = 0; round < 500; ++round) {
        const Subscription subscription = dictionary.observe("*", [](const Change&) {});
        // EXPECT rather than ASSERT, which would return with the thread still joinable and so end
        // the program.
        EXPECT_EQ(dictionary.deepCopy()["fixed"], "value");
    }
    writer.join();
}

TEST(Format, FillsSpecifiersInOnePass)
{
    // Inserted text is not scanned again, so the "%@" from the first argument does not swallow the
    // second.
    EXPECT_EQ(formatString("%@ and %@", "%@", "%n"), "%@ and %n");
    EXPECT_EQ(formatString("%2$@ %1$@ %2$@", "a", "b"), "b a b");
    EXPECT_EQ(formatString("%ld %lu %03d %-3d| %x", -5, 7, -4, 1, 255), "-5 7 -04 1  | ff");
    EXPECT_EQ(formatString("%f:%.1f 100%%", 1.5, 2.26), "1.500000:2.3 100%");
    // What cannot be filled stays as written: the malformed "%1$[", the unknown "%n", the second
    // "%@" with no argument left and the lone "%". Nil prints as "(null)".
    EXPECT_EQ(formatString("%1$[%@]@ %n %@ %", Value()), "%1$[(null)]@ %n %@ %");
    // An excessive width is left as text instead of producing that many spaces.
    EXPECT_EQ(formatString("%99999999d", 1), "%99999999d");
}

} // namespace
} // namespace kestrune
