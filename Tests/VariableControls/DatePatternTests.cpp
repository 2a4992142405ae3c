/*
 * Checks how a date pattern is cut into pieces, how each piece is shown and how a token field
 * edits them. The first three tests call the delegate directly, mostly through its static
 * functions. The fixture's tests drive an editable and a read-only field in a shown window. Both
 * fields share one delegate whose callback counts edits, so a test can tell a user's change from a
 * value set by code.
 */
#include "Engine/Variables/Views/KTVariablesEditorDateFormatDelegate.h"
#include "Platform/Widgets/Clipboard.h"
#include "Platform/Widgets/Tokens/TokenField.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace kestrune {
namespace {

using Delegate = KTVariablesEditorDateFormatDelegate;

const QString token = QString(QChar::ObjectReplacementCharacter);

TEST(DatePatternPieces, AreRunsOfOneLetterAndLiteralTextThatJoinBackToThePattern)
{
    // Fields need no separator between them, as a new letter starts a new piece: HHmmss gives HH,
    // mm and ss. A doubled apostrophe outside quotes opens no quotation, so the h in ''h''mm is
    // still a field. A quote left open makes the rest literal.
    const std::pair<QString, QStringList> cases[] = {
        { "EEEE, MMMM d, yyyy", { "EEEE", ", ", "MMMM", " ", "d", ", ", "yyyy" } },
        { "h:mm a", { "h", ":", "mm", " ", "a" } },
        { "HHmmss", { "HH", "mm", "ss" } },
        // Quoted letters are literal, and a doubled apostrophe stays with the text around it.
        { "h 'o''clock' a", { "h", " 'o''clock' ", "a" } },
        { "'at' HH", { "'at' ", "HH" } },
        { "yyyy''", { "yyyy", "''" } },
        { "''h''mm", { "''", "h", "''", "mm" } },
        { "'dd", { "'dd" } },
        { "", {} },
    };
    for (const auto& [pattern, pieces] : cases) {
        const Array found = Delegate::representedObjectsForPattern(pattern);
        EXPECT_EQ(found, Array(pieces)) << qPrintable(pattern);
        // The quotes stay in the pieces, which is what lets a plain join restore the pattern.
        EXPECT_EQ(found.join(), pattern);
    }
}

TEST(DatePatternPieces, ShowTheSampleDateAndTheirWidths)
{
    // The sample moment is a Tuesday, 5 January of a year ending in 99, at 19:08:09, so h gives 7
    // and HH gives 19. Literal pieces lose their quotes, and letters without a sample value, such
    // as JJ, are shown as they are.
    const std::pair<QString, QString> shown[] = { { "EEEE", "Tuesday" }, { "MMM", "Jan" }, { "d", "5" }, { "yy", "99" },
        { "h", "7" }, { "HH", "19" }, { "mm", "08" }, { "ss", "09" }, { "a", "PM" }, { " 'o''clock' ", " o'clock " },
        { ", ", ", " }, { "'dd", "dd" }, { "JJ", "JJ" }, { "t", "t" } };
    for (const auto& [piece, text] : shown)
        EXPECT_EQ(Delegate::displayStringForPattern(piece), text) << qPrintable(piece);

    // Hour formats are titled with their range, as the sample hour would read 7 for both h and K.
    const std::pair<QString, QString> titles[]
        = { { "h", "1-12" }, { "HH", "00-23" }, { "K", "0-11" }, { "kk", "01-24" }, { "MMMM", "January" } };
    for (const auto& [piece, title] : titles)
        EXPECT_EQ(Delegate::displayValueForPattern(piece), title) << qPrintable(piece);

    // A piece is offered its whole family of formats. The list need not hold the piece itself: y
    // is offered just yy and yyyy. An empty list means there is nothing to choose.
    EXPECT_EQ(Delegate::formatsForPattern("kk"), (QStringList { "h", "hh", "H", "HH", "K", "KK", "k", "kk" }));
    EXPECT_EQ(Delegate::formatsForPattern("Z"), (QStringList { "z", "zzzz", "v", "vvvv", "Z" }));
    EXPECT_EQ(Delegate::formatsForPattern("y"), (QStringList { "yy", "yyyy" }));
    EXPECT_EQ(Delegate::formatsForPattern("SSS"), (QStringList { "S", "SS", "SSS", "SSSS", "SSSSS" }));
    EXPECT_EQ(Delegate::formatsForPattern("G"), QStringList());
    EXPECT_EQ(Delegate::formatsForPattern(", "), QStringList());
}

TEST(DatePatternPieces, TypedTextIsQuotedWhenThePatternWouldReadIt)
{
    TokenField field;
    Delegate delegate;
    // Letters need quotes, digits and punctuation do not. An apostrophe is doubled in either case,
    // so a lone one becomes '' without quotes around it.
    const std::pair<QString, QString> cases[] = { { "", "" }, { ", ", ", " }, { " - 5.", " - 5." }, { "at", "'at'" },
        { "o'clock", "'o''clock'" }, { "'", "''" }, { "''", "''''" } };
    for (const auto& [typed, piece] : cases)
        EXPECT_EQ(delegate.representedObjectForEditingString(field, typed), Value(piece)) << qPrintable(typed);
}

/// A custom pattern field and a sample field, which share their delegate as in the variables editor.
class DatePatternField : public testing::Test {
protected:
    DatePatternField()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&custom);
        layout->addWidget(&sample);
        sample.setReadOnly(true);
        custom.setDelegate(delegate);
        sample.setDelegate(delegate);
        window.resize(400, 100);
        showAndActivate(window);
        custom.setFocus();
    }

    void show(TokenField& field, const QString& pattern)
    {
        field.setObjectValue(Delegate::representedObjectsForPattern(pattern));
    }

    /// Clicks the token's arrow, and answers the menu that opens.
    QMenu* openMenu(int position)
    {
        const QRect rect = custom.tokenRect(position).toRect();
        // The arrow sits at the token's right end, so the click lands 4 pixels inside that edge.
        // The result is null when no menu opened.
        QTest::mouseClick(custom.viewport(), Qt::LeftButton, {}, { rect.right() - 4, rect.center().y() });
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    int edits = 0;
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>([this] { ++edits; });
    // The layout makes both fields children of the window. Members are destroyed in reverse order,
    // so the fields, declared after it, are gone before the window deletes its children.
    QWidget window;
    TokenField custom;
    TokenField sample;
};

TEST_F(DatePatternField, QuotedTextSurvivesTheFieldAndTheClipboard)
{
    const QString pattern = "h 'o''clock' a";
    show(custom, pattern);
    EXPECT_EQ(custom.toPlainText(), token + " o'clock " + token);
    EXPECT_EQ(custom.stringValue(), pattern);

    custom.selectAll();
    QTest::keySequence(&custom, QKeySequence::Cut);
    EXPECT_EQ(Clipboard::contents().text(), pattern);
    EXPECT_EQ(custom.stringValue(), "");
    custom.paste();
    EXPECT_EQ(custom.objectValue(), Delegate::representedObjectsForPattern(pattern));
    EXPECT_EQ(custom.toPlainText(), token + " o'clock " + token);
    EXPECT_EQ(edits, 2);

    // Empty text adds nothing, and is no edit.
    auto empty = std::make_unique<QMimeData>();
    empty->setText("");
    Clipboard::setContents(std::move(empty));
    custom.paste();
    EXPECT_EQ(custom.stringValue(), pattern);
    EXPECT_EQ(edits, 2);
}

TEST_F(DatePatternField, ASampleFieldShowsEveryPieceAsATokenWithoutAMenu)
{
    show(sample, "h 'o''clock' a");
    // Literal text is a token too in the read-only field, while the editable one shows it as plain
    // text.
    EXPECT_EQ(sample.toPlainText(), token + token + token);
    for (const Value& piece : Delegate::representedObjectsForPattern("MMMM h a"))
        EXPECT_FALSE(delegate->hasMenu(sample, piece)) << qPrintable(piece.toString());

    // The same delegate answers by the field it is asked about. Pieces without alternative formats
    // have no menu here either.
    show(custom, "MMMM h a");
    EXPECT_TRUE(delegate->hasMenu(custom, "MMMM"));
    EXPECT_TRUE(delegate->hasMenu(custom, "h"));
    EXPECT_FALSE(delegate->hasMenu(custom, "a"));
    EXPECT_FALSE(delegate->hasMenu(custom, " "));
    EXPECT_FALSE(delegate->hasMenu(custom, "G"));
}

TEST_F(DatePatternField, ATokensMenuChangesItsWidthInTheFieldAlone)
{
    // The pane's own pieces, which must stay as they are until it takes the field's pattern.
    const Array pieces = Delegate::representedObjectsForPattern("MMMM d");
    custom.setObjectValue(pieces);
    QMenu* menu = openMenu(0);
    ASSERT_TRUE(menu);
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList { "1", "01", "Jan", "January" }));

    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(custom.stringValue(), "MM d");
    EXPECT_EQ(custom.toPlainText(), token + " " + token);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(pieces, (Array { "MMMM", " ", "d" }));
    custom.undo();
    EXPECT_EQ(custom.stringValue(), "MMMM d");
}

TEST_F(DatePatternField, AMenuChosenAfterTheFieldChangedDoesNothing)
{
    show(custom, "MMMM d");
    QMenu* menu = openMenu(0);
    ASSERT_TRUE(menu);
    // Position 0 holds a token again, but not the one the menu was opened for, so the choice must
    // not reach it.
    show(custom, "yyyy");
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_EQ(custom.stringValue(), "yyyy");
    EXPECT_EQ(edits, 0);
}

TEST_F(DatePatternField, TypedTextBecomesLiteralAndMarksTheEdit)
{
    show(custom, "EEEE");
    custom.moveCursor(QTextCursor::End);
    QTest::keyClicks(&custom, ", ");
    EXPECT_EQ(custom.stringValue(), "EEEE, ");
    EXPECT_GT(edits, 0);
    QTest::keyClicks(&custom, "o'clock");
    QTest::keyClick(&custom, Qt::Key_Return);
    // Return converts the comma typed earlier and o'clock together, as one literal piece with one
    // pair of quotes.
    EXPECT_EQ(custom.stringValue(), "EEEE', o''clock'");
    EXPECT_EQ(custom.toPlainText(), token + ", o'clock");

    // An edited token turns into the text it showed.
    QTest::mouseDClick(custom.viewport(), Qt::LeftButton, {}, custom.tokenRect(0).center().toPoint());
    // Tuesday runs into the literal text behind it, so both end up within one pair of quotes.
    QTest::keyClick(&custom, Qt::Key_Return);
    EXPECT_EQ(custom.stringValue(), "'Tuesday, o''clock'");
}

} // namespace
} // namespace kestrune
