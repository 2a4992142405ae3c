/*
 * Puts actions into the open workflow by drop, paste and direct controller calls, and checks what
 * arrives when a warning or a refusal intervenes. Strings of letters stand for actions: fill(),
 * make() and pasteboardWith() take them, and order() reads the workflow back in the same form. A
 * warning leaves the insertion pending, so a test looks at sheet(), answers with press() and then
 * reads order() again. The later cases follow pasteboard definitions, which carry parameters,
 * variables and bundle paths along with the action.
 */
#include "Tests/Editor/EditorTesting.h"

#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/System/Security/Quarantine.h"
#include "Platform/Widgets/Clipboard.h"
#include "Platform/Widgets/ModifierKeys.h"

#include <QCheckBox>
#include <QDir>
#include <QMessageBox>

#include <filesystem>

namespace kestrune {

using Insertion = EditorTest;

TEST_F(Insertion, TheAnswerToAWarningDecidesWhatGoesIn)
{
    // Add puts the suggested S in front of W, Ignore inserts W without it, and Cancel also gives
    // up B, which had not been reached yet.
    const std::pair<QString, QString> cases[] = { { "Add", "ASWB" }, { "Ignore", "AWB" }, { "Cancel", "A" } };
    for (const auto& [button, expected] : cases) {
        fill("");
        drop(*pasteboardWith("AWB"), 0);
        EXPECT_EQ(order(), "A");
        EXPECT_EQ(sheet().text(), "Careful.");
        press(button);
        EXPECT_EQ(order(), expected);
    }
}

TEST_F(Insertion, WarningsComeOneAfterAnother)
{
    fill("CD");
    controller->_insertActions(make("WAXB"), 1);
    press("Add");
    // A follows W without a question, then X holds back itself and B until the second answer. D
    // stays last, so the insertion point moves on with what was accepted.
    EXPECT_EQ(order(), "CSWAD");
    EXPECT_EQ(sheet().buttons().size(), 2);
    press("Add");
    EXPECT_EQ(order(), "CSWAXBD");
}

TEST_F(Insertion, TheNextWarningIsJudgedByTheActionJustAccepted)
{
    // W would need no sheet right after S, but it comes after X once X is accepted.
    fill("S");
    drop(*pasteboardWith("XW"), 1);
    EXPECT_EQ(sheet().text(), "Careful.");
    press("Add");
    EXPECT_EQ(order(), "SX");
    // This answers the warning for W, which gets its own S although one already stands before X.
    press("Add");
    EXPECT_EQ(order(), "SXSW");
}

TEST_F(Insertion, NoWarningAfterTheSuggestedActionWithShiftOrOnceSuppressed)
{
    fill("S");
    controller->_insertActions(make("W"), 1);
    {
        // The replaced modifiers last as long as this object, so the block keeps Shift from
        // reaching the insertions below.
        const Subscription shift = ModifierKeys::replace(Qt::ShiftModifier);
        controller->_insertActions(make("X"), 2);
    }
    EXPECT_FALSE(hasSheet());

    controller->_insertActions(make("X"), 0);
    // The check box counts even though the sheet is cancelled: X stays out, and W then goes in
    // without a question.
    sheet().checkBox()->setChecked(true);
    press("Cancel");
    controller->_insertActions(make("W"), 0);
    EXPECT_FALSE(hasSheet());
    EXPECT_EQ(order(), "WSWX");
}

TEST_F(Insertion, ADeprecatedActionIsRefusedUnlessThereIsNoWindow)
{
    // With Z refused, W comes right after the action that it suggests, and has nothing to warn of.
    controller->_insertActions(make("SZW"), 0);
    EXPECT_TRUE(sheet().informativeText().startsWith("The action “Z” is deprecated"));
    press("OK");
    EXPECT_FALSE(hasSheet());
    EXPECT_EQ(order(), "SW");

    // With no view to show a sheet on, Z is let in and X raises no warning, so two actions become
    // four.
    controller->setWorkflowView(nullptr);
    controller->_insertActions(make("ZX"), 2);
    EXPECT_EQ(workflow->actions().size(), 4);
}

TEST_F(Insertion, AnAnswerIsNotAppliedToAnotherWorkflow)
{
    controller->_insertActions(make("W"), 0);
    // The sheet for W is still open when the workflow is exchanged, and the late answer must not
    // reach the new one.
    controller->setWorkflow(KTWorkflow::create());
    press("Add");
    EXPECT_TRUE(controller->workflow()->actions().isEmpty());
}

TEST_F(Insertion, DefinitionsBringTheirParametersCommentsAndVariables)
{
    const auto source = KTWorkflow::create();
    const auto variable = source->addVariable(std::make_shared<KTVariable>("Name", KTVariableIdentifier::Text, "Ada"));
    const auto original = make("A").first();
    source->addAction(original);
    original->parameters().set("text", "Dear " + addVariableForm(variable->UUID()));
    original->parameterProperties().set(
        "text", Dictionary { { "tokenizedValue", Array { "Dear ", addVariableForm(variable->UUID()) } } });
    original->setComment("Greets");

    const Dictionary missing { { "BundleIdentifier", "test.Missing" } };
    // An unknown bundle and a plain string are passed over without stopping the valid definition
    // behind them.
    controller->workflowShouldAddActionsWithDefinitions({ missing, "junk", original->_definitionForPasteboard() });

    ASSERT_EQ(order(), "A (Greets)");
    const auto added = workflow->actions().first();
    ASSERT_TRUE(workflow->variableWithName("Name"));
    // The expected text uses the UUID of the variable in the receiving workflow, so the reference
    // has to resolve there.
    EXPECT_EQ(added->parameters()["text"], "Dear " + addVariableForm(workflow->variableWithName("Name")->UUID()));
    EXPECT_EQ(added->comment(), "Greets");
    EXPECT_NE(added->UUID(), original->UUID());
}

TEST_F(Insertion, AQuarantinedActionArrivesAsAPlaceholderWhichIsNeitherCopiedNorCut)
{
    // The pasteboard is filled before the bundle is marked, so the quarantine is met on arrival
    // and not while copying.
    const auto pasteboard = pasteboardWith("QA");
    ASSERT_TRUE(Quarantine::mark(quarantinedBundle)) << "The sandbox keeps no extended attributes.";
    drop(*pasteboard, 0);
    drop(*pasteboard, 0);
    ASSERT_EQ(order(), "QAQA");
    EXPECT_TRUE(std::dynamic_pointer_cast<KTPlaceholderAction>(workflow->actions().first()));

    view->selectAll();
    // All four boxes are selected, but the cut takes the two A's and leaves the placeholders, and
    // the paste brings back just those two.
    view->cut();
    EXPECT_EQ(order(), "QQ");
    view->paste();
    EXPECT_EQ(order(), "QQAA");
}

TEST_F(Insertion, ADroppedOrPastedPathLeadsOnlyToTheNamedActionAndElsewhereOnlyOnceApproved)
{
    // Another program's actions: one installed, one that lies elsewhere, and one whose path leads to another.
    const QString elsewhere = scratchPath("Unpacked/Marker.action");
    QDir().mkpath(elsewhere);
    std::filesystem::copy(
        fixturePath("Marker.action").toStdString(), elsewhere.toStdString(), std::filesystem::copy_options::recursive);
    const auto entry = [&](const QString& name) {
        return Dictionary { { "BundleIdentifier", "test." + name }, { "ActionName", name },
            { "ActionBundlePath", elsewhere } };
    };
    // Marker and Impostor give the same path, but the bundle there is Marker's. Impostor is
    // therefore left out, and one insertion yields A and Marker.
    const KTPasteboardActions offered {
        Array { make("A").first()->_definitionForPasteboard(), entry("Marker"), entry("Impostor") }, {}
    };
    auto pasteboard = std::make_unique<QMimeData>();
    ASSERT_TRUE(offered.write(*pasteboard));

    drop(*pasteboard, 0);
    // The drop has to come before this, because the clipboard takes ownership of the pasteboard
    // here.
    Clipboard::setContents(std::move(pasteboard));
    view->deselectAll();
    view->paste();
    ASSERT_EQ(order(), "AMarkerAMarker");
    const auto placeholder = std::dynamic_pointer_cast<KTPlaceholderAction>(workflow->actions()[1]);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->loadingError().code(), -217);
    // The file in the home folder tells whether the bundle's code has run, which must wait until
    // reloadAction() is called.
    EXPECT_FALSE(QDir::home().exists("marker"));

    ASSERT_TRUE(placeholder->reloadAction());
    EXPECT_TRUE(QDir::home().exists("marker"));
    EXPECT_EQ(workflow->actions()[1]->className(), "MarkerAction");
}

} // namespace kestrune
