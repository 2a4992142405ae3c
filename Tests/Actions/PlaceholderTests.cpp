/*
 * Checks the action that takes the place of one that can't be loaded. It must write its saved
 * entry back unchanged, fail with the reason for the failed loading when run, and be replaced by
 * the real action once that can be loaded. The tests share one saved entry, and the last one also
 * uses a quarantined bundle.
 */
#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Archive.h"
#include "Platform/System/Security/Quarantine.h"
#include "Tests/Actions/ActionTesting.h"

namespace kestrune {
namespace {

// The class name, the "v." version and the disabled state are values that a save could easily
// overwrite with the placeholder's own.
Dictionary savedEntry()
{
    return Dictionary {
        { KTActionKey::UUID, "SAVED" },
        { KTActionKey::Name, "Test Action" },
        { KTActionKey::BundleIdentifier, TestActionInfo().bundleIdentifier() },
        { KTActionKey::ClassName, "Theirs" },
        { KTActionKey::ActionVersion, "v.1.0" },
        { KTActionKey::SelectedInputType, TestStringType },
        { KTActionKey::Disabled, true },
    };
}

TEST(Placeholder, WritesItsEntryBackUnchanged)
{
    const auto workflow = KTWorkflow::create();
    const auto placeholder = KTPlaceholderAction::create(savedEntry(), {});
    workflow->addAction(placeholder);
    placeholder->_reset();
    EXPECT_EQ(placeholder->propertyList(), savedEntry());

    placeholder->setComment("mine");
    // The pasted form gets a new UUID, unlike the saved one, but keeps the selected type.
    Dictionary pasted = placeholder->_definitionForPasteboard();
    EXPECT_NE(pasted[KTActionKey::UUID], "SAVED");
    EXPECT_EQ(pasted[KTActionKey::SelectedInputType], TestStringType);
    EXPECT_EQ(placeholder->propertyList().value()[KTActionKey::Comment], "mine");
}

TEST(Placeholder, FailsWithItsLoadingError)
{
    Error error;
    // The text of the loading error is passed on as the script error message.
    KTPlaceholderAction::create(savedEntry(), KTError(KTActionDamagedError, "Damaged."))->runWithInput({}, &error);
    EXPECT_EQ(error.code(), KTActionDamagedError);
    EXPECT_EQ(error.details()["OSAScriptErrorMessage"], "Damaged.");

    // Without a loading error the run reports that the action wasn't found.
    KTPlaceholderAction::create(savedEntry(), {})->runWithInput({}, &error);
    EXPECT_EQ(error.code(), KTActionNotFoundError);
    EXPECT_TRUE(error.details()["OSAScriptErrorMessage"].toString().endsWith("could not be located."));
}

TEST(Placeholder, ReloadingApprovesOnlyWhatNeedsNoMoreThanConsent)
{
    const QString path = installShellAction({}, "cat");
    // The archive must be made while the bundle can still be loaded. Decoding it after the
    // quarantine mark is set gives a placeholder.
    const QByteArray archive = Archive::encode(KTAction::createWithContentsOfURL(QUrl::fromLocalFile(path))).value();
    ASSERT_TRUE(Quarantine::mark(path)) << "The sandbox keeps no extended attributes.";

    // Consent can't remedy this error, so reloading returns nothing and the quarantine mark has to
    // stay.
    EXPECT_FALSE(KTPlaceholderAction::create(savedEntry(), KTError(KTMalwareDetectedError, "Bad."))->reloadAction());
    EXPECT_TRUE(Quarantine::isQuarantined(path));

    const auto decoded = Archive::decode(archive)->as<KTPlaceholderAction>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->remedy(), KTPlaceholderAction::Remedy::LoadAfterApproval);

    const auto workflow = KTWorkflow::create();
    // The neighbours on both sides show that the reloaded action takes over index 1 and that the
    // count stays 3.
    workflow->addActions({ TestAction::create(), KTPlaceholderAction::create(savedEntry(), decoded->loadingError()),
        TestAction::create() });
    const auto action = static_cast<KTPlaceholderAction*>(workflow->actions()[1].get())->reloadAction();
    ASSERT_TRUE(action);
    EXPECT_EQ(workflow->actions().indexOf(action), 1);
    EXPECT_EQ(workflow->actions().size(), 3);
    // The saved entry was disabled, yet the reloaded action is enabled, and approval has removed
    // the mark from its bundle.
    EXPECT_FALSE(action->isDisabled() || Quarantine::isQuarantined(path));
}

} // namespace
} // namespace kestrune
