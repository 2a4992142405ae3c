/*
 * Checks the pop-up editor for a workflow's variables: the functions that give its scale and its
 * place, then the live window under simulated typing, clicks, drags and sheets. The fixture builds
 * a small document window, and its tests open the editor through the workflow view, which passes
 * on the control to sit under and, where given, the click. One shared presenter holds the state
 * that the tests read, so it outlives each of them. Animation time moves on when a test advances
 * the manual clock, so a test must run an animation out before it checks where the editor ended.
 */
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Variables/Views/KTVariablesEditorController.h"
#include "Engine/Variables/Views/KTVariablesEditorProxyController.h"
#include "Engine/Variables/Views/KTVariablesEditorView.h"
#include "Engine/Variables/Views/KTVariablesEditorWindow.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Widgets/Sheets.h"
#include "Platform/Widgets/Tokens/TokenField.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrune {
namespace {

using namespace std::chrono_literals;
using Kind = EditorWindowAnimation::Kind;
using Placement = KTVariablesEditorProxyController::Placement;

// Progress goes from 0 to 1. Opening overshoots: the scale starts near zero, peaks at 1.2 at
// progress 0.6 and comes back to exactly 1, so at 0.8 it is still above 1. For Relocate the value
// starts at 0 and ends at 1, as a share of the way.
TEST(EditorWindowAnimation, InflatesSettlesAndShrinks)
{
    EXPECT_NEAR(EditorWindowAnimation::valueAt(Kind::Open, 0), 0.0096, 1e-6);
    EXPECT_NEAR(EditorWindowAnimation::valueAt(Kind::Open, 0.6), 1.2, 1e-5);
    EXPECT_EQ(EditorWindowAnimation::valueAt(Kind::Open, 1), 1.0);
    EXPECT_GT(EditorWindowAnimation::valueAt(Kind::Open, 0.8), 1.0);
    // These are float constants widened to double, so a plain 1.01 or 0.01 would not compare
    // equal.
    EXPECT_EQ(EditorWindowAnimation::valueAt(Kind::Close, 0), double(1.01f));
    EXPECT_EQ(EditorWindowAnimation::valueAt(Kind::Close, 1), double(0.01f));
    EXPECT_EQ(EditorWindowAnimation::valueAt(Kind::Relocate, 0), 0.0);
    EXPECT_EQ(EditorWindowAnimation::valueAt(Kind::Relocate, 1), 1.0);
    // The comparison is exact, and the float rounding is part of the value: 0.25 would not match.
    EXPECT_EQ(kInflateDuration + kSettleDuration, 0.2500000074505806);
}

TEST(EditorWindowPlacement, GoesBelowThenAboveThenLeftAndStaysOnScreen)
{
    const QRect screen(0, 0, 800, 800);
    const QSize size(300, 200);
    struct Case {
        QRect anchor;
        Placement placement;
    };
    // The expected places keep a gap of 2 to the anchor. Below it is 100 + 20 + 2 = 122. From y
    // 700 the window would end at 922, past 800, so it goes above, at 700 - 2 - 200 = 498, and the
    // first flag is set. From x 650 it would reach 950, so the right edges are lined up instead,
    // at 650 + 100 - 300 = 450, and the second flag is set.
    const Case cases[] = {
        { { 100, 100, 200, 20 }, { { 100, 122 }, false, false } },
        { { 100, 700, 200, 20 }, { { 100, 498 }, true, false } },
        { { 650, 100, 100, 20 }, { { 450, 122 }, false, true } },
        { { 650, 700, 100, 20 }, { { 450, 498 }, true, true } },
        // A click at a token: the left edge, or the right one, at the click.
        { { 700, 100, 1, 20 }, { { 401, 122 }, false, true } },
    };
    for (const Case& each : cases)
        EXPECT_EQ(KTVariablesEditorProxyController::bestPlacement(each.anchor, size, screen), each.placement)
            << each.anchor.x() << ',' << each.anchor.y();

    // Neither 722 + 790 below nor 700 - 2 - 790 above fits, so the window is pushed in from the
    // screen's edges: 800 - 500 = 300 and 800 - 790 = 10. It then covers its anchor, and neither
    // flag is set.
    const Placement tooBig
        = KTVariablesEditorProxyController::bestPlacement({ 700, 700, 50, 20 }, { 500, 790 }, screen);
    EXPECT_EQ(tooBig, (Placement { { 300, 10 }, false, false }));
}

/// A window with a workflow view and a token field, as a document window has.
class EditorWindow : public testing::Test {
protected:
    EditorWindow()
    {
        // The layout makes the window the parent of the widgets added here, so the window deletes
        // them and the raw pointers need no owner of their own.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(label);
        layout->addWidget(view, 1);
        window.setGeometry(50, 50, 500, 400);
        controller->setWorkflow(workflow);
        controller->setWorkflowView(view);
        showAndActivate(window);
    }

    std::shared_ptr<KTVariable> add(const QString& name, const QString& identifier = KTVariableIdentifier::Text)
    {
        return workflow->addVariable(std::make_shared<KTVariable>(name, identifier, "value"));
    }

    KTVariablesEditorWindow& editorWindow() const { return *presenter.editorWindow(); }
    KTVariablesEditorView& pane() const { return *presenter.editorView(); }

    /// The scales of the frames until the animation ends.
    QList<double> animate()
    {
        // Takes steps of 1 ms, at most 100 of them, so a longer animation such as opening gives
        // only its first scales. The cap also keeps an animation that never ends from hanging the
        // test, and the jump of a second takes whatever still runs to its end.
        QList<double> scales;
        for (int frame = 0; frame < 100 && presenter.isAnimating(); ++frame) {
            scales.append(editorWindow().scale());
            clock.advance(1ms);
        }
        clock.advance(1s);
        return scales;
    }

    // Returns with the animation run out, so that callers can compare final places. Without a
    // click the editor goes under the left end of the field.
    void open(const std::shared_ptr<KTVariable>& variable, std::optional<QPoint> click = {})
    {
        view->editVariable(variable, field, click);
        animate();
    }

    QPoint fieldBottomLeft() const { return field->mapToGlobal(QPoint(0, field->height())); }

    // Declared first and so destroyed last. In the same way the window and its view go before the
    // controller and the workflow.
    ManualClock clock;
    KTVariablesEditorProxyController& presenter = KTVariablesEditorProxyController::sharedInstance();
    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    std::shared_ptr<KTWorkflowController> controller = std::make_shared<KTWorkflowController>();
    QWidget window;
    TokenField* field = new TokenField;
    QLabel* label = new QLabel("Label");
    KTWorkflowView* view = new KTWorkflowView;
};

TEST_F(EditorWindow, InflatesBelowTheControlAndSettlesInPlace)
{
    view->editVariable(add("Greeting"), field);
    ASSERT_TRUE(presenter.detailsWindowIsVisible());
    EXPECT_TRUE(editorWindow().isScaled());
    // At the first frame a pane 300 wide would be about 0.0096 * 300 wide, under 3 pixels.
    EXPECT_LT(editorWindow().width(), 10);

    QList<double> scales;
    while (presenter.isAnimating()) {
        scales.append(editorWindow().scale());
        clock.advance(16ms);
    }
    // 250 ms in steps of 16 ms makes about 16 frames. The peak comes at 150 ms, between the frames
    // at 144 and 160, hence the tolerance around 1.2.
    EXPECT_GE(scales.size(), 14);
    EXPECT_LE(scales.size(), 17);
    EXPECT_NEAR(*std::ranges::max_element(scales), 1.2, 0.03);
    EXPECT_FALSE(editorWindow().isScaled());
    EXPECT_EQ(editorWindow().geometry(), QRect(fieldBottomLeft() + QPoint(0, 2), pane().size()));
    EXPECT_EQ(pane().nameField()->text(), "Greeting");
    EXPECT_TRUE(pane().isVisible());
}

TEST_F(EditorWindow, OpensAtTheClickInATokenFieldAndLeftOfItAtTheScreensEdge)
{
    open(add("Greeting"), fieldBottomLeft() + QPoint(40, -5));
    // Only the x of the click counts. Its y was inside the field, yet the editor is still placed
    // from the field's lower edge.
    EXPECT_EQ(editorWindow().pos(), fieldBottomLeft() + QPoint(40, 2));
    window.move(window.pos() + QPoint(30, 20));
    QTest::qWait(0);
    // The expected place is worked out anew from the moved field, so this holds only if the editor
    // moved along with it.
    EXPECT_EQ(editorWindow().pos(), fieldBottomLeft() + QPoint(40, 2));

    // The offscreen screen is 800 by 800.
    presenter.cancelDetailsWindow();
    // Puts the field so near the bottom right corner that the editor has no room below it or to
    // the right of the click.
    window.move(800 - window.width(), 800 - field->height() - 15);
    QTest::qWait(0);
    const QPoint click = field->mapToGlobal(QPoint(field->width() - 10, 5));
    open(add("Corner"), click);
    // The click is an anchor one pixel wide, so the editor's last column lies on it: for a click
    // at 700, a width of 300 starts at 401 and ends at 700.
    EXPECT_EQ(editorWindow().geometry().right(), click.x());
    EXPECT_LT(editorWindow().geometry().bottom(), field->mapToGlobal(QPoint()).y());
    EXPECT_TRUE(window.screen()->availableGeometry().contains(editorWindow().geometry()));
}

TEST_F(EditorWindow, AfterTypingItRefusesToCloseUntilDone)
{
    const auto first = add("First");
    open(first);
    QTest::keyClicks(pane().nameField(), "!");

    // Three attempts to end or replace the edit: a right click elsewhere, a request for another
    // variable and a direct close. None may touch the typed text or even start the closing
    // animation.
    QTest::mouseClick(label, Qt::RightButton);
    view->editVariable(add("Second"), field);
    view->closeDetailsWindow();
    EXPECT_TRUE(presenter.detailsWindowIsVisible());
    EXPECT_FALSE(presenter.isAnimating());
    EXPECT_EQ(pane().nameField()->text(), "First!");

    QTest::mouseClick(pane().doneButton(), Qt::LeftButton);
    // The first scale is that of Close at progress 0, so Done does start the closing animation. If
    // no frame was recorded, value(0) gives 0 and the check fails without reading past the list.
    EXPECT_EQ(animate().value(0), double(1.01f));
    EXPECT_FALSE(presenter.detailsWindowIsVisible());
    EXPECT_EQ(first->name(), "First!");
}

TEST_F(EditorWindow, AnotherButtonInTheWindowClosesAnUnchangedEditorAndTheFirstDoesNot)
{
    open(add("Greeting"));
    QTest::mouseClick(label, Qt::LeftButton);
    // Runs the clock on, so that a close wrongly begun by the left click would have ended by the
    // next check.
    animate();
    EXPECT_TRUE(presenter.detailsWindowIsVisible());

    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_TRUE(presenter.isAnimating());
    animate();
    EXPECT_FALSE(presenter.detailsWindowIsVisible());
}

TEST_F(EditorWindow, ClosingTheWindowCancelsAnEditWithChanges)
{
    const auto first = add("First");
    open(first);
    QTest::keyClicks(pane().nameField(), "!");
    window.close();
    // No animation is run before this check: the editor has to be gone as soon as its window
    // closes, and the typed name is dropped.
    EXPECT_FALSE(presenter.detailsWindowIsVisible());
    EXPECT_EQ(first->name(), "First");

    // The presenter is shared, so a cancelled edit that left its changes behind would make it
    // refuse the next variable.
    showAndActivate(window);
    open(add("Second"));
    EXPECT_TRUE(presenter.detailsWindowIsVisible());
    EXPECT_EQ(pane().nameField()->text(), "Second");
}

TEST_F(EditorWindow, MovesBackToItsPlaceAfterADragAndFollowsItsWindow)
{
    open(add("Greeting"));
    const QPoint place = editorWindow().pos();
    const QPoint grab(pane().width() / 2, 5);
    QTest::mousePress(&pane(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(&pane(), grab + QPoint(60, 40));
    QTest::mouseRelease(&pane(), Qt::LeftButton, {}, grab + QPoint(60, 40));
    EXPECT_NE(editorWindow().pos(), place);
    EXPECT_TRUE(presenter.isAnimating());
    // The way back is still under way after 75 ms and has to be over after 175 ms in all.
    clock.advance(75ms);
    EXPECT_NE(editorWindow().pos(), place);
    clock.advance(100ms);
    EXPECT_FALSE(presenter.isAnimating());
    EXPECT_EQ(editorWindow().pos(), place);

    window.move(window.pos() + QPoint(30, 20));
    QTest::qWait(0);
    EXPECT_EQ(editorWindow().pos(), place + QPoint(30, 20));
}

TEST_F(EditorWindow, FollowsItsControlWhenThePanesAroundItChange)
{
    open(add("Greeting"));
    auto* pane = new QWidget;
    pane->setFixedHeight(60);
    static_cast<QVBoxLayout*>(window.layout())->insertWidget(0, pane);
    QTest::qWait(0);
    // Without this the test could pass with a field that never moved. The wait before it lets the
    // layout run, and the one after it gives the editor time to follow.
    ASSERT_GT(field->y(), 60);
    QTest::qWait(0);
    EXPECT_EQ(editorWindow().pos(), fieldBottomLeft() + QPoint(0, 2));
}

TEST_F(EditorWindow, ASheetClosesAnUnchangedEditAndHidesOneWithChangesUntilItEnds)
{
    const auto showSheet = [&] {
        auto sheet = std::make_unique<QDialog>();
        // begin takes over the sheet, so a plain pointer is kept for ending it later and must not
        // be used after that.
        QDialog* shown = sheet.get();
        Sheets::begin(&window, std::move(sheet));
        QTest::qWait(0);
        return shown;
    };
    open(add("First"));
    QDialog* sheet = showSheet();
    animate();
    EXPECT_FALSE(presenter.detailsWindowIsVisible());
    sheet->reject();
    QTest::qWait(0);

    const auto second = add("Second");
    open(second);
    QTest::keyClicks(pane().nameField(), "!");
    sheet = showSheet();
    EXPECT_FALSE(editorWindow().isVisible());
    // The window is hidden but the edit still counts as open, which is how the typed text survives
    // the sheet. The request for a third variable is refused and must not bring the window back
    // early.
    EXPECT_TRUE(presenter.detailsWindowIsVisible());
    view->editVariable(add("Third"), field);
    EXPECT_FALSE(editorWindow().isVisible());

    sheet->reject();
    QTest::qWait(0);
    EXPECT_TRUE(editorWindow().isVisible());
    EXPECT_EQ(pane().nameField()->text(), "Second!");
    QTest::mouseClick(pane().doneButton(), Qt::LeftButton);
    animate();
    EXPECT_EQ(second->name(), "Second!");
    EXPECT_FALSE(presenter.detailsWindowIsVisible());
}

TEST_F(EditorWindow, UnderATablesSelectedRow)
{
    auto* table = new QTableWidget(5, 1);
    table->setMinimumHeight(250);
    window.layout()->addWidget(table);
    QTest::qWait(0);
    table->setCurrentCell(2, 0);
    presenter.setControl(table);
    // The shared presenter may still hold a click from before, and here the anchor has to come
    // from the selected row.
    presenter.setMouseClick({});
    const QRect row = table->visualRect(table->model()->index(2, 0));
    // visualRect is in the viewport's coordinates and the anchor in the screen's. Mapping through
    // the table itself would be off by the height of its header.
    EXPECT_EQ(presenter.anchorRect().top(), table->viewport()->mapToGlobal(row.topLeft()).y());
    EXPECT_EQ(presenter.anchorRect().height(), row.height());
}

} // namespace
} // namespace kestrune
