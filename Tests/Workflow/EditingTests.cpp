/*
 * Edits a workflow by adding, removing and moving actions, and checks the chain, the messages to
 * the presenter and the undo stack after each edit. The fixture's start sets up a chain whose own
 * messages do not show in the later checks. Further tests cover what marks a document as changed,
 * including changes made on other threads, and which workflow hears of an action that passes from
 * one to another. Undo and redo are checked by the resulting order of letters and by the name of
 * the step.
 */
#include "Platform/Objects/Exception.h"
#include "Tests/Workflow/WorkflowFixture.h"

#include <thread>

namespace kestrune {
namespace {

using testing::ElementsAre;
using Editing = WorkflowFixture;

TEST_F(Editing, InsertingConnectsAnnouncesAndCanBeUndone)
{
    start(lettered("AB"));
    const auto added = typed("X");
    workflow->insertAction(added, 1);

    EXPECT_TRUE(isChain("AXB"));
    EXPECT_EQ(added->workflow(), workflow);
    EXPECT_THAT(presenter->messages, ElementsAre("willAdd X", "didAdd X"));
    // The insertion also changes links, but the document is marked as changed once.
    EXPECT_EQ(presenter->timesMadeUnsaved, 1);
    EXPECT_EQ(undoManager().undoActionName(), "Add Action");

    undoManager().undo();
    EXPECT_TRUE(isChain("AB"));
    // Undo lets go of the action altogether; redo has to bring back both its place and its links.
    EXPECT_EQ(added->workflow(), nullptr);
    EXPECT_EQ(undoManager().redoActionName(), "Add Action");
    undoManager().redo();
    EXPECT_TRUE(isChain("AXB"));
}

TEST_F(Editing, ADeprecatedActionDoesNotCutAnInsertionShort)
{
    start(lettered("AB"));
    const auto added = lettered("XYZ");
    // The deprecated action stands in the middle, so Z shows whether the work goes on after it: Z
    // must be linked, announced and watched for changes to its parameters.
    added[1]->_setIsDeprecated(true);
    workflow->insertActions(added, 0);

    EXPECT_TRUE(isChain("XYZAB"));
    // Adding several sends no "willAdd", unlike adding one.
    EXPECT_THAT(presenter->messages, ElementsAre("didAdd X", "didAdd Y", "didAdd Z"));
    workflow->setHasUnsavedChanges(false);
    added[2]->parameters().set("key", 1);
    EXPECT_TRUE(workflow->hasUnsavedChanges());

    undoManager().undo();
    EXPECT_TRUE(isChain("AB"));
    undoManager().redo();
    EXPECT_TRUE(isChain("XYZAB"));
    EXPECT_EQ(undoManager().undoActionName(), "Add Actions");
}

TEST_F(Editing, BadArgumentsAreRefusedBeforeAnythingChanges)
{
    start(lettered("AB"));
    EXPECT_THROW(workflow->addAction(nullptr), Exception);
    EXPECT_THROW(workflow->addAction(action('A')), Exception);
    // With two actions the valid places are 0 to 2, the last being the end.
    EXPECT_THROW(workflow->insertAction(typed("X"), 3), Exception);
    // One bad entry refuses the whole list, so X is not added either.
    EXPECT_THROW(workflow->addActions({ typed("X"), action('B') }), Exception);
    EXPECT_THROW(workflow->removeActions({ action('A'), typed("X") }), Exception);
    EXPECT_THROW(workflow->moveActions({ action('A'), typed("X") }, 2), Exception);
    // These three calls do nothing instead of throwing: X is not in the workflow, 2 is no index of
    // an action, and the two lists differ in length. As part of a list, the same unknown action is
    // an error.
    workflow->removeAction(typed("X"));
    workflow->moveActionAtIndex(0, 2);
    workflow->moveActionsAtIndexes({ 0 }, { 0, 1 });

    EXPECT_TRUE(isChain("AB"));
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(Editing, RemovingClosesTheGapsInOneUndoStep)
{
    start(lettered("ABCDE"));
    // Covers neighbours with a gap further on, both ends in reverse order, a letter named twice,
    // and the whole chain. For "DBB", B is removed once and a single undo brings back both
    // actions.
    for (const auto& [removed, left] : { std::pair("BCE", "AD"), { "EA", "BCD" }, { "DBB", "ACE" }, { "ABCDE", "" } }) {
        workflow->removeActions(actions(removed));
        EXPECT_TRUE(isChain(left)) << removed;
        EXPECT_EQ(undoManager().undoActionName(), "Remove Actions");
        undoManager().undo();
        ASSERT_TRUE(isChain("ABCDE")) << removed;
    }

    *presenter = {};
    workflow->removeAction(action('A'));
    EXPECT_THAT(presenter->messages, ElementsAre("didRemove A"));
    // B is modified because it has lost the action before it.
    EXPECT_THAT(presenter->modified, ElementsAre("B"));
}

TEST_F(Editing, MovingKeepsTheOrderOfTheMovedAndOneUndoRestoresIt)
{
    start(lettered("ABCDE"));
    // The index counts places in the order before the move. For "AC" and 4 the place is in front
    // of E: B, D and E remain, and A and C go before E, giving "BDACE". The moved actions keep the
    // workflow's order, not that of the list, so "EAD" arrives as A, D, E.
    const std::tuple<const char*, int, const char*> cases[] = { { "AC", 4, "BDACE" }, { "DE", 1, "ADEBC" },
        { "B", 4, "ACDBE" }, { "E", 0, "EABCD" }, { "A", 5, "BCDEA" }, { "EAD", 2, "BADEC" } };
    for (const auto& [moved, index, result] : cases) {
        workflow->moveActions(actions(moved), index);
        EXPECT_TRUE(isChain(result)) << moved;
        undoManager().undo();
        ASSERT_TRUE(isChain("ABCDE")) << moved;
    }

    *presenter = {};
    // Pairs the indexes one by one: B goes from 1 to 0, C stays at 2, and D goes from 3 to 4. C is
    // not announced, since it did not move.
    workflow->moveActionsAtIndexes({ 1, 2, 3 }, { 0, 2, 4 });
    EXPECT_TRUE(isChain("BACED"));
    EXPECT_THAT(presenter->messages, ElementsAre("didMove D 3 4", "didMove B 1 0"));
    EXPECT_EQ(undoManager().undoActionName(), "Move Actions");
}

TEST_F(Editing, CanRunFollowsEnabledActionsAndUpdates)
{
    bool observed = workflow->canRun();
    // The observer is called as long as this object lives, so it is kept to the end of the test.
    const auto observation
        = workflow->observe("canRun", [&](const Change& change) { observed = change.newValue.toBool(); });
    EXPECT_FALSE(observed);

    workflow->addAction(typed("A"));
    EXPECT_TRUE(observed);
    // An end without a beginning must not count. If it took the count to -1, the next beginning
    // would bring it back to 0 and the workflow could still run.
    workflow->changeUpdateCount(KTWorkflow::EndUpdate);
    workflow->changeUpdateCount(KTWorkflow::BeginUpdate);
    EXPECT_FALSE(observed);
    workflow->changeUpdateCount(KTWorkflow::EndUpdate);
    EXPECT_TRUE(observed);
    action('A')->setDisabled(true);
    EXPECT_FALSE(observed);
}

TEST_F(Editing, QueriesSkipDisabledActions)
{
    start({ typed("A"), typed("B"), passThrough("C"), typed("D", TypeId::CocoaPath) });
    action('B')->setDisabled(true);
    action('D')->setDisabled(true);
    action('C')->setOutput("result");

    // A disabled action has the displayed index 0. The enabled ones are counted from 1, so C is
    // number 2 although it stands third.
    EXPECT_EQ(workflow->displayedIndexOfAction(action('B')), 0);
    EXPECT_EQ(workflow->displayedIndexOfAction(action('C')), 2);
    EXPECT_EQ(workflow->lastEnabledActionBeforeIndex(2), action('A'));
    // An index beyond the four actions gives null, not the last enabled action.
    EXPECT_EQ(workflow->lastEnabledActionBeforeIndex(5), nullptr);
    EXPECT_EQ(workflow->nextEnabledActionAfterIndex(0), action('C'));
    EXPECT_EQ(workflow->nextEnabledActionAfterIndex(2), nullptr);
    EXPECT_EQ(workflow->lastActionWithDefinedOutputBeforeIndex(2), action('A'));
    EXPECT_EQ(workflow->output(), "result");
    EXPECT_THAT(workflow->outputTypes(), ElementsAre(TypeId::CocoaPath));
}

TEST_F(Editing, AnyParameterButTheTemporaryFolderMarksTheDocumentChanged)
{
    start(lettered("AB"));
    const auto first = action('A');
    first->parameters().set(KTTemporaryItemsPathParameter, "/tmp/run");
    EXPECT_FALSE(workflow->hasUnsavedChanges());

    // The thread has ended before the check, yet the document is unmarked: the news waits for the
    // main thread, which handles it while waitUntil runs.
    std::thread([&] { first->parameters().set("added.later", 1); }).join();
    EXPECT_FALSE(workflow->hasUnsavedChanges()) << "only the main thread may change the workflow";
    EXPECT_TRUE(waitUntil([&] { return workflow->hasUnsavedChanges(); }));

    workflow->removeAction(first);
    workflow->setHasUnsavedChanges(false);
    first->parameters().set("added.later", 2);
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    // The removed action gets its pointer to the workflow back without being added. Being marked
    // depends on the workflow's own list, not on this pointer.
    first->setWorkflow(workflow);
    first->parameters().set("added.later", 3);
    EXPECT_FALSE(workflow->hasUnsavedChanges()) << "naming the workflow is not being held by it";

    const auto other = KTWorkflow::create();
    other->addAction(first);
    other->setHasUnsavedChanges(false);
    first->setParameters(Dictionary { { "replaced", true } });
    // Replacing the dictionary may itself mark the document, so the mark is cleared first. The
    // check then depends on the new dictionary being watched as well.
    other->setHasUnsavedChanges(false);
    first->parameters().set("replaced", false);
    EXPECT_TRUE(other->hasUnsavedChanges()) << "the workflow that holds it now hears of it, also in a new dictionary";
    EXPECT_FALSE(workflow->hasUnsavedChanges());

    other->removeAction(first);
    workflow->addAction(first);
    workflow->setHasUnsavedChanges(false);
    first->parameters().set("replaced", true);
    EXPECT_TRUE(workflow->hasUnsavedChanges()) << "and so does the first one, once it holds it again";
}

TEST_F(Editing, APointReportsTheChangesOfItsLinksAndTypeWhileItsActionIsHeld)
{
    start(lettered("AB"));
    const auto point = inputOf(action('B'));
    // Five setters follow but three reports are expected, so not every property of a point counts
    // as a reconnection.
    point->setUTIType(TypeId::CocoaPath);
    point->setRuntimeConnector(outputOf(action('A'))->connector());
    point->setConnector(nullptr);
    point->setTypeDisplayName("Paths");
    point->setRuntimeTypeDictionary(Dictionary());
    EXPECT_THAT(presenter->reconnected, ElementsAre("B", "B", "B"));

    presenter->reconnected.clear();
    std::thread([&] { point->setUTIType(TypeId::CocoaURL); }).join();
    EXPECT_THAT(presenter->reconnected, testing::IsEmpty()) << "only on the main thread";
    EXPECT_TRUE(waitUntil([&] { return !presenter->reconnected.isEmpty(); }));

    const auto removed = action('B');
    workflow->removeAction(removed);
    const auto other = KTWorkflow::create();
    const auto otherPresenter = std::make_shared<RecordingPresenter>();
    other->setWorkflowController(otherPresenter);
    other->addAction(removed);
    // Moving the action reconnects it in both workflows, so both lists are emptied before the
    // change that is to be checked.
    presenter->reconnected.clear();
    otherPresenter->reconnected.clear();
    inputOf(removed)->setUTIType(TypeId::CocoaPath);
    EXPECT_THAT(presenter->reconnected, testing::IsEmpty());
    EXPECT_THAT(otherPresenter->reconnected, ElementsAre("B"));

    other->removeAction(removed);
    // The list still holds the one entry from before, so a point whose action has been removed
    // reports nothing.
    inputOf(removed)->resetToDefault();
    EXPECT_THAT(otherPresenter->reconnected, ElementsAre("B"));
}

TEST_F(Editing, ABroadcastOutlivesAnActionThatThrows)
{
    struct Throwing : KTBundleAction {
        void opened() override
        {
            couldRun = workflow()->canRun();
            throw Exception(InvalidArgumentException, "no window");
        }
        // Stays empty until the method is called, which tells "not reached" apart from "could not
        // run".
        std::optional<bool> couldRun;
    };
    const auto first = KTAction::create<Throwing>(), second = KTAction::create<Throwing>();
    start({ first, second });

    const CapturedLog log;
    workflow->opened();
    // A value here shows that the broadcast went on after the first action threw, and false shows
    // that the workflow cannot run during it. That state must also end despite the exceptions, as
    // the last check requires.
    EXPECT_EQ(second->couldRun, false);
    EXPECT_TRUE(log.contains("no window"));
    EXPECT_TRUE(workflow->canRun());
}

TEST_F(Editing, AnInstalledActionIsAddedAsACopy)
{
    installShellAction({ .name = "A" }, "cat");
    const auto first = workflow->_addActionWithBundleIdentifier("test.A");
    const auto second = workflow->_addActionWithBundleIdentifier("test.A");

    EXPECT_EQ(workflow->_addActionWithBundleIdentifier("test.missing"), nullptr);
    ASSERT_TRUE(isChain("AA"));
    // Each copy has a UUID of its own, without which a lookup could not tell the two apart.
    EXPECT_NE(first->UUID(), second->UUID());
    EXPECT_EQ(workflow->actionForUUID(second->UUID()), second);
}

TEST_F(Editing, UndoDoesNotKeepAClosedWorkflowAlive)
{
    workflow->addActions(lettered("AB"));
    // The temporary pointer dies with this statement. If a step on the undo stack owned the
    // workflow, the weak pointer would not have expired.
    const std::weak_ptr closed = std::exchange(workflow, nullptr);
    EXPECT_TRUE(closed.expired());
    // Undoing a step whose workflow is gone must do nothing, and so leaves nothing to redo.
    undoManager().undo();
    EXPECT_FALSE(undoManager().canRedo());
}

} // namespace
} // namespace kestrune
