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
        EXPECT_FALSE(action->hasOutputAsArrayOfResultsItems());
        const auto richText = action->richTextOutput();
        EXPECT_EQ(richText ? Value(richText->string()) : Value(), text);
        EXPECT_EQ(action->countOfOutput(), count);

        const auto items = action->outputAsArrayOfResultsItems();
        EXPECT_EQ(items ? items->size() : -1, output.isNil() ? -1 : count);
        EXPECT_EQ(action->outputAsArrayOfResultsItems(), items);
    }
}

TEST(Output, RichTextKeepsItsAttributes)
{
    const AttributedText bold("a", { { TextAttribute::Bold, true } });
    const auto action = TestAction::create({ .provides = { TypeId::CocoaAttributedString } });
    action->setOutput(Array { bold, "b" });

    AttributedText expected("(\n");
    expected.append(bold);
    expected.append(",\n\nb\n)");
    EXPECT_EQ(action->richTextOutput(), expected);
}

TEST(Output, AnItemThatNamesAFileHasItsIcon)
{
    writeFile(QDir::homePath() + "/note.txt", "");
    const KTResultsItem file("~/note.txt");
    EXPECT_EQ(file.iconPath(), QDir::homePath() + "/note.txt");
    EXPECT_EQ(file.imageTitle(), "note.txt");
    EXPECT_TRUE(file.icon());
    EXPECT_FALSE(KTResultsItem("~/missing.txt").icon());

    // Also when the name is not UTF-8.
    ASSERT_EQ(runProgram("/bin/sh", { "-c", R"sh(: >"$0/$(printf 'caf\351.txt')")sh", QDir::homePath() }).exitCode, 0);
    const QString latin = QDir::homePath() + "/" + FileNames::text("caf\xe9.txt");
    const KTResultsItem latinFile(latin);
    EXPECT_EQ(latinFile.iconPath(), latin);
    EXPECT_EQ(latinFile.imageTitle(), FileNames::text("caf\xe9.txt"));
    EXPECT_TRUE(latinFile.icon());
}

} // namespace
} // namespace kestrune
