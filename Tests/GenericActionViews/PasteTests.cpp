/*
 * Drops copied actions on the workflow editor and checks what arrives there. A test builds an
 * action with recordsAction(), writes it to a pasteboard through pasteboardWith(), drops it at
 * index 0 and inspects the single action in the workflow. One case has its application installed
 * and is also run; the other names an application that cannot be found.
 */
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/BuiltinActions/KTFilterItemsAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Tests/Editor/EditorTesting.h"
#include "Tests/GenericActions/GenericTesting.h"

namespace kestrune {
namespace {

using Loader = KTGenericActionLoader;

/// The editor, with the application installed.
struct Paste : EditorTest {
    void SetUp() override
    {
        // The base class sets up the editor first; an override that left this call out would leave
        // the tests without it.
        EditorTest::SetUp();
        installCrates();
        installDefinition();
    }

    // Goes through the real pasteboard format, so what a test drops has been written out and is
    // read back, not handed over as the same object. A failed write is reported here, before the
    // drop.
    std::unique_ptr<QMimeData> pasteboardWith(const std::shared_ptr<KTAction>& action)
    {
        auto pasteboard = std::make_unique<QMimeData>();
        const auto actions = KTPasteboardActions::fromActions({ action }, {});
        EXPECT_TRUE(actions && actions->write(*pasteboard));
        return pasteboard;
    }

    // Fixed at the afternoon of the first record's date, so that nothing here depends on the day
    // the tests run.
    ManualClock clock { QDateTime({ 2014, 5, 14 }, { 15, 30 }, Qt::UTC) };
};

TEST_F(Paste, AGenericActionIsMadeAfreshForItsApplicationWithItsCriteria)
{
    // The quote inside the artist checks that criteria survive quoting. Records 2, 3 and 5 are by
    // A"B and 4 by The A"B Band; more than 3 stars leaves 2 with five and 4 with four.
    const Array rows { row("artist", "contains", "A\"B", "string"), row("rating", "is greater than", 3, "rating") };
    const auto copied = recordsAction(Loader::FindItemsIdentifier, rows);
    copied->setComment("rated");
    drop(*pasteboardWith(copied), 0);

    ASSERT_EQ(workflow->actions().size(), 1);
    const auto pasted = std::dynamic_pointer_cast<KTFindItemsAction>(workflow->actions().first());
    ASSERT_TRUE(pasted);
    // A pasted action is a new one: it must not share the identity of the action it was copied
    // from.
    EXPECT_NE(pasted->UUID(), copied->UUID());
    EXPECT_EQ(pasted->bundleIdentifier(), "com.vantrel.Kestrune.FindItems.Crates");
    EXPECT_EQ(pasted->applicationDefinition()->applicationName(), "Crates");
    EXPECT_EQ(pasted->parameters()["whoseSettings"], rows);
    EXPECT_EQ(pasted->comment(), "rated");
    EXPECT_TRUE(pasted->icon());
    Error error;
    // Running it shows that the pasted action is bound to the application and not merely labelled
    // with its name.
    EXPECT_EQ(idsOf(pasted->runWithInput(Descriptor::list(), &error), error), "2 4");
}

TEST_F(Paste, OneWhoseApplicationIsUnknownKeepsItsCriteria)
{
    const Dictionary quiet = row("name", "is", "Quiet", "string");
    const auto copied = recordsAction(Loader::FilterItemsIdentifier, { quiet });
    // The application is named in three places, the parameter and two definition entries. All are
    // changed, since one left as Crates could still lead to the installed application.
    copied->parameters().set("fromApplication", "Gone");
    copied->definition().set("UnlocalizedApplications", Array { "Gone" });
    copied->definition().set("Application", Array { "Gone" });
    drop(*pasteboardWith(copied), 0);

    ASSERT_EQ(workflow->actions().size(), 1);
    const auto pasted = std::dynamic_pointer_cast<KTFilterItemsAction>(workflow->actions().first());
    // The action must still arrive as a filter action with its criteria, so that an unknown
    // application costs the user no settings; only the application definition is null.
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->parameters()["whoseSettings"], Array { quiet });
    EXPECT_FALSE(pasted->applicationDefinition());
}

} // namespace
} // namespace kestrune
