/*
 * Tests the views of actions in an open document. Shipped actions must load theirs without
 * changing a parameter, while edits, the choice of a variable and the script of a button have to
 * reach the parameters. A view must also go away with its action. The last test follows the
 * placeholder of a quarantined bundle from its Load button to the real action.
 */
#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/KTVariableIdentifiers.h"
#include "Engine/Variables/Views/KTGetSetVariablePopUpButton.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Security/Quarantine.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/ActionViews/ActionViewTesting.h"

#include <QComboBox>

namespace kestrune {
namespace {

TEST(ActionView, EveryShippedActionHasOneThatBindsAndChangesNothing)
{
    // Has to exist before the actions are loaded, to catch what they log about bindings.
    const CapturedLog log;
    int count = 0;
    for (const char* folder : { "Library/Kestrune", "../../../examples" }) {
        for (const QFileInfo& bundle : QDir(Locations::path(Folder::System, folder)).entryInfoList({ "*.action" })) {
            const auto action = KTAction::createWithContentsOfURL(QUrl::fromLocalFile(bundle.canonicalFilePath()));
            ASSERT_TRUE(action) << qPrintable(bundle.fileName());
            // Only an application's version of a generic action is ever shown, and it fills in its application's
            // criteria; the generic actions' own tests see to that.
            if (action->isGenericAction())
                continue;
            // A plain copy would share its contents with the action's parameters and change along
            // with them, so the comparison could never fail.
            const Dictionary before = action->parameters().deepCopy();
            EXPECT_TRUE(action->hasView()) << qPrintable(bundle.fileName());
            EXPECT_EQ(action->parameters(), before);
            ++count;
        }
    }
    // Without a lower bound the test would pass when the folders are not found and the loops do
    // nothing.
    EXPECT_GE(count, 11);
    EXPECT_FALSE(log.contains("no binding"));
}

TEST(ActionView, EditsReachTheDocumentAndTheViewEndsWithItsAction)
{
    const auto workflow
        = openDocument({ actionEntry("com.vantrel.RunShellScript", { { "shell", "/opt/odd" }, { "source", "" } }) });
    const auto action = firstAction(*workflow);
    // The pointer turns null when the widget is deleted, which the last check relies on.
    const QPointer view = action->view();
    EXPECT_EQ(Form::outlet<QComboBox>(*view, "shell")->currentText(), "/opt/odd");
    QTest::keyClicks(Form::findOutlet(*view, "source"), "date");
    EXPECT_EQ(action->parameters()["source"], "date");
    EXPECT_TRUE(workflow->hasUnsavedChanges());

    action->_closed();
    // Delivers the deferred deletion of the view, as no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
}

TEST(ActionView, TheVariableChosenInThePopUpIsTheOneThatIsRead)
{
    const auto workflow
        = openDocument({ actionEntry("com.vantrel.Kestrune.Get_Value_of_Variable", { { "variableUUID", "" } }) });
    const auto variable = workflow->addVariableWithPropertyList(
        Dictionary { { "identifier", KTVariableIdentifier::Text }, { "name", "V" }, { "UUID", "1" } });
    variable->setValue("text");
    // Makes the choice through the view alone; the test never sets the parameter itself, so the
    // output shows that the choice got there.
    Form::outlet<KTGetSetVariablePopUpButton>(*firstAction(*workflow)->view(), "variable")
        ->selectVariableMenuItemWithUUID(variable->UUID());

    const auto runner = std::make_shared<KTWorkflowRunner>();
    const auto recorder = std::make_shared<RunRecorder>();
    runner->setWorkflow(workflow);
    runner->setDelegate(recorder);
    runner->run();
    recorder->takeThrough("didFinish");
    EXPECT_EQ(workflow->output(), Array { "text" });
}

TEST(ActionView, AButtonsScriptChangesTheParameters)
{
    const TestActionInfo info { .parameters = Dictionary { { "total", 1 } } };
    const QString bundle = installActionWithForm(info, "", R"(<widget class="QPushButton" name="more">
        <property name="scriptName" stdset="0"><string>view.scpt</string></property></widget>)");
    // The handler's record ends up in the parameters: total goes from 1 to 2, and origin is new
    // and holds "more", so the sender is passed as the widget's name.
    writeFile(bundle + "/Contents/Resources/Scripts/view.scpt",
        "on Clicked(sender, parameters)\nreturn {total:(total of parameters) + 1, origin:sender}\nend Clicked");
    const auto workflow = openDocument({ actionEntry(info.bundleIdentifier(), info.parameters) });
    clickButton(*firstAction(*workflow)->view(), "");
    EXPECT_EQ(firstAction(*workflow)->parameters(), (Dictionary { { "total", 2 }, { "origin", "more" } }));
}

TEST(PlaceholderView, LoadsAnUntrustedActionOnlyAfterApproval)
{
    const QString bundle = installShellAction({}, "cat");
    // Marked before the document is opened, since the mark is what makes the workflow hold a
    // placeholder.
    ASSERT_TRUE(Quarantine::mark(bundle)) << "The sandbox keeps no extended attributes.";
    const auto workflow
        = openDocument({ actionEntry(TestActionInfo().bundleIdentifier()), actionEntry("not.installed") });
    // An action that is not installed offers nothing to load, so its placeholder has no button.
    EXPECT_TRUE(workflow->actions().last()->view()->findChildren<QPushButton*>().isEmpty());

    const auto placeholder = firstAction(*workflow);
    // Cancel comes first: the check at the start of the second pass shows that the bundle is still
    // quarantined after it.
    for (const char* button : { "Cancel", "Load Anyway" }) {
        EXPECT_TRUE(Quarantine::isQuarantined(bundle));
        ASSERT_NO_FATAL_FAILURE(clickButton(*placeholder->view(), "Load"));
        clickButton(*Sheets::attachedSheet(*placeholder->view()), button);
    }
    // The action is asked for anew, because approval puts the real one in the placeholder's
    // position.
    EXPECT_EQ(firstAction(*workflow)->className(), "KTShellScriptAction");
}

} // namespace
} // namespace kestrune
