/*
 * Exercises the workflow view through keys, mouse events, commands and its own methods, and
 * compares the outcome with short strings. The fixture holds the view, controller, workflow and
 * undo manager that the tests act on together; order() and selection() describe the boxes by
 * letter, with a disabled action in lower case, and states() and item() add run states and menu
 * titles. Layout and painting may lag behind a change, so tests that read positions or visibility
 * call settle() first, and those that run a workflow poll with waitUntil().
 */
#include "Tests/Editor/EditorTesting.h"

#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>

namespace kestrune {

using State = KTActionView::DisplayState;

namespace {

/// Counts how often it is told that its box is shown.
class OpenedAction : public KTBundleAction {
public:
    static std::shared_ptr<OpenedAction> create(const QString& name)
    {
        auto action = std::make_shared<OpenedAction>();
        setUpTestAction(*action, { .name = name });
        return action;
    }

    void opened() override { ++openings; }

    int openings = 0;
};
KT_REGISTER_ACTION(OpenedAction, KTBundleAction)

/// Counts the paint events of a widget.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds one for a paint event and nothing for others. Returning false lets
        // the event go on to the widget, so counting does not keep it from being painted.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

} // namespace

class WorkflowView : public EditorTest {
protected:
    QList<State> states() const
    {
        QList<State> states;
        for (const KTActionView* box : view->actionViews())
            states.append(box->displayState());
        return states;
    }

    /// The title of the command's item, "on" for one that keeps its own, and "off" when it is disabled.
    QString item(const QString& command) const
    {
        // A new item for each query keeps the title set by one command from showing up in the
        // answer for another.
        QAction item("on");
        return view->commandNamed(command)->validate(item) ? item.text() : "off";
    }
};

TEST_F(WorkflowView, LoadsAnotherWorkflowWithItsHeaderAndLeavesItUnchanged)
{
    fill("AB");
    // The fixture's own pointer is replaced as well, so the checks below look at the workflow that
    // is being loaded.
    workflow = KTWorkflow::create();
    workflow->addActions(make("CD"));
    workflow->actions().last()->setDisabled(true);
    workflow->_setWorkflowPersonality(KTWorkflowPersonality::applicationWorkflowPersonality());
    controller->setWorkflow(workflow);
    EXPECT_FALSE(view->_isEditable());
    settle();

    EXPECT_EQ(order(), "Cd");
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    // The first box starts 7 pixels above the lower edge of the header. Without a header it starts
    // at 0, as checked at the end.
    EXPECT_EQ(box(0)->y(), view->headerView()->height() - 7);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    EXPECT_EQ(accessible->role(), QAccessible::List);
    // While the header is shown, the first box is the accessible child at index 1, not 0.
    EXPECT_EQ(accessible->child(1)->object(), box(0));

    workflow->_setWorkflowPersonality(KTWorkflowPersonality::generalWorkflowPersonality());
    settle();
    EXPECT_EQ(view->headerView(), nullptr);
    EXPECT_EQ(box(0)->y(), 0);
}

TEST_F(WorkflowView, ArrowKeysMoveAndExtendTheSelection)
{
    fill("ABCD");
    // With nothing selected, Up starts at the last box and Down at the first. Otherwise the step
    // is taken from the edge of the selection: Up from BC gives A. Shift fills gaps as well, so AC
    // extended downwards becomes ABCD, and at the last box the key changes nothing more.
    const struct {
        QString before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString after;
    } cases[] = {
        { "", Qt::Key_Up, {}, "D" },
        { "", Qt::Key_Down, Qt::ShiftModifier, "A" },
        { "BC", Qt::Key_Up, {}, "A" },
        { "CD", Qt::Key_Down, {}, "D" },
        { "AC", Qt::Key_Down, Qt::ShiftModifier, "ABCD" },
        { "D", Qt::Key_Down, Qt::ShiftModifier, "D" },
    };
    for (const auto& [before, key, modifiers, after] : cases) {
        select(before);
        QTest::keyClick(view, key, modifiers);
        EXPECT_EQ(selection(), after);
    }
    // The loop leaves D selected, so extending to box 1 takes in everything from B to D.
    view->extendSelectionToActionView(box(1));
    EXPECT_EQ(selection(), "BCD");
}

TEST_F(WorkflowView, TheRubberBandSelectsWhatItTouches)
{
    fill("ABC");
    select("A");
    // The drag has to begin below the last box, on empty ground, because a press on a box would
    // not start a band.
    const QPoint start(50, box(2)->geometry().bottom() + 20);
    const auto dragUpTo = [&](const KTActionView* box) {
        const QPointF point = box->geometry().center();
        // The event is built by hand so that it reports the left button as held during the move.
        QMouseEvent move(QEvent::MouseMove, point, point, Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &move);
    };
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    dragUpTo(box(1));
    EXPECT_EQ(selection(), "BC");
    // Dragging back shrinks the selection, so it is worked out from the current band and does not
    // pile up. A was dropped from it when the drag began without a modifier.
    dragUpTo(box(2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, start);
    EXPECT_EQ(selection(), "C");
    // A click on empty ground with Control held leaves the selection as it is.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, start);
    EXPECT_EQ(selection(), "C");
}

TEST_F(WorkflowView, ScrollsToTheSelectionAndRestoresIt)
{
    // Thirty A's put B at index 30, far enough down that it cannot be seen together with box 0.
    fill(QString(30, 'A') + "B");
    EXPECT_TRUE(view->_visibleActionViews().contains(box(30)));
    const Dictionary state = view->encodeRestorableState();
    view->selectActionView(box(0), false);
    settle();
    EXPECT_FALSE(view->_visibleActionViews().contains(box(30)));

    view->restoreState(state);
    EXPECT_EQ(selection(), "B");
    fill("CD");
    // The state was saved with box 30 selected. Restored into a workflow of two actions, it ends
    // at the last box.
    view->restoreState(state);
    EXPECT_EQ(selection(), "D");
}

TEST_F(WorkflowView, DeleteTakesTheSelectionInOneStepButNotFromAControl)
{
    fill("ABCD");
    select("AC");
    // A check box has no use for Delete, so Qt offers the key to its parents. The boxes must
    // survive that, since the key was typed into a control.
    auto* control = new QCheckBox(box(0));
    control->show();
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Delete);
    EXPECT_EQ(order(), "ABCD");

    box(0)->setFocus();
    QTest::keyClick(box(0), Qt::Key_Delete);
    EXPECT_EQ(order(), "BD");
    // After A and C are gone, the selection falls on the box that now stands where the first
    // deleted one was.
    EXPECT_EQ(selection(), "B");
    undoManager->undo();
    EXPECT_EQ(order(), "ABCD");
}

TEST_F(WorkflowView, MovingKeepsTheOrderAndStopsAtTheEdge)
{
    fill("ABCDS");
    select("ABD");
    view->moveActionViewsDown();
    // D passes S while A and B pass C, so the selected boxes keep their order among themselves.
    EXPECT_EQ(order(), "CABSD");
    view->moveActionViewsDown();
    // D is already last, so nothing moves, not even A and B, which still have room. The refusal is
    // signalled by a beep.
    EXPECT_EQ(order(), "CABSD");
    EXPECT_EQ(beeps, 1);
    view->moveActionViewsUp();
    EXPECT_EQ(order(), "ABCDS");
    // One undo takes back the whole upward move, for all three boxes.
    undoManager->undo();
    EXPECT_EQ(order(), "CABSD");
}

TEST_F(WorkflowView, UndoOfEnablingConcernsOnlyWhatChangedAndSurvivesNewBoxes)
{
    fill("AB");
    view->disableActionView(box(0));
    view->selectAll();
    // A is disabled and B is not. A mixed selection is enabled, which changes A alone, so undoing
    // it must not disable B.
    view->toggleActionViewsEnabled();
    EXPECT_EQ(undoManager->undoActionName(), "Enable Actions");
    // Undoing the deletion makes new boxes, so the earlier undo steps must find their actions
    // without relying on the old ones.
    view->deleteAll();
    settle();

    // The three undos take back the deletion, the enabling and the first disabling. Nothing is
    // left after them, so fill() adds no undo step.
    for (const char* expected : { "AB", "aB", "AB" }) {
        undoManager->undo();
        settle();
        EXPECT_EQ(order(), expected);
    }
    EXPECT_FALSE(undoManager->canUndo());
}

TEST_F(WorkflowView, PasteAndDuplicateAppend)
{
    fill("ABC");
    EXPECT_EQ(item("paste"), "off");
    select("A");
    view->duplicateActionViews();
    // Duplicating leaves the clipboard alone: the copy of A is in the workflow, yet there is still
    // nothing to paste.
    EXPECT_EQ(item("paste"), "off");
    select("B");
    view->cut();
    EXPECT_EQ(item("paste"), "on");
    view->paste();
    EXPECT_EQ(order(), "ACAB");

    select("");
    // Cutting with nothing selected changes nothing and beeps.
    view->cut();
    EXPECT_EQ(order(), "ACAB");
    EXPECT_EQ(beeps, 1);
}

TEST_F(WorkflowView, CopiesToAndPastesFromAnyPasteboard)
{
    fill("ABCD");
    QMimeData pasteboard;
    EXPECT_TRUE(view->copyActions({ box(0), box(2) }, pasteboard));
    // The pasteboard also records which workflow the actions were copied from.
    EXPECT_EQ(KTPasteboardActions::read(pasteboard)->workflowUUID, workflow->UUID());
    EXPECT_TRUE(view->pasteWithPasteboard(pasteboard));
    EXPECT_EQ(order(), "ABCDAC");
    // The same pasteboard can be used again. Inserted at 1, A and C go between the first A and B.
    EXPECT_TRUE(view->addActionsInPasteboard(pasteboard, 1));
    EXPECT_EQ(order(), "AACBCDAC");

    QMimeData untouched;
    // Copying no boxes reports failure and writes no format at all, so the paste that follows
    // finds nothing to use.
    EXPECT_FALSE(view->copyActions({}, untouched));
    EXPECT_TRUE(untouched.formats().isEmpty());
    EXPECT_FALSE(view->pasteWithPasteboard(untouched));
    EXPECT_EQ(order(), "AACBCDAC");
}

TEST_F(WorkflowView, EnablesAndDisablesSeveralBoxesAsOneChange)
{
    fill("ABC");
    view->disableActionViews({ box(0), box(1) });
    EXPECT_EQ(order(), "abC");
    EXPECT_EQ(undoManager->undoActionName(), "Disable Actions");
    view->disableActionViews({ box(2) });
    EXPECT_EQ(undoManager->undoActionName(), "Disable Action");
    view->enableActionViews(view->actionViews());
    EXPECT_EQ(order(), "ABC");
    EXPECT_EQ(undoManager->undoActionName(), "Enable Actions");
    // The undo stack holds three steps here: A with B, then C, then all three together. The first
    // undo therefore gives abc, and two more lead back to ABC.
    undoManager->undo();
    EXPECT_EQ(order(), "abc");
    undoManager->undo();
    undoManager->undo();
    EXPECT_EQ(order(), "ABC");

    // In a view that cannot be edited, the request is ignored.
    view->setEditable(false);
    view->disableActionViews(view->actionViews());
    EXPECT_EQ(order(), "ABC");
}

TEST_F(WorkflowView, SelectsABoxByItsIndexOrARangeUpToIt)
{
    fill("ABCDS");
    // The index names the box to select, not the one before it: 2 gives C. It is held within the
    // five boxes, so 9 gives the last and -1 the first.
    const struct {
        qsizetype index;
        const char* selected;
    } indexes[] = { { 2, "C" }, { 9, "S" }, { 0, "A" }, { -1, "A" } };
    for (const auto& [index, selected] : indexes) {
        view->selectNextActionAfterIndex(index);
        EXPECT_EQ(selection(), selected) << index;
        EXPECT_TRUE(view->selectedActionViews().first()->hasFocus()) << index;
    }

    // The range covers both the old selection and the target, with gaps filled: BD with target 0
    // becomes ABCD. With nothing selected, the target alone is taken.
    const struct {
        const char* before;
        qsizetype target;
        const char* after;
    } ranges[] = { { "", 2, "C" }, { "B", 3, "BCD" }, { "BD", 0, "ABCD" }, { "BD", 4, "BCDS" }, { "C", 2, "C" } };
    for (const auto& [before, target, after] : ranges) {
        select(before);
        view->selectAllToAction(box(target));
        EXPECT_EQ(selection(), after) << before << " to " << target;
    }
}

TEST_F(WorkflowView, FindsItsBoxesByPlace)
{
    fill("ABC");
    settle();
    for (qsizetype index = 0; index < 3; ++index)
        EXPECT_EQ(view->subviewAtPoint(box(index)->geometry().center()), box(index));
    const QRect frame = view->actionViewsFrame();
    EXPECT_EQ(frame.top(), 0);
    EXPECT_EQ(frame.bottom(), box(2)->geometry().bottom());
    EXPECT_EQ(frame.width(), box(0)->width());
    EXPECT_EQ(view->subviewAtPoint({ 10, frame.bottom() + 20 }), nullptr);

    // The band begins just inside the lower edge of box 0 and reaches into box 1, but not to box
    // 2.
    const QRect band(10, box(0)->geometry().bottom() - 1, 5, box(1)->height() / 2);
    EXPECT_EQ(view->objectsIntersectingRect(band), (KTWorkflowView::ActionViews { box(0), box(1) }));
    EXPECT_TRUE(view->objectsIntersectingRect({ 10, frame.bottom() + 20, 5, 5 }).isEmpty());
}

TEST_F(WorkflowView, AddsBoxesForActionsItWasNotToldOf)
{
    fill("A");
    const auto first = OpenedAction::create("O");
    const auto second = OpenedAction::create("P");
    workflow->addActions({ first, second });
    // Adding the actions to the workflow already made boxes for them and opened each once. The
    // counts below start from that.
    ASSERT_EQ(first->openings, 1);
    // The boxes go, while the actions stay in the workflow.
    view->removeAction(first);
    view->removeAction(second);
    ASSERT_EQ(view->actionViews().size(), 1);

    // This brings the box back without a second call of opened(), whereas addActions() below makes
    // one. The boxes return to the places that their actions have in the workflow.
    view->addActionWithoutOpening(first);
    EXPECT_EQ(first->openings, 1);
    view->addActions({ second });
    EXPECT_EQ(second->openings, 2);
    EXPECT_EQ(order(), "AOP");
    EXPECT_EQ(selection(), "P");

    settle();
    // Counting starts after settle(), so that paints still due from adding the boxes are not taken
    // for the effect of redisplayAction().
    PaintCounter counter;
    box(1)->installEventFilter(&counter);
    view->redisplayAction(first);
    ASSERT_TRUE(waitUntil([&] { return counter.paints > 0; }));
    // A box that was moved aside goes back to its place when it is laid out again.
    const QRect place = box(1)->geometry();
    box(1)->move(place.topLeft() + QPoint(0, 300));
    view->invalidateActionView(first);
    settle();
    EXPECT_EQ(box(1)->geometry(), place);
}

TEST_F(WorkflowView, MenuItemsFollowTheSelection)
{
    fill("ABC");
    view->disableActionView(box(2));
    const QStringList commands { "copy", "moveActionViewsUp", "moveActionViewsDown", "renameActionView",
        "toggleActionViewsEnabled", "toggleActionViewsResults" };
    const auto items = [&](const QString& selected) {
        select(selected);
        QStringList titles;
        for (const QString& command : commands)
            titles.append(item(command));
        return titles.join(", ");
    };
    // A is first and cannot move up; C is last, so BC cannot move down. Renaming needs a single
    // box, and the disabled C turns the title for BC into Enable.
    EXPECT_EQ(items(""), "off, off, off, off, off, off");
    EXPECT_EQ(items("A"), "on, off, on, on, Disable, Show Results");
    EXPECT_EQ(items("BC"), "on, on, off, off, Enable, Show Results");
    view->toggleActionViewsResults();
    view->setEditable(false);
    // Results can still be shown or hidden and actions copied when editing is off; moving,
    // renaming and enabling cannot be done.
    EXPECT_EQ(items("B"), "on, off, off, off, off, Hide Results");
}

TEST_F(WorkflowView, ShowsHowFarTheRunGotUntilTheNextEdit)
{
    fill("AFB");
    // The second round shows that a run can be repeated after the edits have cleared the states.
    for (int round = 0; round < 2; ++round) {
        controller->run();
        // Both conditions are awaited because the end of the run and the display of its failure
        // need not come at the same moment.
        ASSERT_TRUE(waitUntil([&] { return !controller->isRunning() && states().contains(State::Failed); }));
        EXPECT_EQ(states(), (QList<State> { State::Finished, State::Failed, State::Idle }));
        EXPECT_EQ(selection(), "F");

        // The two moves cancel out, so the order is AFB again for the next round, yet they count
        // as edits and reset the states.
        view->moveActionViewDown(box(1));
        view->moveActionViewUp(box(2));
        EXPECT_EQ(states(), QList<State>(3, State::Idle));
        EXPECT_FALSE(workflow->actions().first()->hasBeenRun());
    }
}

TEST_F(WorkflowView, RefusesEditsDuringARunAndShowsWhereItWasStopped)
{
    const auto endless = AsynchronousTestAction::create();
    workflow->addAction(endless);
    controller->run();
    ASSERT_TRUE(waitUntil([&] { return endless->startCount() == 1; }));
    EXPECT_EQ(states(), QList<State> { State::Running });
    // The deletion is refused with a beep, and the box is still there to show Stopped at the end.
    view->deleteActionViews();
    EXPECT_EQ(beeps, 1);

    controller->stop();
    ASSERT_TRUE(waitUntil([&] { return !controller->isRunning(); }));
    EXPECT_EQ(states(), QList<State> { State::Stopped });
}

TEST_F(WorkflowView, AStepShowsThatTheRunningActionNoLongerRuns)
{
    fill("AB");
    // The state is set by hand, without a run, so the change back to Idle can come from the call
    // below alone.
    box(1)->setDisplayState(State::Running);
    view->workflowControllerWillStep();
    EXPECT_EQ(states(), QList<State>(2, State::Idle));
    EXPECT_TRUE(box(1)->hasFocus());
}

TEST_F(WorkflowView, TheViewAndTheControllerMayDieInEitherOrder)
{
    fill("AB");
    view->disableActionView(box(0));
    // takeWidget() hands the view over to the caller, so deleting it here does not leave the
    // window with a dangling widget.
    delete window.takeWidget();
    EXPECT_EQ(controller->workflowView(), nullptr);
    // The undo step does not outlive the view: A is still disabled when the new view shows the
    // workflow below.
    undoManager->undo();

    // The fixture's pointer must follow the replacement, because the old view is gone and the
    // helpers go through it.
    window.setWidget(view = new KTWorkflowView);
    view->setWorkflowController(controller);
    EXPECT_EQ(order(), "aB");
    // This gives up the fixture's hold on the old controller, and the view that was attached to it
    // has to drop its boxes.
    controller = std::make_shared<KTWorkflowController>();
    EXPECT_TRUE(view->actionViews().isEmpty());
}

} // namespace kestrune
