/*
 * Drives the token field in which an action's parameter mixes typed text with variables, by
 * keyboard, input method, clipboard, drag and menu. One value exists in several forms that the
 * tests compare: the pieces in the field, the tokenizedValue property, the parameter string that
 * names a variable by its UUID, and the text at run time with the variable's value put in. The
 * last test leaves variables aside and checks a plain field with a delegate of its own.
 */
#include "Engine/Variables/Views/KTTokenField.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Widgets/Clipboard.h"
#include "Platform/Widgets/Drag.h"
#include "Tests/VariableControls/ControlTesting.h"

#include <QAbstractItemView>
#include <QMenu>

#include <thread>

namespace kestrune {
namespace {

class VariableField : public ControlTest {
protected:
    /// A field that holds "a ", the variable's token and " b".
    KTTokenField& filledField()
    {
        action->parameters().set("p", "a " + token + " b");
        return load<KTTokenField>("bindValue");
    }

    // Declared before the token string, which is derived from it; members are initialised in this
    // order.
    std::shared_ptr<KTVariable> variable = addText("Greeting", "hello");
    QString token = variable->UUIDWithVariableForm();
};

TEST_F(VariableField, ATokenIsOnePositionAndComesBackWithUndo)
{
    KTTokenField& field = filledField();
    // The letter a and the space take positions 0 and 1 and the token position 2, so three steps
    // right end just behind it.
    QTest::keyClick(&field, Qt::Key_Right);
    QTest::keyClick(&field, Qt::Key_Right);
    QTest::keyClick(&field, Qt::Key_Right);
    QTest::keyClicks(&field, "!");
    EXPECT_EQ(property("tokenizedValue"), Value(Array { "a ", token, "! b" }));
    EXPECT_EQ(valueAtRun(), Value("a hello! b"));

    QTest::keyClick(&field, Qt::Key_Left);
    // After Left the cursor is between the token and the exclamation mark, so one Backspace
    // removes the whole token.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(parameter(), Value("a ! b"));
    QTest::keySequence(&field, QKeySequence::Undo);
    EXPECT_EQ(field.tokenAt(2), Value(token));
    EXPECT_EQ(parameter(), Value("a " + token + "! b"));
}

TEST_F(VariableField, ShowsTheStoredPiecesAndFollowsTheParameter)
{
    action->parameterProperties().ensureDictionary("p").set("tokenizedValue", Array { token, "\r\n$(unknown)" });
    workflow->setHasUnsavedChanges(false);
    KTTokenField& field = load<KTTokenField>("bindValue");
    // The line break is shown as one newline, but objectValue() below still returns the stored
    // pair of characters, as the text was not edited.
    EXPECT_EQ(field.toPlainText(), QString(QChar::ObjectReplacementCharacter) + "\n$(unknown)");
    // Text that was not typed is not up for acceptance.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.objectValue(), (Array { token, "\r\n$(unknown)" }));
    EXPECT_FALSE(workflow->hasUnsavedChanges());

    // A new parameter value displaces the stored pieces, which no longer match it.
    action->parameters().set("p", "other");
    EXPECT_EQ(field.toPlainText(), "other");
    EXPECT_EQ(valueAtRun(), Value("other"));
}

TEST_F(VariableField, AcceptsTypedReferencesOnReturn)
{
    KTTokenField& field = load<KTTokenField>("bindValue");
    // A bare name has to be the whole text to be accepted, so a leading space is enough to keep
    // Greeting as text. The UUID form is recognised behind other text as well. An unknown name in
    // $() stays as typed.
    const std::pair<QString, Array> cases[] = { { "Greeting", { token } }, { "$(Greeting)", { token } },
        { variable->UUID(), { token } }, { "  " + token, { "  ", token } }, { " Greeting", { " Greeting" } },
        { "$(Nobody)", { "$(Nobody)" } }, { "say Greeting", { "say Greeting" } } };
    for (const auto& [typed, accepted] : cases) {
        field.setObjectValue({});
        QTest::keyClicks(&field, typed);
        EXPECT_EQ(field.objectValue(), Array { typed });
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(field.objectValue(), accepted) << qPrintable(typed);
    }
}

TEST_F(VariableField, CompletesANameWithinTextAndTakesInputMethods)
{
    KTTokenField& field = load<KTTokenField>("bindValue");
    // Completion looks at the last word and opens with its second letter: G is too short, Gr is
    // enough.
    QTest::keyClicks(&field, "say G");
    EXPECT_FALSE(QApplication::activePopupWidget());
    QTest::keyClicks(&field, "r");
    ASSERT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Tab);
    EXPECT_EQ(field.objectValue(), (Array { "say ", token }));

    QInputMethodEvent composing("k", {});
    QApplication::sendEvent(&field, &composing);
    EXPECT_EQ(parameter(), Value("say " + token));
    QInputMethodEvent committed;
    committed.setCommitString("か");
    QApplication::sendEvent(&field, &committed);
    EXPECT_EQ(field.objectValue(), (Array { "say ", token, "か" }));
}

TEST_F(VariableField, FollowsRenamesFromAnyThreadAndRemovals)
{
    KTTokenField& field = filledField();
    // The token's width follows the variable's name, so the end of the text shows whether a rename
    // has reached the field. The cursor goes there anew at each call.
    const auto endOfText = [&] {
        field.moveCursor(QTextCursor::End);
        return field.cursorRect().left();
    };
    const int before = endOfText();
    std::thread([&] { variable->setName("A much longer greeting"); }).join();
    EXPECT_TRUE(waitUntil([&] { return endOfText() > before; }));

    workflow->removeVariable(variable);
    // The two texts around the token join into one piece, which keeps both spaces.
    EXPECT_EQ(property("tokenizedValue"), Value(Array { "a  b" }));
    EXPECT_EQ(parameter(), Value("a  b"));
}

TEST_F(VariableField, CopiesValuesForOthersAndTokensForKestrune)
{
    KTTokenField& field = filledField();
    field.selectAll();
    QTest::keySequence(&field, QKeySequence::Cut);
    // The plain text carries the value hello, while the paste below still brings back the token
    // and reuses the variable that is there.
    EXPECT_EQ(Clipboard::contents().text(), "a hello b");
    EXPECT_EQ(parameter(), Value(""));
    field.paste();
    EXPECT_EQ(field.objectValue(), (Array { "a ", token, " b" }));
    EXPECT_EQ(workflow->variables().size(), 1);
}

TEST_F(VariableField, ADroppedVariableJoinsTheWorkflowOnce)
{
    KTTokenField& field = filledField();
    QList<Value> ended;
    const Subscription observation = NotificationCenter::observe(
        KTWorkflowViewDraggingEndedNotification, [&](const Notification& notice) { ended.append(notice.object); });
    const auto foreign = std::make_shared<KTVariable>("Foreign", KTVariableIdentifier::Text, "x");
    // At x = 400 the drop falls behind the text. The same variable comes twice, yet the workflow
    // gains just one, which makes 2 with Greeting.
    ASSERT_TRUE(drop(*field.viewport(), { 400, 8 }, Array { foreign, "-", foreign }));
    EXPECT_EQ(ended, QList<Value> { action->UUID() });
    EXPECT_EQ(workflow->variables().size(), 2);
    EXPECT_EQ(valueAtRun(), Value("a hello bx-x"));
}

TEST_F(VariableField, ATokenIsDraggedWithinItsField)
{
    KTTokenField& field = filledField();
    const auto carrier = Drag::replace([&](const QMimeData& contents, Qt::DropActions) {
        return drop(*field.viewport(), { 400, 8 }, contents) ? Qt::CopyAction : Qt::IgnoreAction;
    });
    const QPoint start = field.tokenRect(2).center().toPoint();
    QTest::mousePress(field.viewport(), Qt::LeftButton, {}, start);
    // 60 pixels are enough to start a drag. The token moves although the drop answers with a copy,
    // and one undo takes back both the removal and the insertion.
    QTest::mouseMove(field.viewport(), start + QPoint(60, 0));
    EXPECT_EQ(field.objectValue(), (Array { "a  b", token }));
    field.undo();
    EXPECT_EQ(field.objectValue(), (Array { "a ", token, " b" }));
}

TEST_F(VariableField, OpensTheEditorFromATokenAndItsMenu)
{
    KTTokenField& field = filledField();
    const QRect rect = field.tokenRect(2).toRect();
    QTest::mouseDClick(field.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(window.edited, KTVariableList { variable });

    QTest::mouseClick(field.viewport(), Qt::LeftButton, {}, { rect.right() - 5, rect.center().y() });
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    menu->actions().last()->trigger();
    EXPECT_EQ(window.edited.size(), 2);
}

TEST_F(VariableField, MakesANewVariableFromTheSelectionOrAtTheClick)
{
    KTTokenField& field = filledField();
    // Nothing is selected, so the variable goes to position 3, right behind the token. Its initial
    // value is Text.
    field.makeNewVariable(3);
    EXPECT_EQ(valueAtRun(), Value("a helloText b"));

    field.moveCursor(QTextCursor::End);
    field.moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    // With b selected, position 0 is ignored: the variable replaces the selection and takes its
    // text as name and value, so the result of a run stays the same.
    field.makeNewVariable(0);
    ASSERT_EQ(window.edited.size(), 2);
    EXPECT_EQ(window.edited[1]->name(), "b");
    EXPECT_EQ(field.objectValue().lastObject(), Value(window.edited[1]->UUIDWithVariableForm()));
    EXPECT_EQ(valueAtRun(), Value("a helloText b"));
}

TEST_F(VariableField, WithAFormatterHoldsOneNumberOrOneVariable)
{
    struct Numbers : KTTokenFieldFormatter {
        QString stringForObjectValue(const Value& object) const override { return object.description(); }
        // toInt() gives 0 for text such as 12x, which becomes nil, so the field turns down the x
        // and stays at 12.
        Value objectValueForString(const QString& text) const override { return text.toInt() ? text.toInt() : Value(); }
    };
    KTTokenField& field = load<KTTokenField>("bindValue");
    field.setFormatter(std::make_shared<Numbers>());
    QTest::keyClicks(&field, "12x\r");
    EXPECT_EQ(parameter(), Value(12));
    EXPECT_EQ(field.toPlainText(), "12");

    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    // With a formatter the field has room for a single object, so a pair is refused as a whole.
    drop(*field.viewport(), { 5, 8 }, Array { variable, variable });
    EXPECT_EQ(parameter(), Value(""));
    drop(*field.viewport(), { 5, 8 }, Array { variable });
    EXPECT_EQ(parameter(), Value(token));
}

TEST_F(VariableField, ALineIsAsHighWithATokenAsWithout)
{
    KTTokenField& field = filledField();
    // Measures the height of the first line, as the distance from the top of the text's start to
    // the top of its end one line below.
    const auto heightOf = [&](const Array& objects) {
        field.setObjectValue(objects);
        field.moveCursor(QTextCursor::End);
        return field.cursorRect().top() - field.cursorRect(QTextCursor(field.document())).top();
    };
    const int ofText = heightOf({ "a\nb" });
    EXPECT_EQ(heightOf({ token, "a\nb" }), ofText);
    EXPECT_EQ(heightOf({ token, "\nb" }), ofText);
}

TEST_F(VariableField, ATokenInAShippedActionSurvivesSavingAndReopening)
{
    // Leaves the shipped action as the workflow's first, which actions().first() relies on after
    // reopening.
    workflow->removeAction(action);
    const auto text = workflow->_addActionWithBundleIdentifier("com.vantrel.GetSpecifiedText");
    ASSERT_TRUE(text && text->view());
    auto* field = text->view()->findChild<KTTokenField*>();
    field->replaceWithObjects(field->textCursor(), { "a ", token });

    const auto reopened = KTWorkflow::createWithPropertyList(workflow->propertyListReturningError()->deepCopy());
    const auto again = reopened->actions().first();
    EXPECT_FALSE(again->view()->findChild<KTTokenField*>()->tokenAt(2).isNil());
    EXPECT_EQ((*again->createRuntimeParameters())["enteredText"], Value("a hello"));
}

TEST(PlainTokenField, KeepsTheObjectsOfUntouchedTextAndConvertsEditedText)
{
    struct Quoting : TokenFieldDelegate {
        // Looks at the first character, so no piece may be empty.
        bool isToken(const TokenField&, const Value& object) override { return object.toString()[0].isLetter(); }
        QString displayString(const TokenField&, const Value& object) override
        {
            return object.toString().remove(u'\'');
        }
        Value representedObjectForEditingString(const TokenField&, const QString& text) override
        {
            return "'" + text + "'";
        }
    };
    TokenField field;
    field.setDelegate(std::make_shared<Quoting>());
    field.setObjectValue(Array { "h", " 'o'", "'clock' ", "a", "." });
    field.replaceToken(0, "HH");
    field.moveCursor(QTextCursor::End);
    QTest::keyClicks(&field, "x");
    // Just the piece that was typed into is converted: the full stop and x become '.x', while the
    // two texts side by side stay separate and keep their own quotes.
    EXPECT_EQ(field.objectValue(), (Array { "HH", " 'o'", "'clock' ", "a", "'.x'" }));
}

} // namespace
} // namespace kestrune
