#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Variables/Views/KTPathPopUpButton.h"
#include "Engine/Variables/Views/KTTokenField.h"
#include "Engine/Variables/Views/KTVariablesEditorController.h"
#include "Engine/Variables/Views/KTVariablesEditorDateFormatDelegate.h"
#include "Engine/Variables/Views/KTVariablesEditorView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/DateFormat.h"
#include "Platform/Widgets/PopUpButton.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrune {
namespace {

using Moment = KTVariablesEditorView::Moment;
namespace Id = KTVariableIdentifier;

class EditorPane : public testing::Test {
protected:
    EditorPane()
    {
        controller.setEditingEndedHandler([this](bool isDone) { endings.append(isDone); });
    }

    std::shared_ptr<KTVariable> add(const QString& name, const QString& identifier, const Value& value)
    {
        return workflow->addVariable(std::make_shared<KTVariable>(name, identifier, value));
    }

    KTVariablesEditorView& open(const std::shared_ptr<KTVariable>& variable)
    {
        controller.setWorkflow(workflow);
        controller.setVariable(variable);
        controller.setVariablesEditorView(&pane);
        workflow->setHasUnsavedChanges(false);
        return pane;
    }

    static void typeAtEnd(QPlainTextEdit& view, const QString& text)
    {
        view.moveCursor(QTextCursor::End);
        QTest::keyClicks(&view, text);
    }

    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    KTVariablesEditorController controller;
    KTVariablesEditorView pane;
    QList<bool> endings;
};

/// A text that embeds another variable.
class TextPane : public EditorPane {
protected:
    TextPane()
    {
        text->setValue(Array { "a ", inner->UUIDWithVariableForm(), " b" });
        workflow->updateVariableChildren();
    }

    std::shared_ptr<KTVariable> inner = add("Inner", Id::Text, "in");
    std::shared_ptr<KTVariable> text = add("Outer", Id::Text, "");
};

TEST_F(TextPane, DoneWithoutAChangeLeavesTheVariableAndTheDocument)
{
    const Value value = text->value();
    open(text);
    EXPECT_EQ(pane.valueField()->objectValue(), value.toArray());
    pane.valueField()->selectAll();
    EXPECT_EQ(pane.valueField()->selectedString(), "a Inner b");
    EXPECT_FALSE(controller.needsUserAttention());
    controller.ok();
    EXPECT_TRUE(text->value().isIdenticalTo(value));
    EXPECT_EQ(text->children(), KTVariableList { inner });
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    EXPECT_EQ(endings, QList { true });
    EXPECT_FALSE(controller.tempVariable());
}

TEST_F(TextPane, RenamingKeepsTheChildrenAndMarksTheDocument)
{
    open(text);
    QTest::keyClicks(pane.nameField(), "!");
    EXPECT_EQ(text->name(), "Outer");
    EXPECT_TRUE(controller.needsUserAttention());
    controller.ok();
    EXPECT_EQ(text->name(), "Outer!");
    EXPECT_EQ(text->children(), KTVariableList { inner });
    EXPECT_TRUE(workflow->hasUnsavedChanges());
}

TEST_F(TextPane, RemovingATokenDropsTheChildAndPastingAVariableAddsIt)
{
    open(text);
    KTTokenField& field = *pane.valueField();
    field.selectAll();
    field.replaceWithObjects(field.textCursor(), Array { "a " });

    const auto pasted = std::make_shared<KTVariable>("Pasted", Id::Text, "p");
    auto* contents = new QMimeData;
    KTPasteboardVariables::write(*contents, Array { pasted, " z" });
    QApplication::clipboard()->setMimeData(contents);
    field.moveCursor(QTextCursor::End);
    QTest::keySequence(&field, QKeySequence::Paste);

    const auto added = workflow->variableWithName("Pasted");
    ASSERT_TRUE(added);
    EXPECT_NE(added, pasted);
    // Nothing reaches the variable before Done.
    EXPECT_EQ(text->children(), KTVariableList { inner });
    controller.ok();
    EXPECT_EQ(text->children(), KTVariableList { added });
    EXPECT_EQ(text->value().toArray().join(), "a " + added->UUIDWithVariableForm() + " z");
    EXPECT_EQ(text->evaluatedStringValue(true), "a p z");
}

TEST_F(TextPane, AVariablePastedAndDeletedBeforeDoneIsNoChild)
{
    open(text);
    KTTokenField& field = *pane.valueField();
    auto* contents = new QMimeData;
    KTPasteboardVariables::write(*contents, Array { std::make_shared<KTVariable>("Pasted", Id::Text, "p") });
    QApplication::clipboard()->setMimeData(contents);
    field.moveCursor(QTextCursor::End);
    QTest::keySequence(&field, QKeySequence::Paste);
    ASSERT_EQ(controller.tempVariable()->children().size(), 2);
    field.selectAll();
    field.replaceWithObjects(field.textCursor(), Array { "plain" });
    controller.ok();
    EXPECT_EQ(text->children(), KTVariableList());
    EXPECT_EQ(text->evaluatedStringValue(true), "plain");
}

TEST_F(TextPane, APastedVariableThatWouldEmbedItselfIsLeftOut)
{
    open(text);
    auto* contents = new QMimeData;
    KTPasteboardVariables::write(*contents, Array { text, "x" });
    QApplication::clipboard()->setMimeData(contents);
    pane.valueField()->moveCursor(QTextCursor::End);
    QTest::keySequence(pane.valueField(), QKeySequence::Paste);
    EXPECT_EQ(pane.valueField()->stringValue(), "a " + inner->UUIDWithVariableForm() + " bx");
}

TEST_F(TextPane, CancelDropsTheEdit)
{
    const Value value = text->value();
    open(text);
    QTest::keyClicks(pane.nameField(), "!");
    pane.valueField()->selectAll();
    pane.valueField()->replaceWithObjects(pane.valueField()->textCursor(), Array { "new" });
    QTest::keyClick(pane.nameField(), Qt::Key_Escape);
    EXPECT_EQ(text->name(), "Outer");
    EXPECT_TRUE(text->value().isIdenticalTo(value));
    EXPECT_FALSE(controller.needsUserAttention());
    EXPECT_EQ(endings, QList { false });
    EXPECT_FALSE(workflow->hasUnsavedChanges());
}

TEST_F(EditorPane, EachKindOpensInItsOwnPane)
{
    struct Case {
        const char* identifier;
        QWidget* control;
    };
    const Case cases[] = { { Id::Text, pane.valueField() }, { Id::CurrentDate, pane.formatPopUp(Moment::Date) },
        { Id::CurrentTime, pane.formatPopUp(Moment::Time) }, { Id::Path, pane.pathPopUp() },
        { Id::VantrelScript, pane.scriptView() }, { Id::ShellScript, pane.shellScriptView() },
        { Id::Storage, nullptr } };
    int storageHeight = 0;
    int textHeight = 0;
    for (const Case& each : cases) {
        open(add(each.identifier, each.identifier, ""));
        QWidget* page = pane.valuePage();
        if (each.control) {
            ASSERT_TRUE(page) << each.identifier;
            EXPECT_TRUE(page->isAncestorOf(each.control)) << each.identifier;
        } else {
            EXPECT_FALSE(page) << each.identifier;
        }
        EXPECT_FALSE(pane.title().isEmpty()) << each.identifier;
        EXPECT_FALSE(pane.title().contains("\\U")) << each.identifier;
        (each.control ? textHeight : storageHeight) = pane.height();
    }
    // The name and the buttons are all that a storage variable shows.
    EXPECT_LT(storageHeight, textHeight);
    EXPECT_LT(storageHeight, pane.nameField()->height() + pane.doneButton()->height() + 3 * pane.titleBarHeight());
}

TEST_F(EditorPane, EachLabelShowsBesideItsControlInALargerFont)
{
    QFont font = pane.font();
    font.setPointSize(14);
    pane.setFont(font);
    pane.show();
    for (const char* identifier : { Id::CurrentDate, Id::CurrentTime, Id::Path, Id::ShellScript }) {
        open(add(identifier, identifier, ""));
        const QList<QLabel*> labels = pane.valuePage()->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            if (!label->buddy())
                continue;
            EXPECT_GE(label->width(), label->sizeHint().width()) << identifier;
            EXPECT_FALSE(label->geometry().intersects(label->buddy()->geometry())) << identifier;
        }
        EXPECT_TRUE(std::ranges::any_of(labels, &QLabel::buddy)) << identifier;
    }
}

TEST_F(EditorPane, AShellVariableOpensOnItsShellAndPutsItBackInFront)
{
    open(add("Shell", Id::ShellScript, ""));
    ASSERT_GT(pane.shellPopUp()->count(), 0) << "no shells are offered";
    const QString shell = pane.shellPopUp()->itemText(pane.shellPopUp()->count() - 1);

    const auto script = add("Script", Id::ShellScript, shell + "\necho hi");
    open(script);
    EXPECT_EQ(pane.selectedShell(), shell);
    EXPECT_EQ(pane.shellScriptView()->toPlainText(), "echo hi");
    // Taking the shell off the value for the view is no edit.
    EXPECT_FALSE(controller.needsUserAttention());
    controller.ok();
    EXPECT_EQ(script->value(), Value(shell + "\necho hi"));

    open(script);
    typeAtEnd(*pane.shellScriptView(), "!");
    controller.ok();
    EXPECT_EQ(script->value(), Value(shell + "\necho hi!"));

    // A first line that is no shell on offer is part of the script.
    const auto unknown = add("Unknown", Id::ShellScript, "/no/such/shell\necho");
    open(unknown);
    EXPECT_EQ(pane.shellScriptView()->toPlainText(), "/no/such/shell\necho");
    typeAtEnd(*pane.shellScriptView(), " x");
    controller.ok();
    EXPECT_EQ(unknown->value(), Value(pane.selectedShell() + "\n/no/such/shell\necho x"));
}

TEST_F(EditorPane, AShellOfTheUsersOwnIsOfferedAndKept)
{
    const QStringList shells { "/usr/bin/env bash", "/usr/bin/env python3 -u" };
    for (const QString& shell : shells) {
        const auto script = add("Own", Id::ShellScript, shell + "\necho hi");
        open(script);
        EXPECT_EQ(pane.selectedShell(), shell);
        EXPECT_EQ(pane.shellScriptView()->toPlainText(), "echo hi");
        controller.ok();
        EXPECT_EQ(script->value(), Value(shell + "\necho hi")) << "closing it changed nothing";

        // Renaming alone keeps the shell and the script.
        open(script);
        QLineEdit& name = *pane.findChild<QLineEdit*>("nameField");
        name.selectAll();
        QTest::keyClicks(&name, "Renamed");
        controller.ok();
        EXPECT_EQ(script->name(), "Renamed");
        EXPECT_EQ(script->value(), Value(shell + "\necho hi"));
    }
}

TEST_F(EditorPane, APathAndAScriptAreEditedInTheCopy)
{
    const auto script = add("Script", Id::VantrelScript, "return 1");
    open(script);
    EXPECT_EQ(pane.scriptView()->toPlainText(), "return 1");
    typeAtEnd(*pane.scriptView(), "0");
    EXPECT_EQ(script->value(), Value("return 1"));
    controller.ok();
    EXPECT_EQ(script->value(), Value("return 10"));

    const auto path = add("Path", Id::Path, "~/Documents");
    open(path);
    EXPECT_EQ(pane.pathPopUp()->path(), "~/Documents");
    EXPECT_FALSE(controller.needsUserAttention());
}

TEST_F(EditorPane, AnEmptyPathTakesTheFolderItShowsOnDoneAndNotOnCancel)
{
    const auto path = add("Path", Id::Path, "");
    open(path);
    const QString shown = pane.pathPopUp()->path();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(pane.pathPopUp()->selectedItem().tag, KTPathPopUpButton::ListedPathTag);
    // Opening is no edit: the editor may still be taken away.
    EXPECT_FALSE(controller.needsUserAttention());
    controller.cancel();
    EXPECT_EQ(path->value(), Value(""));

    open(path);
    controller.ok();
    EXPECT_EQ(path->value(), Value(shown));
    EXPECT_TRUE(workflow->hasUnsavedChanges());
}

TEST_F(EditorPane, ADateOpensOnItsStyleOrOnTheCustomPattern)
{
    const QString medium = DateFormat::pattern(DateFormat::Style::Medium, DateFormat::Style::None);
    const QString shortTime = DateFormat::pattern(DateFormat::Style::None, DateFormat::Style::Short);
    struct Case {
        const char* identifier;
        QString value;
        int selected;
        bool isCustom;
    };
    const Case cases[] = { { Id::CurrentDate, medium, 1, false }, { Id::CurrentDate, "yyyy-MM-dd", 4, true },
        { Id::CurrentDate, "", 4, true }, { Id::CurrentTime, shortTime, 0, false },
        { Id::CurrentTime, "HH 'h'", 4, true } };
    for (const Case& each : cases) {
        open(add("Moment", each.identifier, each.value));
        const Moment moment = each.identifier == QString(Id::CurrentDate) ? Moment::Date : Moment::Time;
        EXPECT_EQ(pane.formatPopUp(moment)->currentIndex(), each.selected) << qPrintable(each.value);
        EXPECT_EQ(pane.usesCustomFormat(moment), each.isCustom) << qPrintable(each.value);
        EXPECT_EQ(pane.customFormatBoxHeight(moment) > 0, each.isCustom) << qPrintable(each.value);
        if (each.isCustom) {
            EXPECT_EQ(pane.customFormatField(moment)->stringValue(), each.value);
        }
        EXPECT_FALSE(controller.needsUserAttention());
        EXPECT_FALSE(pane.formatPopUp(moment)->itemText(4).contains("\\U"));
    }
}

TEST(EditorPaneDates, TodayInEachDateStyleFollowsTheClock)
{
    ManualClock clock(QDateTime({ 2014, 5, 14 }, { 23, 0 }, Qt::UTC));
    const QStringList today = KTVariablesEditorView::currentDateValues();
    ASSERT_EQ(today.size(), 4);
    const QDateTime now = Clock::current()->now();
    const DateFormat::Style styles[]
        = { DateFormat::Style::Short, DateFormat::Style::Medium, DateFormat::Style::Long, DateFormat::Style::Full };
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(today[index], DateFormat::format(now, DateFormat::pattern(styles[index], DateFormat::Style::None)));
    EXPECT_TRUE(today[3].contains("Wednesday")) << qPrintable(today[3]);
    EXPECT_TRUE(today[0].contains("14")) << qPrintable(today[0]);
    EXPECT_FALSE(today[0].contains("23")) << qPrintable(today[0]);

    clock.advance(std::chrono::hours(2));
    EXPECT_TRUE(KTVariablesEditorView::currentDateValues()[3].contains("Thursday"));
}

TEST_F(EditorPane, SwitchingStylesIsAnEditAndDoneTakesTheCustomPattern)
{
    const QString medium = DateFormat::pattern(DateFormat::Style::Medium, DateFormat::Style::None);
    const QString full = DateFormat::pattern(DateFormat::Style::Full, DateFormat::Style::None);
    const auto date = add("Date", Id::CurrentDate, medium);
    open(date);
    pane.formatPopUp(Moment::Date)->chooseItemAtIndex(3);
    EXPECT_TRUE(controller.needsUserAttention());
    EXPECT_FALSE(pane.didSwitchToDefinedFormat(Moment::Date));
    controller.ok();
    EXPECT_EQ(date->value(), Value(full));

    open(date);
    const int plainHeight = pane.height();
    pane.formatPopUp(Moment::Date)->chooseItemAtIndex(4);
    EXPECT_TRUE(pane.didSwitchToCustomFormat(Moment::Date));
    EXPECT_GT(pane.height(), plainHeight);
    TokenField& custom = *pane.customFormatField(Moment::Date);
    custom.setFocus();
    QTest::keyClicks(&custom, "yyyy");
    EXPECT_TRUE(controller.needsUserAttention());
    controller.ok();
    EXPECT_EQ(date->value(), Value(custom.stringValue()));
    EXPECT_TRUE(date->value().toString().contains("yyyy"));
}

TEST_F(EditorPane, AWidthChosenForAPatternTokenReachesTheVariableOnlyOnDone)
{
    // A value may be a list, which is shared and not copied with the variable.
    const Array pieces { "EEEE", " ", "d" };
    const auto date = add("Date", Id::CurrentDate, pieces);
    const auto chooseWidth = [this](const QString& width) {
        TokenField& custom = *pane.customFormatField(Moment::Date);
        QMenu menu;
        custom.delegate()->fillMenu(custom, menu, custom.tokenAt(0), 0);
        const QList<QAction*> actions = menu.actions();
        const auto chosen = std::ranges::find_if(actions, [&](QAction* action) {
            return action->text() == KTVariablesEditorDateFormatDelegate::displayValueForPattern(width);
        });
        ASSERT_NE(chosen, actions.end());
        ASSERT_TRUE((*chosen)->actionGroup() && (*chosen)->actionGroup()->isExclusive()) << "the widths are choices";
        (*chosen)->trigger();
    };

    open(date);
    ASSERT_TRUE(pane.usesCustomFormat(Moment::Date));
    {
        TokenField& custom = *pane.customFormatField(Moment::Date);
        QMenu menu;
        custom.delegate()->fillMenu(custom, menu, custom.tokenAt(0), 0);
        QStringList checked;
        for (const QAction* action : menu.actions())
            if (action->isChecked())
                checked.append(action->text());
        EXPECT_EQ(checked, QStringList { KTVariablesEditorDateFormatDelegate::displayValueForPattern("EEEE") });
    }
    chooseWidth("EEE");
    EXPECT_EQ(pane.customFormatField(Moment::Date)->stringValue(), "EEE d");
    EXPECT_TRUE(controller.needsUserAttention());
    controller.cancel();
    EXPECT_EQ(date->value(), Value(Array { "EEEE", " ", "d" }));
    EXPECT_EQ(pieces, (Array { "EEEE", " ", "d" }));

    open(date);
    EXPECT_EQ(pane.customFormatField(Moment::Date)->stringValue(), "EEEE d");
    chooseWidth("EEE");
    controller.ok();
    EXPECT_EQ(date->value(), Value("EEE d"));
    EXPECT_EQ(pieces, (Array { "EEEE", " ", "d" }));
}

} // namespace
} // namespace kestrune
