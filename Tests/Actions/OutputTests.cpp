/*
 * Checks how an action presents its output and its last error, and how a results item finds the
 * icon of a file. Output values are set directly, without a run, and then read back as rich text,
 * as a count and as a list of items. Errors are likewise written straight into the definition.
 */
#include "Engine/Actions/KTResultsItem.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Actions/ActionTesting.h"

#include <QDir>

namespace kestrune {
namespace {

TEST(Output, IsRenderedCountedAndListed)
{
    const struct {
        // Text in a list is quoted, and the number 2 is rendered as "2" in quotes too. An empty
        // descriptor has no text but still counts as one result, unlike nil, which counts as none.
        Value output;
        Value text;
        qsizetype count;
    } cases[] = {
        { Array { "a", 2, "a" }, "(\n  \"a\",\n  \"2\",\n  \"a\"\n)", 3 },
        { Array(), "(\n)", 0 },
        { "a", "a", 1 },
        { Descriptor::list({ Descriptor::integer(1), Descriptor::text("b") }), "{1, \"b\"}", 2 },
        { Descriptor(), {}, 1 },
        { {}, {}, 0 },
    };
    const auto action = TestAction::create();
    for (const auto& [output, text, count] : cases) {
        action->setOutput(output);
        // The items are made on request, and new output must discard those of the previous case.
        // Otherwise this check would fail from the second case on.
        EXPECT_FALSE(action->hasOutputAsArrayOfResultsItems());
        const auto richText = action->richTextOutput();
        EXPECT_EQ(richText ? Value(richText->string()) : Value(), text);
        EXPECT_EQ(action->proxyRichTextOutput(), richText);
        EXPECT_EQ(action->countOfOutput(), count);

        const auto items = action->outputAsArrayOfResultsItems();
        // The -1 keeps two cases apart: nil output has no list at all, while an empty array has a
        // list of 0 items.
        EXPECT_EQ(items ? items->size() : -1, output.isNil() ? -1 : count);
        EXPECT_EQ(action->outputAsArrayOfResultsItems(), items);
    }
}

TEST(Output, RichTextKeepsItsAttributes)
{
    const AttributedText bold("a", { { TextAttribute::Bold, true } });
    const auto action = TestAction::create({ .provides = { TypeId::CocoaAttributedString } });
    action->setOutput(Array { bold, "b" });

    // With attributed output the elements are not quoted, and a blank line follows the comma.
    AttributedText expected("(\n");
    expected.append(bold);
    expected.append(",\n\nb\n)");
    EXPECT_EQ(action->richTextOutput(), expected);
}

TEST(Output, TheErrorOfARunElsewhereIsCopiedAsItIsStored)
{
    const Dictionary stored { { KTActionKey::LastErrorNumber, -1728 },
        { KTActionKey::LastErrorString, "Can't get it." }, { KTActionKey::LastErrorRange, "{12, 4}" } };
    const auto remote = TestAction::create();
    remote->definition().addEntries(stored);
    EXPECT_EQ(remote->proxyErrorNumber(), -1728);
    EXPECT_EQ(remote->proxyErrorString(), "Can't get it.");
    EXPECT_EQ(remote->proxyErrorRange(), "{12, 4}");
    // The stored text "{12, 4}" is parsed here, whereas the proxy form above returns it untouched.
    EXPECT_EQ(remote->errorRange(), Range(12, 4));

    // The text as it is, not as the range that it is read as; and what is absent stays absent.
    remote->definition().set(KTActionKey::LastErrorRange, "12 4");
    EXPECT_EQ(remote->proxyErrorRange(), "12 4");
    EXPECT_EQ(remote->errorRange().toString(), "{12, 4}");
    const auto clean = TestAction::create();
    EXPECT_TRUE(clean->proxyErrorNumber().isNil());
    EXPECT_TRUE(clean->proxyErrorString().isNil());
    EXPECT_TRUE(clean->proxyErrorRange().isNil());
}

TEST(Output, AnItemThatNamesAFileHasItsIcon)
{
    writeFile(QDir::homePath() + "/note.txt", "");
    const KTResultsItem file("~/note.txt");
    EXPECT_EQ(file.iconPath(), QDir::homePath() + "/note.txt");
    EXPECT_EQ(file.imageTitle(), "note.txt");
    EXPECT_TRUE(file.icon());
    // The path alone isn't enough for an icon, since the file must exist.
    EXPECT_FALSE(KTResultsItem("~/missing.txt").icon());

    // Also when the name is not UTF-8.
    ASSERT_EQ(runProgram("/bin/sh", { "-c", R"sh(: >"$0/$(printf 'caf\351.txt')")sh", QDir::homePath() }).exitCode, 0);
    // The shell's octal 351 and the hexadecimal e9 are the same byte, which isn't valid UTF-8
    // before a dot. The text made from it must lead back to exactly that file name.
    const QString latin = QDir::homePath() + "/" + FileNames::text("caf\xe9.txt");
    const KTResultsItem latinFile(latin);
    EXPECT_EQ(latinFile.iconPath(), latin);
    EXPECT_EQ(latinFile.imageTitle(), FileNames::text("caf\xe9.txt"));
    EXPECT_TRUE(latinFile.icon());
}

} // namespace
} // namespace kestrune
