/*
 * Runs the built-in conversions among scripting descriptors, strings, paths, URLs and aliases on
 * small tables of input and expected output. The check function finds each conversion by its class
 * name, runs it and compares the result, and accepts no error, so unusable input has to show as
 * missing items, an empty list or nil. The fixture provides the same existing file in several
 * notations, a path where nothing exists, and a web address. Two further tests cover file names
 * that are not UTF-8, and the names and copies of the conversions.
 */
#include "Engine/Conversion/KTBuiltInConversions.h"
#include "Engine/Conversion/KTConverter.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Locations.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Conversion/ConversionTesting.h"

namespace kestrune {

namespace {

struct Case {
    /// The class, without "KTConvert".
    const char* action;
    Value input;
    Value output;
};

void check(const QList<Case>& cases)
{
    for (const auto& [name, input, output] : cases) {
        const auto action = KTBuiltInConversionActionNamed(QString("KTConvert") + name);
        // Ends the table at an unknown name, as there would be no action to call.
        ASSERT_TRUE(action) << name;
        Error error;
        EXPECT_EQ(action->_runConversionActionWithInput(input, &error), output) << name << " of " << input;
        EXPECT_FALSE(error);
    }
}

} // namespace

class BuiltInConversions : public testing::Test {
protected:
    // The space in the name makes escaping visible: the path has "a file.txt" where the address
    // has "a%20file.txt".
    const QString file = writeFile(Locations::path(Folder::Home, "a file.txt"), {});
    // Names the same file, so a conversion has to expand the home folder to find it.
    const QString tilde = "~/a file.txt";
    const QString missing = scratchPath("missing");
    const QUrl fileURL = QUrl::fromLocalFile(file);
    const QString fileAddress = fileURL.toString(QUrl::FullyEncoded);
    const QString address = "https://example.org/a%20page";
    const QUrl webURL { address };
    // Differs from an empty array or an empty descriptor list; the tables tell these apart.
    const Value nil;
};

TEST_F(BuiltInConversions, FromDescriptors)
{
    const QString removed = scratchFile("removed");
    const Descriptor aliases = aliasList({ file, removed });
    // Deleted after the alias was made. The alias still gives its path as a string, but no longer
    // counts as a path to a file.
    QFile::remove(removed);
    installMediaApplication("Melvary");
    const Descriptor objects
        = Descriptor::list({ Descriptor::text("a"), Descriptor::integer(7), mediaObject("Melvary", "cFlT", file) });

    // An array where a descriptor is due gives nil, while a text naming a missing file gives an
    // empty descriptor list. Among mixed items the usable ones are kept in order: the file URL, 7
    // and the address become two URLs.
    check({
        { "AliasToString", aliases, Array { file, removed } },
        { "AliasToPath", aliases, Array { file } },
        { "AliasToPath", nil, nil },
        { "AliasToURL", aliasList({ file }), Array { fileURL } },
        { "VantrelScriptTextObjectToAlias", Descriptor::text(tilde), aliasList({ file }) },
        { "VantrelScriptTextObjectToAlias", textList({ missing }), Descriptor::list() },
        { "VantrelScriptTextObjectToAlias", Array { file }, nil },
        { "VantrelScriptURLToURL", Descriptor::text(address), Array { webURL } },
        { "VantrelScriptObjectToURL", Descriptor::fromValue(Array { fileURL, 7, address }), Array { fileURL, webURL } },
        { "VantrelScriptObjectToString", textList({ "a", "b" }), Array { "a", "b" } },
        { "VantrelScriptObjectToVantrelScriptTextObject", objects, textList({ "a", "7", "a file" }) },
        { "VantrelScriptObjectToVantrelScriptDataObject", objects, objects },
        { "VantrelScriptTextObjectToVantrelScriptURLObject",
            Descriptor::fromValue(Array { file, Dictionary {}, address }), textList({ fileAddress, address }) },
    });
}

TEST_F(BuiltInConversions, FromStringsAndPaths)
{
    // The first and third name the existing file, the others nothing that can be found.
    // StringToPath therefore gives the file twice.
    const Array strings { tilde, missing, fileAddress, 7, "" };
    AttributedText illustrated("a");
    // The attachment must leave no trace in the plain string, which is expected to be just "a".
    illustrated.appendAttachment(std::make_shared<TextAttachment>());

    // An array with one missing path becomes nil as aliases, but a bare string given to the alias
    // object conversion becomes an empty list. An empty string is dropped as a path and kept as a
    // text.
    check({
        { "StringToPath", strings, Array { file, file } },
        { "PathToPublicItem", strings, Array { file, file } },
        { "PublicItemToCocoaPath", strings, Array { file } },
        { "PathToVantrelScriptTextObject", strings, textList({ file }) },
        { "PathToAlias", strings, aliasList({ file, file }) },
        { "PathToAlias", Array { missing }, nil },
        { "CocoaStringToVantrelScriptAliasObject", file, Descriptor::list() },
        { "StringToURL", Array { file, address, 7 }, Array { fileURL, webURL } },
        { "StringToVantrelScriptTextObject", Array { "a", "" }, textList({ "a", "" }) },
        { "StringToVantrelScriptObject", Array { "a" }, nil },
        { "StringToAttributedString", Array { "a", 7 }, Array { AttributedText("a") } },
        { "AttributedStringToString", Array { illustrated, "b", 7 }, Array { "a", "b" } },
    });
}

TEST_F(BuiltInConversions, FromURLs)
{
    const Array urls { fileURL, "text", webURL };
    // A missing file is left out by URLToPath but makes the whole result of URLToAlias nil, even
    // beside a good one. Empty input also differs: nil from the text object conversion, an empty
    // list from URLToVantrelScriptURL. An alias given to URLToAlias comes back unchanged.
    check({
        { "URLToString", urls, Array { fileAddress, address } },
        { "URLToVantrelScriptTextObject", urls, textList({ fileAddress, address }) },
        { "URLToVantrelScriptTextObject", Array {}, nil },
        { "URLToVantrelScriptURL", Array {}, Descriptor::list() },
        { "URLToPath", Array { fileURL, QUrl::fromLocalFile(missing) }, Array { file } },
        { "URLToAlias", Array { fileURL, QUrl::fromLocalFile(missing) }, nil },
        { "URLToAlias", Descriptor::alias(file), Descriptor::alias(file) },
    });
}

TEST_F(BuiltInConversions, OnlyLocalURLsBecomeFiles)
{
    // Two of the six lead to the file: the file URL whose host is localhost, and the bare path
    // without scheme or host.
    const Array urls { QUrl("https://host" + file), QUrl("//host" + file), QUrl("file://host" + file),
        QUrl("mailto:" + file), QUrl("file://localhost" + file), QUrl(file) };
    check({
        { "URLToPath", urls, Array { file, file } },
        { "URLToAlias", urls, aliasList({ file, file }) },
    });
}

// A name that is not UTF-8 is found, and handed on between texts, paths, URLs and aliases by its bytes.
TEST_F(BuiltInConversions, KeepTheBytesOfANameThatIsNotUtf8)
{
    // The byte E9 alone is no valid UTF-8, so decoding the name in the ordinary way would lose it.
    const QString latin = scratchPath(FileNames::text("caf\xe9 #1.txt"));
    // The shell creates the file, independently of the name handling under test. Octal 351 is the
    // byte E9, and "$0" is the scratch folder passed after the script.
    ASSERT_EQ(
        runProgram("/bin/sh", { "-c", R"sh(: >"$0"/"$(printf 'caf\351 #1.txt')")sh", scratchPath() }).exitCode, 0);
    const QUrl url = FileNames::urlForPath(latin);
    const QString urlText = url.toString(QUrl::FullyEncoded);
    // One escaped byte, %E9, must stand here; an "é" encoded as UTF-8 would read %C3%A9.
    ASSERT_TRUE(urlText.endsWith("/caf%E9%20%231.txt"));

    EXPECT_EQ(KTConverter::bestGuessOfTypeOfData(Array { latin }), QString(TypeId::CocoaPath));
    check({
        { "StringToPath", Array { latin, urlText }, Array { latin, latin } },
        { "StringToURL", Array { latin }, Array { url } },
        { "URLToPath", Array { url, QUrl::fromEncoded(urlText.toLatin1()) }, Array { latin, latin } },
        { "URLToString", Array { url }, Array { urlText } },
        { "PathToAlias", Array { latin }, aliasList({ latin }) },
        { "AliasToPath", aliasList({ latin }), Array { latin } },
        { "AliasToURL", aliasList({ latin }), Array { url } },
        { "URLToAlias", Array { url }, aliasList({ latin }) },
    });
}

TEST_F(BuiltInConversions, AreNamedAndCopiedLikeOtherActions)
{
    // The copy has to keep the name, the category and a working conversion.
    const auto copy = KTBuiltInConversionActionNamed("KTConvertAttributedStringToString")->copy();

    EXPECT_EQ(copy->name(), "Convert com.vantrel.cocoa.attributed-string to com.vantrel.cocoa.string");
    EXPECT_EQ(copy->categories(), QStringList { "Conversion/Filter" });
    EXPECT_EQ(copy->_runConversionActionWithInput(Array { AttributedText("a") }), Value(Array { "a" }));
    EXPECT_FALSE(KTBuiltInConversionActionNamed("KTEmptyConversion")->acceptsDictionary());
    // The lookup covers conversions, so the name of another action class finds nothing.
    EXPECT_FALSE(KTBuiltInConversionActionNamed("KTAction"));
}

} // namespace kestrune
