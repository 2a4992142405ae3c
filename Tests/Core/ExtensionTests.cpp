/*
 * Pins down the small helpers for localized strings, errors, tokens, collections, versions, URLs
 * and attributed text. The tests are independent of each other and mostly compare one call with
 * one literal answer, so the tables of cases show where the helpers draw their lines. Several
 * write to the scratch or home folder, or to the user defaults, because the helper under test
 * reads from there.
 */
#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Core/KTTextExtensions.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Support/Testing.h"

#include <QDir>

namespace kestrune {
namespace {

TEST(Framework, ShowsRealQuotationMarksFromTheDefaultTableUnderAnyOfItsNames)
{
    // The empty name, the plain name and both quoted forms reach the same table. A table that does
    // not exist gives the key back.
    for (const char* table : { "", "Localizable", "\"Localizable\"", "\"\"" })
        EXPECT_EQ(_KTKestruneFrameworkString(table, "\\U201C%@\\U201D"), "“%@”") << table;
    EXPECT_EQ(_KTKestruneFrameworkString("Missing", "key"), "key");
}

TEST(Framework, APercentSignInATemplatesArgumentStaysLiteral)
{
    // The arguments hold %d and %@ themselves, so inserted text must not be searched for
    // placeholders again.
    EXPECT_EQ(KTLocalizedStringWithTemplate("%1$[Scaling by %@]@ %@", "a%d.png", "50%@"), "Scaling by 50%@ “a%d.png”");
    EXPECT_EQ(KTLocalizedStringWithTemplate("%[Scaling]@ by %@", {}, "50%"), "Scaling by 50%");
}

TEST(Framework, TakesTheStubFromTheDebugFolder)
{
    const CapturedLog log;
    QDir().mkpath(scratchPath("Application Stub.app"));
    // The setting names the folder that holds the stub, not the stub itself.
    UserDefaults::standard().set("KTDebugDirectory", scratchPath());
    EXPECT_EQ(_KTKestruneApplicationStubBundle()->path(), scratchPath("Application Stub.app"));
    EXPECT_TRUE(log.contains("Using Kestrune Application Stub at " + scratchPath()));
}

TEST(Errors, NothingGivesNoErrorButEmptyGivesOne)
{
    EXPECT_FALSE(KTErrorWithInfo(std::nullopt));
    EXPECT_FALSE(KTErrorWithMessage(std::nullopt));
    // An empty dictionary carries no number, so the code falls back to -212.
    EXPECT_EQ(KTErrorWithInfo(Dictionary()).code(), -212);
    EXPECT_EQ(KTErrorWithMessage("").details(),
        (Dictionary { { "NSVantrelScriptErrorMessage", "" }, { "NSVantrelScriptErrorNumber", -212 } }));
}

TEST(Tokens, AreFoundBetweenDelimiters)
{
    // A token runs from an opening to the first closing bracket, so a second opening inside it is
    // plain text. Leading space is cut and trailing space kept, empty and unclosed tokens are
    // dropped, and a token may run on from one array element into the next. The long row holds
    // half a million openings that are never closed.
    const std::pair<Value, QStringList> cases[] = {
        { "$( x)$()a$(", { "x" } },
        { Array { "a $(x", " ) $(y)" }, { "x ", "y" } },
        { "$(a$(b) c)", { "a$(b" } },
        { QString("$(").repeated(500'000), {} },
        { 5, {} },
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(variableTokensIn(text), tokens);
    EXPECT_EQ(tokensBetweenBeginningDelimiter("|a||b|", "|", "|"), (QStringList { "a", "b" }));
}

TEST(Collections, ReplacingGoesIntoDictionariesButNotIntoNestedArrays)
{
    const Value value = Dictionary { { "inner", Dictionary { { "list", Array { "xa", Array { "x" }, 1 } } } } };
    // The answer is a new value: "xa" becomes "ya" there and stays in the original, while the
    // nested array and the number pass through.
    EXPECT_EQ(_replaceOccurrencesOfString(value, "x", "y")["inner"]["list"], (Array { "ya", Array { "x" }, 1 }));
    EXPECT_EQ(value["inner"]["list"].toArray()[0], "xa");
}

TEST(Collections, OverwritingAddsNoKeysAndIdentityIsNotEquality)
{
    const Dictionary dictionary { { "a", 1 }, { "b", 1 } };
    // The dictionary is const and changes all the same, because the entries are reached through a
    // shared handle. Only copy() gives separate ones.
    overwriteEntriesFromDictionary(dictionary, Dictionary { { "a", 2 }, { "c", 2 } });
    EXPECT_EQ(dictionary, (Dictionary { { "a", 2 }, { "b", 1 } }));

    const Array twins { dictionary.copy(), dictionary };
    // The copy at 0 is equal but not identical, so identity finds 1 and equality stops at 0. A
    // missing object is passed over here but throws in indexSetOfObjects.
    EXPECT_EQ(indicesOfObjectsIdenticalTo(twins, Array { dictionary, "absent" }), IndexSet { 1 });
    EXPECT_EQ(indexSetOfObjects(twins, Array { dictionary }), IndexSet { 0 });
    EXPECT_ANY_THROW(indexSetOfObjects(twins, Array { "absent" }));
}

TEST(Strings, VersionsCompareByTheirFirstTwoNumbers)
{
    // The parts compare as numbers, so 9 is below 10. Letters and a third number do not count, and
    // a version without a second number gives 0 against anything here.
    EXPECT_EQ(kt_compareToVersion("1.9", "1.10"), -1);
    EXPECT_EQ(kt_compareToVersion("2.0b", "1.10"), 1);
    EXPECT_EQ(kt_compareToVersion("1.2.3", "1.2.4"), 0);
    EXPECT_EQ(kt_compareToVersion("3", "1.0"), 0);
}

TEST(Strings, GuessesAtURLsAndPaths)
{
    // The uuid piece is skipped, and c, which follows an empty piece, is not in the answer.
    EXPECT_EQ(splitURLs("feeds:a& uuid:1&b&&c"), (QStringList { "feed://a", "feed://b" }));
    EXPECT_EQ(splitURLs("feeds:"), QStringList());

    const QString file = writeFile(QDir::homePath() + "/a#b", "");
    // The # stays part of the file name instead of starting a fragment.
    EXPECT_EQ(bestGuessAtURL("~/a#b")->toLocalFile(), file);
    EXPECT_EQ(bestGuessAtURL("https://a.example/x y")->toEncoded(), "https://a.example/x%20y");
    EXPECT_FALSE(bestGuessAtURL("http://[bad"));
    EXPECT_EQ(bestGuessAtPath("file:///a%20b/c/"), "/a b/c");
    EXPECT_EQ(bestGuessAtPath("file://localhost/a"), "/a");
    // A host other than localhost is refused, and so is an encoded null byte, which would end the
    // path early in C calls.
    EXPECT_FALSE(bestGuessAtPath("file://server/etc/passwd"));
    EXPECT_FALSE(bestGuessAtPath("file:///etc/passwd%00.png"));
    EXPECT_EQ(bestGuessAtPath("~/a#b"), file);
}

TEST(Texts, AttachmentsAreDroppedOrSpelledOut)
{
    const auto token = std::make_shared<TextAttachment>(TextAttachment { "$(x)" });
    AttributedText text("a", Dictionary { { TextAttribute::Bold, true } });
    text.append("b");
    text.appendAttachment(token);
    // An attachment without text still takes up a position, but spells out as nothing.
    text.appendAttachment(std::make_shared<TextAttachment>());
    text.append("c");

    EXPECT_EQ(KTPlainTextFromAttributedString(text), "abc");
    EXPECT_EQ(stringIncludingAttachments(text), "ab$(x)c");
    EXPECT_EQ(stringIncludingAttachmentsAsArray(text), (QStringList { "ab", "$(x)", "c" }));
    EXPECT_EQ(rangeOfAttachment(text, token.get()), (Range { 2, 1 }));
    // Empty strings and values that are not text are left out before joining, so no double
    // separator appears. One attributed element makes the whole result attributed.
    EXPECT_EQ(KTStringObjectWithArray(Array { "", "a", 1, "b" }, "\n"), "a\nb");
    EXPECT_EQ(KTStringObjectWithArray(Array { "a", AttributedText("b") }, "\n"), Value(AttributedText("a\nb")));
}

TEST(Texts, ATokenCountsAsOnePosition)
{
    // In "abc", token, "de" the token holds position 3. Index 3 therefore inserts before it, 4
    // after it, and 5 splits "de"; an index past the end appends.
    const std::pair<int, Array> cases[] = {
        { 0, { "S", "abc", "$(x)", "de" } },
        { 2, { "ab", "S", "c", "$(x)", "de" } },
        { 3, { "abc", "S", "$(x)", "de" } },
        { 4, { "abc", "$(x)", "S", "de" } },
        { 5, { "abc", "$(x)", "d", "S", "e" } },
        { 99, { "abc", "$(x)", "de", "S" } },
    };
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(_KTTokenField_objectArrayByInsertingString(Array { "abc", "$(x)", "de" }, "S", index), expected);
}

} // namespace
} // namespace kestrune
