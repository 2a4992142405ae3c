/*
 * Checks the strip above the boxes, where a workflow of a given kind is told what it receives and
 * where it belongs. A test first calls becomeKind, which gives the workflow its personality, then
 * works the controls and reads the outcome from the workflow's metadata with saved. Several
 * choices depend on one another, so the tests also look at which controls are enabled after an
 * input type is chosen.
 */
#include "Engine/Core/KTTypeRegistry.h"
#include "Engine/Editor/Views/Header/KTWorkflowHeaderView.h"
#include "Engine/Variables/Views/KTPathPopUpButton.h"
#include "Engine/Workflow/Kinds/KTServiceWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/System/Applications.h"
#include "Tests/Boxes/BoxTesting.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrune {
namespace {

class Header : public EditorTest {
protected:
    void becomeKind(const QString& identifier)
    {
        workflow->_setWorkflowPersonality(KTWorkflowPersonality::workflowPersonalityForTypeIdentifier(identifier));
        // The header changes with the kind, so its controls should be looked up after this and not
        // before.
        settle();
    }

    Value saved(const QString& key) const { return workflow->_workflowMetaData()->metaData()[key]; }

    static void choose(QComboBox& popUp, int index)
    {
        // findData gives -1 for a type the menu does not have, and the choice then stops here.
        ASSERT_GE(index, 0);
        popUp.setCurrentIndex(index);
        // Changing the index from code does not emit activated, which QComboBox keeps for a choice
        // by the user.
        Q_EMIT popUp.activated(index);
    }

    void chooseInput(const char* identifier)
    {
        auto& popUp = child<QComboBox>(*view, "serviceInputPopUpButton");
        choose(popUp, popUp.findData(identifier));
    }
};

TEST_F(Header, HasATabWhileTheFirstActionTakesItsInput)
{
    becomeKind(KTWorkflowTypeIdentifierServicesMenu);
    // The cast to a reference throws if another widget lies at that corner, so the test cannot go
    // on with the wrong one.
    const auto& strip = dynamic_cast<KTWorkflowHeaderView&>(*view->childAt(1, 1));
    EXPECT_FALSE(strip.shouldDrawHeaderConnection());
    fill("A");
    EXPECT_TRUE(strip.shouldDrawHeaderConnection() && box(0)->shouldShowInputConnection());
    // With no input to pass on, the strip's tab and the first box's notch go together.
    chooseInput(KTTypeID::Nothing);
    EXPECT_FALSE(strip.shouldDrawHeaderConnection() || box(0)->shouldShowInputConnection());
    EXPECT_EQ(child<QLabel>(*view, "serviceReceivesLabel").text(), "Service receives");

    becomeKind(KTWorkflowTypeIdentifierApplication);
    EXPECT_EQ(child<QLabel>(*view).text(), "Application receives files and folders as input");
    EXPECT_EQ(view->childAt(1, 1)->height(), 75);
}

TEST_F(Header, ReplacingTheSelectionComesBackWhenItIsPossibleAgain)
{
    becomeKind(KTWorkflowTypeIdentifierServicesMenu);
    auto& replaces = child(*view, "serviceReplacesButton");
    fill("A");
    replaces.click();
    EXPECT_EQ(saved("serviceOutputTypeIdentifier"), Value(KTTypeID::Text));

    // Files cannot be replaced as selected text can: the button is disabled and unticked, and the
    // output type becomes Nothing.
    chooseInput(KTTypeID::FileSystemObject);
    EXPECT_FALSE(replaces.isEnabled() || replaces.isChecked());
    EXPECT_EQ(saved("serviceOutputTypeIdentifier"), Value(KTTypeID::Nothing));
    chooseInput(KTTypeID::Text);
    // The tick was remembered while it could not apply, so going back to text restores it without
    // a click.
    EXPECT_TRUE(replaces.isEnabled() && replaces.isChecked());
    EXPECT_EQ(saved("serviceOutputTypeIdentifier"), Value(KTTypeID::Text));

    view->loadWorkflow(workflow);
    // Looked up anew after loading, so the tick is read from the controls the header has now.
    EXPECT_TRUE(child(*view, "serviceReplacesButton").isChecked());
}

TEST_F(Header, AServiceCanTakeOnlyWhatIsDetectedAndBeTiedToAnApplication)
{
    becomeKind(KTWorkflowTypeIdentifierServicesMenu);
    auto& processing = child<QComboBox>(*view, "serviceInputProcessingPopUpButton");
    // The input type set at first leaves no choice here; a phone number, which can be detected in
    // text, offers two.
    EXPECT_FALSE(processing.isEnabled());
    chooseInput(KTTypeID::PhoneNumber);
    ASSERT_TRUE(processing.isEnabled() && processing.count() == 2);
    choose(processing, 1);
    EXPECT_EQ(saved("serviceProcessesInput"), Value(true));

    auto& applications = child<KTPathPopUpButton>(*view);
    // value throws if the application is not found, which ends the test before its path is used.
    const InstalledApplication application = Applications::withName("Tessimar").value();
    applications.setPath(application.path);
    Q_EMIT applications.pathChosen(application.path);
    EXPECT_EQ(saved("serviceApplicationBundleID"), Value(application.identifier));
    // The first item unties the service again, which is saved as an empty identifier.
    applications.item(0).action();
    EXPECT_EQ(saved("serviceApplicationBundleID"), Value(""));
}

TEST_F(Header, AnInputTypeOfAnotherMachineIsShownAsUnknownAndKept)
{
    // The type is put straight into the metadata, as a menu without it could not choose it.
    workflow->_setWorkflowMetaData(KTWorkflowMetaData::workflowMetaDataForPersonality(nullptr,
        { { KTWorkflowTypeIdentifierKey, KTWorkflowTypeIdentifierServicesMenu },
            { "serviceInputTypeIdentifier", "org.example.odd" } }));
    view->loadWorkflow(workflow);
    EXPECT_EQ(child<QComboBox>(*view, "serviceInputPopUpButton").currentText(), "unknown");
    // Showing unknown must not write back to the metadata, or opening the workflow here would lose
    // its type.
    EXPECT_EQ(saved("serviceInputTypeIdentifier"), Value("org.example.odd"));
}

TEST_F(Header, TheFolderAndTheSpokenTitleReachTheMetaData)
{
    becomeKind(KTWorkflowTypeIdentifierFolderAction);
    EXPECT_EQ(saved("folderActionFolderPath").toString(), "");
    child<KTPathPopUpButton>(*view).setPath("/usr");
    EXPECT_EQ(saved("folderActionFolderPath"), Value("/usr"));

    becomeKind(KTWorkflowTypeIdentifierDictationCommand);
    // Typed with no Return after it, so the title has to be saved while it is being edited.
    QTest::keyClicks(&child<QLineEdit>(*view, "titleField"), "Lights");
    EXPECT_EQ(saved("dictationCommandTitle"), Value("Lights"));
}

} // namespace
} // namespace kestrune
