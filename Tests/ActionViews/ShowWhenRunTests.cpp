/*
 * Tests the panel in which a running workflow asks the user for an action's values. The fixture
 * installs a shell action with a given form, marks it as shown when run, and plays the user from
 * within the panel's own event loop. The tests follow values from parameters and variables into
 * the panel, and from there into the run's output and the stored parameters. The tests at the end
 * ask when a run needs widgets at all.
 */
#include "Engine/Actions/Views/KTActionPanelController.h"
#include "Engine/Actions/Views/KTShowWhenRunItem.h"
#include "Engine/Core/KTViewsLibrary.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/KTVariableIdentifiers.h"
#include "Engine/Variables/Views/KTVariablesEditorView.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/ActionViews/ActionViewTesting.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTimer>

namespace kestrune {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Covers the ways in which a control gets its name: a field beside a label, fields and a pop-up
// without one, and a check box with its own title. The push button and the hidden pop-up are there
// to be left out. Only "word" is bound to a parameter.
constexpr char controls[] = R"(<layout class="QGridLayout">
    <item row="0" column="0"><widget class="QLineEdit" name="plain"/></item>
    <item row="1" column="0"><widget class="QLabel" name="wordLabel">
        <property name="text"><string>Word:</string></property></widget></item>
    <item row="1" column="1"><widget class="QLineEdit" name="word">
        <property name="bindValue" stdset="0"><string>parameters.word</string></property></widget></item>
    <item row="2" column="0"><widget class="QLineEdit" name="second"/></item>
    <item row="3" column="0"><widget class="QCheckBox" name="loud">
        <property name="text"><string>&amp;Loud</string></property></widget></item>
    <item row="4" column="0"><widget class="QPushButton" name="push"/></item>
    <item row="5" column="0"><widget class="QComboBox" name="hidden">
        <property name="visible"><bool>false</bool></property></widget></item>
    <item row="6" column="0"><widget class="QComboBox" name="popUp"/></item></layout>)";

// Changes the entry that is passed in as well, because a Dictionary shares its contents with its
// copies. The entry needs a dictionary under "action".
Dictionary shownWhenRun(const Dictionary& entry)
{
    entry["action"].toDictionary().set(KTActionKey::ShowWhenRun, true);
    return entry;
}

struct ShowWhenRun : testing::Test {
    // The action is installed first, as the document that is opened next refers to it by its
    // identifier.
    void load(const QByteArray& widgets = controls)
    {
        const TestActionInfo info { .parameters = Dictionary { { "word", "stored" } } };
        installActionWithForm(info, "echo \"$word\"", widgets);
        workflow = openDocument({ shownWhenRun(actionEntry(info.bundleIdentifier(), info.parameters)) });
        action = firstAction(*workflow);
        action->setCanShowSelectedItemsWhenRun(true);
        workflow->setInput(Array { "x" });
        runner->setWorkflow(workflow);
        runner->setDelegate(recorder);
    }

    // Runs the workflow while the function plays the user, and answers what the recorder noted up
    // to the end of the run.
    QStringList run(const std::function<void(QWidget& panel)>& user)
    {
        // The panel serves events in a loop of its own, so the user has to come from within it.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // A tick that comes before the panel is up finds no modal window, and the next one
            // tries again.
            if (QWidget* panel = QApplication::activeModalWidget()) {
                // Stopped before the user acts, so that a tick served meanwhile cannot call the
                // function a second time.
                timer.stop();
                user(*panel);
            }
        });
        timer.start(1);
        runner->run();
        return recorder->takeThrough("didFinish");
    }

    std::shared_ptr<KTWorkflow> workflow;
    std::shared_ptr<KTBundleAction> action;
    std::shared_ptr<KTWorkflowRunner> runner = std::make_shared<KTWorkflowRunner>();
    std::shared_ptr<RunRecorder> recorder = std::make_shared<RunRecorder>();
};

TEST_F(ShowWhenRun, ItemsAreNamedByLabelOrNumberAndOnlyTheSelectedAreShown)
{
    load();
    QStringList names;
    for (const KTShowWhenRunItem& item : showWhenRunItems(*action))
        names.append(item.name);
    // The label loses its colon and the check box its mnemonic mark. Numbers count only the
    // unnamed controls of a kind, so "second" is Text Field 2 although it is the third field.
    EXPECT_THAT(names, ElementsAre("Text Field 1", "Word", "Text Field 2", "Loud", "Popup Button 1"));

    action->setShowOnlySelectedItemsWhenRun(true);
    action->setSelectedShowWhenRunItemNames({ "Word" });
    const auto panel = KTActionPanelController::create(action);
    // Widgets report themselves as visible only once their window is shown.
    showAndActivate(*panel);
    // The map sorts by the x position, which puts the label before its field. Two visible widgets
    // at the same x would replace each other.
    QMap<int, QString> shownFromLeft;
    for (const QWidget* view : panel->panelAction()->view()->findChildren<QWidget*>()) {
        if (view->isVisible())
            shownFromLeft.insert(view->x(), view->objectName());
    }
    // The label stays with the field that it names, although only the item "Word" was selected.
    EXPECT_THAT(shownFromLeft.values(), ElementsAre("wordLabel", "word"));
}

TEST_F(ShowWhenRun, ASingleControlIsNoChoice)
{
    load("<widget class='QCheckBox' name='only'/>");
    EXPECT_TRUE(showWhenRunItems(*action).isEmpty());
    // The fixture set this to true, yet a form with one control leaves nothing to select among.
    EXPECT_FALSE(action->canShowSelectedItemsWhenRun());
}

TEST_F(ShowWhenRun, TheConfirmedValueWinsOverAPopUpsVariableForThatRun)
{
    load();
    const auto variable = workflow->addVariableWithPropertyList(
        Dictionary { { "identifier", KTVariableIdentifier::Text }, { "name", "V" }, { "UUID", "1" } });
    variable->setValue("variable");
    // The entry shares its contents with the action's, so what is set here reaches the action and
    // the last check reads what the run left there.
    Dictionary entry = action->parameterProperties().ensureDictionary("word");
    entry.set(KTParameterPropertyKey::SelectedVariableUUID, variable->UUID());

    run([](QWidget& panel) {
        // The field opens with the variable's value rather than "stored", so typing makes it
        // "variable edited".
        QTest::keyClicks(Form::findOutlet(panel, "word"), " edited");
        // Each button has a letter of its own for the keyboard.
        QStringList titles;
        for (const QPushButton* button : panel.findChildren<QDialogButtonBox*>().first()->findChildren<QPushButton*>())
            titles.append(button->text());
        // The order of buttons in a dialog box depends on the platform's style.
        titles.sort();
        EXPECT_EQ(titles, QStringList({ "&Cancel", "C&ontinue" }));
        clickButton(panel, "Continue");
    });
    // Had the variable been read again after the panel closed, this would be "variable".
    EXPECT_EQ(workflow->output(), Array { "variable edited" });
    EXPECT_EQ(action->parameters()["word"], "variable edited");
    // Only the parameter took the edited text; the choice of the variable stays for later runs.
    EXPECT_EQ(entry[KTParameterPropertyKey::SelectedVariableUUID], variable->UUID());
}

TEST_F(ShowWhenRun, ATokenFieldKeepsItsVariablesUnlessTheUserChangedIt)
{
    load("<layout class='QVBoxLayout'><item><widget class='KTTokenField' name='word'><property name='bindValue' "
         "stdset='0'><string>parameters.word</string></property></widget></item></layout>");
    const auto variable = workflow->addVariable(std::make_shared<KTVariable>("V", KTVariableIdentifier::Text, "v"));
    // The text and the variable's reference as separate pieces; with the value "v" they read "a
    // v".
    const Array pieces { "a ", variable->UUIDWithVariableForm() };
    // As a document holds what was typed.
    action->parameters().set("word", pieces.join());
    action->parameterProperties().ensureDictionary("word").set(KTParameterPropertyKey::TokenizedValue, pieces);
    // Loads the view in the document too, whose token field is bound to the same parameter as the
    // one in the panel.
    ASSERT_TRUE(action->view());
    const auto stored = [&] { return action->parameterProperties()["word"][KTParameterPropertyKey::TokenizedValue]; };

    // What the panel showed is the variable's value of that run, not a choice of the user's.
    run([](QWidget& panel) { clickButton(panel, "Continue"); });
    EXPECT_EQ(workflow->output(), Array { "a v" });
    EXPECT_EQ(stored(), Value(pieces));
    EXPECT_EQ(action->parameters()["word"], pieces.join());

    run([](QWidget& panel) {
        QWidget* field = Form::findOutlet(panel, "word");
        // Puts the cursor behind the last token, so that the mark is added at the end.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "!");
        clickButton(panel, "Continue");
    });
    EXPECT_EQ(workflow->output(), Array { "a v!" });
    // After an edit the parameter holds the text as confirmed, with the variable's value in place
    // of its reference.
    EXPECT_EQ(action->parameters()["word"], "a v!");
}

TEST_F(ShowWhenRun, CancelStopsTheRunAndStopTakesThePanelAway)
{
    load();
    // Types before it cancels, so that the check for "stored" below shows that the edit was thrown
    // away.
    const auto cancel = [](QWidget& panel) {
        QTest::keyClicks(Form::findOutlet(panel, "word"), "!");
        clickButton(panel, "Cancel");
    };
    EXPECT_THAT(run(cancel), Contains("didStop"));
    // No button is pressed here: the run returns only because stopping it ends the panel's event
    // loop.
    EXPECT_THAT(run([&](QWidget&) { runner->stopWithError({}); }), Contains("didStop"));
    // Neither way of stopping counts as a failure of the run.
    EXPECT_FALSE(QApplication::activeModalWidget() || recorder->error);
    EXPECT_EQ(action->parameters()["word"], "stored");
    // Actions that were told to stop may still be ending, so they are waited for before the
    // fixture goes.
    runner->waitForStoppedActions();
}

TEST_F(ShowWhenRun, AVariableIsEditedInASheetThatDoneAndCancelEnd)
{
    load();
    const auto variable = workflow->addVariable(std::make_shared<KTVariable>("V", KTVariableIdentifier::Text, "v"));
    const auto panel = KTActionPanelController::create(action);
    showAndActivate(*panel);
    const auto edit = [&](const QString& typed, const QString& button) {
        panel->editVariable(variable, nullptr, {});
        QDialog* sheet = Sheets::attachedSheet(*panel);
        ASSERT_TRUE(sheet);
        auto* pane = sheet->findChild<KTVariablesEditorView*>();
        ASSERT_TRUE(pane);
        QTest::keyClicks(pane->nameField(), typed);
        clickButton(*sheet, button);
        // No event loop runs here to carry out deferred deletions, so they are delivered by hand
        // before the check that the sheet is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Sheets::attachedSheet(*panel));
    };
    edit("!", "Cancel");
    EXPECT_EQ(variable->name(), "V");
    // Typing "2" gives "V2" and not "V!2", so the cancelled text did not linger in the second
    // sheet either.
    edit("2", "Done");
    EXPECT_EQ(variable->name(), "V2");
    EXPECT_TRUE(workflow->hasUnsavedChanges());
}

TEST(ViewsLibrary, IsWantedOnlyWithADisplayAndAnActionThatAsks)
{
    // An action that runs another document, named by a path relative to its own.
    const auto runs = [](const char* path) {
        return actionEntry("com.vantrel.Kestrune.ExecuteWorkflow", Dictionary { { "documentPath", path } });
    };
    const Dictionary disabled = shownWhenRun(shellEntry("cat"));
    // Reaches the entry through its shared contents. A disabled action must not count, even if it
    // asks.
    disabled["action"].toDictionary().set(KTActionKey::Disabled, true);
    const QString asks = writeDocument("Asks.workflow", { shownWhenRun(shellEntry("cat")) });
    // Asked before a display is named, and so refused although the action asks; below, a document
    // that merely runs this one is enough.
    EXPECT_FALSE(KTViewsLibrary::isWantedForDocumentAtPath(asks));

    qputenv("DISPLAY", ":4242");
    // Naming a display suffices for this answer; whether it can be reached shows only when the
    // program runs.
    EXPECT_TRUE(KTViewsLibrary::isWantedForDocumentAtPath(writeDocument("Outer.workflow", { runs("Asks.workflow") })));
    // A document that runs itself must not keep the search going forever.
    EXPECT_FALSE(
        KTViewsLibrary::isWantedForDocumentAtPath(writeDocument("Self.workflow", { runs("Self.workflow"), disabled })));

    // Nobody serves that display.
    qunsetenv("QT_QPA_PLATFORM");
    for (const QStringList& arguments :
        { QStringList { "run", asks }, QStringList { "run", "--runner-process", asks } }) {
        const ProgramResult result = runKestrune(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.errors.toStdString(), testing::HasSubstr("no display"));
    }
}

TEST(ViewsLibrary, ARunThatAsksNothingLoadsNoWidgetsNotEvenForABundleWithViewCode)
{
    qputenv("DISPLAY", ":4242");
    // The script prints the memory map of its parent process, which lists the libraries loaded in
    // the process that runs the action.
    const QString document = writeDocument(
        "Quiet.workflow", { actionEntry("com.vantrel.Kestrune.SpecifiedFiles"), shellEntry("cat /proc/$PPID/maps") });
    const QByteArray maps = runKestrune({ "run", document }).output;
    // Shows that the map is that of the right process and that the bundle's code is in it; without
    // this, the next check would also pass on no output.
    EXPECT_TRUE(maps.contains("SpecifiedFiles"));
    EXPECT_FALSE(maps.contains("Qt6Gui"));
}

} // namespace
} // namespace kestrune
