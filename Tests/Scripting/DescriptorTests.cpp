/*
 * Checks that script values keep their content on the way through bytes, archives, native values
 * and script source, and that malformed or endless input is turned away or cut off. The sample
 * from oneOfEachKind feeds the tests of bytes, so a kind added there is covered both when whole
 * and when cut short.
 */
#include "Platform/Objects/Archive.h"
#include "Tests/Scripting/ScriptTesting.h"

#include <QtEndian>

namespace kestrune {
namespace {

// Several samples sit at an edge: the integer -2^40 does not fit in 32 bits, the date has 123
// milliseconds, and the JPEG bytes begin with a zero, so their length is given. The alias is made
// from a file written first, while the plain file reference names one that does not exist.
Descriptor oneOfEachKind()
{
    Descriptor record = Descriptor::record();
    record.setDescriptorForName("naïve name", Descriptor::real(-2.5));
    record.setDescriptor("keyw", Descriptor::list());
    return Descriptor::list({
        {},
        Descriptor::boolean(true),
        Descriptor::integer(-(qint64(1) << 40)),
        Descriptor::text("🦉 text"),
        Descriptor::plainText("plaîn"),
        Descriptor::date(QDateTime::fromMSecsSinceEpoch(1'400'000'000'123)),
        *Descriptor::alias(writeFile(scratchPath("a.txt"), "a")),
        Descriptor::file("/no/such/file"),
        Descriptor::missingValue(),
        Descriptor::enumerator("hard", "hard cover"),
        Descriptor::specifier("book", KeyForm::ID, Descriptor::integer(7), Descriptor::application("Bookcase")),
        Descriptor::runEvent(record),
        *Descriptor::fromData("JPEG", QByteArray("\0\1\2", 3)),
    });
}

TEST(Descriptor, SurvivesItsBytesAndAnArchive)
{
    const Descriptor original = oneOfEachKind();
    EXPECT_EQ(Descriptor::fromData(original.type(), original.data()), original);

    const auto archive = Archive::encode(Array { original });
    ASSERT_TRUE(archive);
    EXPECT_EQ(Archive::decode(*archive).value_or(Value()).toArray()[0].as<Descriptor>(), original);
}

TEST(Descriptor, RefusesBytesThatAreCutShortOrNestedTooDeeply)
{
    const QByteArray whole = Descriptor::list({ oneOfEachKind() }).data();
    // Each shorter beginning must be refused, down to a single byte. Zero bytes are left out
    // because they are a proper empty list, like the innermost one built below.
    for (qsizetype size = 1; size < whole.size(); ++size)
        EXPECT_FALSE(Descriptor::fromData(DescriptorType::List, whole.left(size))) << size;
    EXPECT_FALSE(Descriptor::fromData(DescriptorType::Text, "odd"));

    constexpr quint32 levels = 100'000;
    QByteArray nested;
    for (quint32 level = 1; level <= levels; ++level) {
        // Each level is an 8-byte header, a type and a big-endian length, and its length covers
        // the headers after it: 799,992 for the first and 0 for the last. The lengths are all
        // correct, so only the depth can be the reason for refusing.
        const quint32 length = qToBigEndian((levels - level) * 8);
        nested.append("list").append(reinterpret_cast<const char*>(&length), 4);
    }
    EXPECT_FALSE(Descriptor::fromData(DescriptorType::List, nested));
    // The last 80 bytes are ten whole headers, with lengths from 72 down to 0, and so form a valid
    // list of modest depth.
    EXPECT_TRUE(Descriptor::fromData(DescriptorType::List, nested.right(80)));
}

TEST(Descriptor, AChangeToACopyLeavesTheOriginal)
{
    const Descriptor original = Descriptor::list({ Descriptor::integer(1) });
    Descriptor copy = original;
    // The list is appended as it stood before the call, which gives {1, {1}}. Replacing the first
    // item then changes neither the inner list nor the original.
    copy.append(copy);
    copy.replace(1, Descriptor::integer(2));
    EXPECT_EQ(original.sourceForm(), "{1}");
    EXPECT_EQ(copy.sourceForm(), "{2, {1}}");
    // Positions run from 1 to 2 here, so 0 and 3 lie just outside and yield nothing.
    EXPECT_FALSE(copy.descriptorAtIndex(0));
    EXPECT_FALSE(copy.descriptorAtIndex(3));
}

TEST(Descriptor, ConvertsToAndFromValues)
{
    const Value tree = Dictionary { { "all",
        Array { true, 1, 2.5, "a", QByteArray("b"), QDateTime::fromMSecsSinceEpoch(1234), Value::null(),
            QUrl::fromLocalFile("/a b"), Array(), Descriptor::typeCode("book") } } };
    EXPECT_EQ(Descriptor::fromValue(tree).toValue(), tree);

    const QString path = writeFile(scratchPath("a.txt"), "a");
    EXPECT_EQ(Descriptor::alias(path)->toValue(), Value(path));
    // Only a local URL may become a file. This one has to stay text, not turn into the local path
    // it ends with.
    EXPECT_EQ(Descriptor::fromValue(QUrl("https://host/etc/passwd")), Descriptor::text("https://host/etc/passwd"));

    // An array that contains itself has no bottom, so the conversion has to stop at the maximum
    // depth. Clearing it afterwards breaks the loop of references that would keep it alive.
    Array cycle;
    cycle.append(cycle);
    EXPECT_EQ(Descriptor::fromValue(cycle).depth(), Descriptor::maximumDepth);
    cycle.clear();
}

TEST(Descriptor, OnlySingleValuesHaveAStringValue)
{
    const Descriptor text = Descriptor::text("a");
    // A list of one item converts as that item does; the list of two below does not convert.
    EXPECT_EQ(Descriptor::list({ text }).stringValue(), "a");
    EXPECT_EQ(Descriptor::typeCode("ipmr").stringValue(), "ipmr");
    EXPECT_EQ(Descriptor::application("Mail").stringValue(), "Mail");
    for (const Descriptor& other : { Descriptor(), Descriptor::list({ text, text }), Descriptor::record(),
             Descriptor::specifier("book", KeyForm::Name, text) })
        EXPECT_FALSE(other.coercedTo(DescriptorType::Text)) << other;
}

TEST(Descriptor, SourceFormReadsBackAsTheSameValue)
{
    // If the quotation marks were not escaped, the first text would close its literal and run 1 /
    // 0. The keys are a reserved word and a name with a bar and a space, which need quoting, and
    // 3.0 has to come back as a real, not an integer.
    const Descriptor original = Descriptor::fromValue(Dictionary {
        { "end", "\" & (1 / 0) & \"\\\n" },
        { "a|b c", Array { -1, 1e300, 0.1, 3.0, false, Value::null(), QUrl::fromLocalFile("/x") } },
        { "when", QDateTime::fromSecsSinceEpoch(1'400'000'000) },
    });
    EXPECT_EQ(Script(original.sourceForm()).execute(), original);
}

} // namespace
} // namespace kestrune
