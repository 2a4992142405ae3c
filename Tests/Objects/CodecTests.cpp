/*
 * Puts the codecs through round trips, refusals and damaged input. Several tests start from
 * sample(), whose values sit at the edges of what the formats encode; binaryOf() and binaryChain()
 * assemble binary property lists by hand, including ones that no value could produce.
 * PropertyList::decode reports a refusal as a nil Value, while Archive::decode returns an empty
 * optional, so that an archived nil stays distinct from a failure. The comparison with Python
 * needs /usr/bin/python3, whose plistlib serves as an independent reader and writer.
 */
#include "Platform/Objects/Archive.h"
#include "Platform/Objects/AttributedText.h"
#include "Platform/Objects/Codecs/BinaryPropertyList.h"
#include "Platform/Objects/Codecs/Coding.h"
#include "Platform/Objects/Codecs/StringTable.h"
#include "Platform/Objects/PropertyList.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

using PropertyList::Format;

Dictionary sample()
{
    // The integers straddle storage widths: 255 fits one byte, 256 needs two and 1LL << 32 needs
    // eight. The date lies before 2001, from which binary property lists count seconds, so it is
    // stored as a negative number. 300 bytes are too many for a length held in the marker or in
    // one byte. The script below spells out the same content, so the two must change together.
    return {
        { "text", " a<&>\"\t\n😀 é " },
        { "integers", Array { 0, 255, 256, -1, 1LL << 32, LLONG_MAX, LLONG_MIN } },
        { "kinds", Array { true, 1, 1.0, false, 0, 0.1 } },
        { "date", QDateTime({ 1999, 12, 31 }, { 23, 59, 58 }, Qt::UTC) },
        { "data", QByteArray(300, '\xff') },
        { "empty", Array { "", QByteArray(), Array(), Dictionary() } },
    };
}

/// Checks the file against the sample, kind for kind, and writes it again in the format given.
constexpr char plistlibRoundTrip[] = R"(
import datetime, plistlib, sys
expected = {
    'data': b'\xff' * 300,
    'date': datetime.datetime(1999, 12, 31, 23, 59, 58),
    'empty': ['', b'', [], {}],
    'integers': [0, 255, 256, -1, 2**32, 2**63 - 1, -2**63],
    'kinds': [True, 1, 1.0, False, 0, 0.1],
    'text': ' a<&>"\t\n\U0001F600 \xe9 ',
}
read = plistlib.loads(sys.stdin.buffer.read())
assert repr(read) == repr(expected), read
sys.stdout.buffer.write(plistlib.dumps(expected, fmt=getattr(plistlib, sys.argv[1])))
)";

/// A binary property list of the objects given, with four-byte offsets and references. The first is the root.
QByteArray binaryOf(const QByteArrayList& objects)
{
    QByteArray bytes = "bplist00";
    QByteArray offsets;
    for (const QByteArray& object : objects) {
        // Recorded before the object is appended, so that it is the object's start: the first
        // offset is 8, just past the header.
        appendUnsigned(offsets, bytes.size(), 4);
        bytes += object;
    }
    // The trailer must be 32 bytes: six unused, the sizes of an offset and of a reference (4 and
    // 4), then three eight-byte numbers.
    QByteArray trailer = QByteArray(6, 0) + "\4\4";
    // The order is fixed: object count, index of the root, start of the offset table. The table
    // follows the objects directly, so its start is the size of the bytes so far.
    for (const qsizetype number : { objects.size(), qsizetype(0), bytes.size() })
        appendUnsigned(trailer, number, 8);
    return bytes + offsets + trailer;
}

/// Arrays, each of which holds the next one `width` times.
QByteArray binaryChain(int depth, int width)
{
    QByteArrayList objects;
    for (int index = 1; index <= depth; ++index) {
        // The low four bits of the marker hold the count, so `width` must stay below 15, the value
        // that announces a separate count. Object index - 1 refers to object `index`, and the last
        // array refers to the `true` (0x09) added after the loop.
        objects << QByteArray(1, static_cast<char>(0xA0 + width));
        for (int copy = 0; copy < width; ++copy)
            appendUnsigned(objects.last(), index, 4);
    }
    return binaryOf(objects << "\x09");
}

TEST(PropertyList, AgreesWithPythonInBothFormatsAndBothDirections)
{
    for (const auto& [format, name] : { std::pair(Format::Xml, "FMT_XML"), std::pair(Format::Binary, "FMT_BINARY") }) {
        // The script compares by repr because Python holds True, 1 and 1.0 equal. This also fixes
        // the order of the keys: the encoder must write them alphabetically, as `expected` lists
        // them, although sample() does not.
        const ProgramResult python = runProgram(
            "/usr/bin/python3", { "-c", plistlibRoundTrip, name }, *PropertyList::encode(sample(), format));
        ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();

        // Equal archives mean equal kinds too, which `==` does not ask of numbers.
        EXPECT_EQ(Archive::encode(PropertyList::decode(python.output)), Archive::encode(sample())) << name;
    }
}

TEST(PropertyList, KeepsTextsThatXmlCannotSpell)
{
    // XML 1.0 has no spelling for most control characters, a parser turns "\r\n" and "\r" into
    // "\n", and a lone surrogate such as 0xD800 has no UTF-8 form. The text with "&amp;" shows up
    // a decoder that unescapes twice.
    const Value value = Dictionary { { "a\x01", "\x1b[0m" }, { "lines", "a\r\nb\r" },
        { "half", QString(QChar(0xD800)) }, { "<markup> & more", "&<b>x</b>&amp;\r>" },
        // Long enough for what needs care to fall among the characters that are looked at several at a time.
        { "a key of some length\x01 with a control in it", "a value of some length, \x1b[0m in colour" },
        { "a line of some length\r\n and then another", "caf\u00e9s and th\u00e9s of some length, and 'quotes'" },
        { "a key of plain text, then <markup>", "a text of some length with one \x7f and a tab\t" } };
    for (const Format format : { Format::Xml, Format::Binary })
        EXPECT_EQ(PropertyList::decode(*PropertyList::encode(value, format)), value);
}

TEST(PropertyList, RefusesBadInput)
{
    // The binary inputs at the end fail for different reasons. binaryChain(100, 10) takes only
    // some 4 KB but would unfold into 10^100 values. The hand-written objects are an array that
    // holds itself (reference 0), a reference to object 7 where there is one object, a dictionary
    // whose key is `true`, a UTF-16 text of 2^63 - 1 units, whose size in bytes overflows, and a
    // date that is not a number.
    const QByteArrayList inputs {
        "",
        "<plist/>",
        "<plist><true/><true/></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>no value</key></dict></plist>",
        "<plist><integer>1.5</integer></plist>",
        "<plist><integer>18446744073709551615</integer></plist>",
        "<plist><date>soon</date></plist>",
        "<plist><data>*</data></plist>",
        "<plist><string><true/></string></plist>",
        "<!DOCTYPE plist [<!ENTITY a \"b\">]><plist><string>&a;</string></plist>",
        "<plist>" + QByteArray("<array>").repeated(200'000) + QByteArray("</array>").repeated(200'000) + "</plist>",
        binaryChain(200'000, 1),
        binaryChain(100, 10),
        binaryOf({ QByteArray::fromHex("a100000000") }),
        binaryOf({ QByteArray::fromHex("a100000007") }),
        binaryOf({ QByteArray::fromHex("d10000000100000001"), "\x09" }),
        binaryOf({ QByteArray::fromHex("6f137fffffffffffffff") }),
        binaryOf({ QByteArray::fromHex("337ff8000000000000") }),
    };
    // Shows that the helpers build readable files; otherwise the refusals below might be due to a
    // malformed frame. Here object 0 holds object 1, `true`, twice.
    ASSERT_EQ(PropertyList::decode(binaryChain(1, 2)), (Array { true, true }));
    for (const QByteArray& input : inputs) {
        Error error;
        // The message quotes only the start, as the nested XML input runs to some 3 MB.
        EXPECT_TRUE(PropertyList::decode(input, &error).isNil()) << input.left(60).toStdString();
        EXPECT_FALSE(error.failureReason().isEmpty());
    }
}

TEST(Codecs, RefuseEveryTruncationAndSurviveEveryDamagedByte)
{
    // Each proper prefix, the empty one included, must be refused. Flipping all bits of one byte
    // may still leave valid data, so that result is ignored: the call only has to return.
    const auto check = [](const QByteArray& whole, const auto& isAccepted) {
        for (qsizetype size = 0; size < whole.size(); ++size) {
            EXPECT_FALSE(isAccepted(whole.first(size))) << size;
            QByteArray damaged = whole;
            damaged[size] = static_cast<char>(~damaged[size]);
            isAccepted(damaged);
        }
    };
    const auto isPropertyList = [](const QByteArray& data) { return !PropertyList::decode(data).isNil(); };
    // Trimmed because a prefix that lacks nothing but a final line break would still be a complete
    // document.
    check(PropertyList::encode(sample()).value().trimmed(), isPropertyList);
    check(PropertyList::encode(sample(), Format::Binary).value(), isPropertyList);
    check(Archive::encode(sample()).value(), [](const QByteArray& data) { return Archive::decode(data).has_value(); });
}

TEST(BinaryPropertyList, FindsAnEntryByItsKeyAndSharesTheStringsThatAFileRepeats)
{
    using BinaryPropertyList::Node;
    // Texts that are written as bytes and as UTF-16, and counts that follow the marker as integers of one and two
    // bytes.
    const QStringList keys { "a", "ab", "Grüße", "😀", QString(15, u'x'), QString(300, u'k') };
    Dictionary file { { "first", Array { "shared", "own" } }, { "second", Array { "shared" } } };
    // Each key gets its own index as value, so a look-up that lands on the wrong entry shows.
    for (qsizetype index = 0; index < keys.size(); ++index)
        file.set(keys[index], index);
    const std::optional<Node> root = Node::root(BinaryPropertyList::encode(file));
    ASSERT_TRUE(root);

    // The keys that `entry` remembers must not lead a later look-up astray, so each key is asked for twice.
    Node::Scalars scalars;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [key, value] : file) {
            EXPECT_EQ((*root)[key].value(), value) << qPrintable(key.left(20));
            EXPECT_EQ(root->entry(key, scalars).value(), value) << qPrintable(key.left(20));
        }
        // Near misses: another case, another spelling, and the repeated letters one short of the
        // keys with 15 and 300.
        for (const QString& missing :
            { QString(), QString("A"), QString("Grüsse"), QString(14, u'x'), QString(299, u'k') }) {
            EXPECT_TRUE((*root)[missing].value().isNil()) << qPrintable(missing.left(20));
            EXPECT_TRUE(root->entry(missing, scalars).value().isNil()) << qPrintable(missing.left(20));
        }
    }
    // The entry "a" is the integer 0, and a look-up inside something other than a dictionary gives
    // nil.
    EXPECT_TRUE((*root)["a"]["a"].value().isNil());
    EXPECT_TRUE((*root)["a"].entry("a", scalars).value().isNil());

    // Both reads must use the same `scalars`, which is what lets the second find the text of the
    // first. isSharedWith compares storage, where == would also accept two separate copies.
    const Value first = (*root)["first"].value(scalars);
    const Value second = (*root)["second"].value(scalars);
    EXPECT_EQ(first, (*root)["first"].value());
    EXPECT_TRUE(first.toArray()[0].toString().isSharedWith(second.toArray()[0].toString()));
}

TEST(BinaryPropertyList, ReadsListsOfStringsAsValuesDoAndSharesThoseOfTheSameMembers)
{
    using BinaryPropertyList::Node;
    const Dictionary file { { "one", Array { "Text", "Utility" } }, { "same", Array { "Text", "Utility" } },
        { "reversed", Array { "Utility", "Text" } }, { "mixed", Array { 1, "Text", Array { "nested" }, "" } },
        { "string", "Text" }, { "number", 3 }, { "empty", Array() }, { "dictionary", Dictionary { { "a", "b" } } } };
    const std::optional<Node> root = Node::root(BinaryPropertyList::encode(file));
    ASSERT_TRUE(root);

    Node::Scalars scalars;
    // The expectation comes from Value::toStringList, so the two conversions must agree even on a
    // lone string, a number and a dictionary.
    for (const auto& [key, value] : file)
        EXPECT_EQ((*root)[key].strings(scalars), value.toStringList()) << qPrintable(key);
    EXPECT_TRUE((*root)["missing"].strings(scalars).isEmpty());

    const QStringList one = (*root)["one"].strings(scalars);
    EXPECT_TRUE(one.isSharedWith((*root)["same"].strings(scalars)));
    // The same texts in another order make a different list, even though the texts themselves can
    // be shared.
    EXPECT_FALSE(one.isSharedWith((*root)["reversed"].strings(scalars)));
    // Index 0 of "mixed" is "Text", not "1": the number before it is left out of the list.
    EXPECT_TRUE(one[0].isSharedWith((*root)["mixed"].strings(scalars)[0]));
}

TEST(Codecs, RefuseToWriteWhatTheyCouldNotRead)
{
    // An Array is a handle to shared storage, so appending it to itself makes a real loop that a
    // writer must notice.
    Array cycle;
    cycle.append(cycle);
    for (const Value& value : QList<Value> { cycle, Array { std::make_shared<Object>() }, QDateTime() }) {
        Error error;
        EXPECT_FALSE(PropertyList::encode(value, Format::Xml, &error));
        EXPECT_EQ(error.code(), UnwritableValue);
        EXPECT_FALSE(PropertyList::encode(value, Format::Binary));
        EXPECT_FALSE(Archive::encode(value));

        // The check that writes nothing refuses for the same reason.
        Error checkError;
        EXPECT_FALSE(PropertyList::isEncodable(value, &checkError));
        EXPECT_EQ(checkError.failureReason(), error.failureReason());
    }
    // The array would otherwise go on holding itself after the test.
    cycle.clear();

    // The loop wraps the empty array maximumDepth - 1 times, which makes maximumDepth arrays in
    // all, and the dictionary below adds one level more. Around that limit a check that counted
    // levels differently from the writer would give itself away.
    Array deep;
    for (int level = 0; level < PropertyList::maximumDepth - 1; ++level)
        deep = Array { deep };
    for (const Value& writable : QList<Value> { sample(), deep, Dictionary { { "deep", deep } } })
        EXPECT_EQ(PropertyList::isEncodable(writable), PropertyList::encode(writable).has_value());
}

TEST(Archive, KeepsWhatAPropertyListCannotButOnlyWelcomeTypes)
{
    AttributedText text("bold", Dictionary { { TextAttribute::Bold, true } });
    text.appendAttachment(std::make_shared<TextAttachment>(TextAttachment { "$(x)" }));
    const Value value = Array { Value::null(), QUrl("https://a.example/x%20y"), Error("domain", -5, "Failed."), text };
    const QByteArray data = *Archive::encode(value);

    EXPECT_EQ(Archive::decode(data).value(), value);
    // value() throws if decoding failed, so this passes only if nil came back as a result.
    EXPECT_TRUE(Archive::decode(*Archive::encode({})).value().isNil());
    // The null, the URL and the attachment inside the text are accepted without being named. One
    // unlisted type, as in the next line, refuses the whole archive.
    EXPECT_TRUE(Archive::decodeOnly({ "Error", "AttributedText" }, data));
    EXPECT_FALSE(Archive::decodeOnly({ "Error" }, data));
}

TEST(StringTable, ReadsEscapesAndCommentsAndKeepsWhatPrecedesDamage)
{
    // A raw literal, so the backslashes reach the decoder. "\\U201C" is an escaped backslash
    // followed by plain letters, whereas "\U201C" is a curly quote. The final quote mark ends the
    // literal, not the text, which leaves "broken" open.
    const QByteArray table = R"(/* "no" = "entry"; */ "a\\U201C" = "\U201C\n\"";  // comment
                                bare = "é"; "broken" = "never closed)";
    EXPECT_EQ(decodeStringTable(table), (Dictionary { { "a\\U201C", "“\n\"" }, { "bare", "é" } }));
    // The bytes FE FF are the byte order mark of big-endian UTF-16.
    EXPECT_EQ(decodeStringTable("\xfe\xff" + toUtf16Bytes("a = \"é\";")), (Dictionary { { "a", "é" } }));
}

} // namespace
} // namespace kestrune
