/*
 * Follows a new document from the sheet that asks for its kind to the window that results. The
 * sheet appears some time after newDocument returns, so chooserOf waits for it each time. The
 * sheet can be answered with a kind, dismissed, or left for an existing file, and in each case the
 * windows of the application are checked afterwards.
 */
#include "Engine/Library/Views/Chooser/KTPersonalityChooserDisplayController.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Hosts/Editor/EditorApplication.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/EditorHost/EditorTesting.h"

namespace kestrune {
namespace {

using Chooser = KTPersonalityChooserDisplayController;

Chooser* chooserOf(const QWidget* window)
{
    // A wait that runs out is recorded without stopping the test. The result is then null, as it
    // is for a sheet of another type, so callers test it before use.
    EXPECT_TRUE(waitUntil([&] { return Sheets::attachedSheet(*window) != nullptr; }));
    return dynamic_cast<Chooser*>(Sheets::attachedSheet(*window));
}

TEST(NewDocument, HasTheChosenKindOrStaysAWorkflow)
{
    EditorApplication editor;
    EditorWindow* window = editor.newDocument();
    ASSERT_TRUE(chooserOf(window));
    const auto kind = KTWorkflowPersonality::applicationWorkflowPersonality();
    chooserOf(window)->setSelectedWorkflowPersonality(kind);
    chooserOf(window)->choose();
    EXPECT_EQ(window->document().workflow()->_workflowPersonality(), kind);
    // Choosing a kind is not an edit, so there is nothing to save yet.
    EXPECT_FALSE(window->isWindowModified());

    // Closing the sheet by its button or by Escape leaves a window to work in.
    for (const bool byKey : { false, true }) {
        EditorWindow* another = editor.newDocument();
        Chooser* chooser = chooserOf(another);
        ASSERT_TRUE(chooser);
        if (byKey)
            QTest::keyClick(chooser, Qt::Key_Escape);
        else
            chooser->cancel();
        EXPECT_TRUE(waitUntil([&] { return !Sheets::attachedSheet(*another); }));
        // The window could still close a little after its sheet, so this leaves time for that
        // before the window is looked for.
        QTest::qWait(50);
        EXPECT_TRUE(editor.windows().contains(another));
        EXPECT_EQ(another->document().kind(), KTWorkflowPersonality::generalWorkflowPersonality());
        EXPECT_FALSE(another->isWindowModified());
    }
}

TEST(NewDocument, GivesWayToAnExistingOneAndAsksAgainWhenNoneIsPicked)
{
    const QString path = scratchPath("Old.workflow");
    ASSERT_TRUE(newDocument()->workflow()->writeToURL(QUrl::fromLocalFile(path)));
    // Empty at first, which the panel returns as if it had been cancelled.
    QStringList picked;
    int askedCount = 0;
    // Counts the call and then returns a copy of picked as it is at that moment, so the test can
    // change the answer between two calls.
    const auto panel = FilePanel::replace([&](const FilePanel&) { return ++askedCount, picked; });

    EditorApplication editor;
    EditorWindow* untitled = editor.newDocument();
    chooserOf(untitled)->openAnExistingFile();
    // With nothing picked the chooser has to be attached again, and the second attempt below
    // depends on it.
    ASSERT_TRUE(waitUntil([&] { return askedCount == 1 && chooserOf(untitled); }));

    picked = { path };
    chooserOf(untitled)->openAnExistingFile();
    // One window in all means that the untitled one gave way to the opened document.
    EXPECT_TRUE(waitUntil([&] { return editor.windows().size() == 1 && editor.windows()[0]->document().isAt(path); }));
}

} // namespace
} // namespace kestrune
