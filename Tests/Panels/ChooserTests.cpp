/*
 * Drives the personality chooser with simulated mouse and keys, then checks the tile geometry by
 * calculation alone. The fixture fills the chooser before showing it, and clicks go to the grid's
 * viewport, the widget whose coordinates centreOfTile() uses. The tests compare the chooser's
 * selection with the item at the same row of the grid, so they do not depend on which kind stands
 * where.
 */
#include "Engine/Library/KTPersonalityChooserItem.h"
#include "Engine/Library/Views/Chooser/KTPersonalityChooserDisplayController.h"
#include "Engine/Library/Views/Chooser/KTPersonalityCollectionView.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QLabel>

namespace kestrune {
namespace {

using Controller = KTPersonalityChooserDisplayController;

struct Chooser : testing::Test {
    Chooser()
    {
        chooser.setPersonalitiesToDisplay(KTWorkflowPersonality::workflowPersonalities());
        showAndActivate(chooser);
    }

    QPoint centreOfTile(int row) const { return grid.visualItemRect(grid.item(row)).center(); }

    // Must be declared before `grid`, which is initialised by searching it. The cast is unchecked
    // and relies on the first list found being the collection view.
    Controller chooser;
    KTPersonalityCollectionView& grid = *static_cast<KTPersonalityCollectionView*>(chooser.findChild<QListWidget*>());
};

TEST_F(Chooser, OffersTheDescribedKindsAndKeepsOneSelected)
{
    EXPECT_EQ(grid.count(), 8);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOfTile(2));
    // In an ordinary list a Ctrl-click deselects the tile and a click on the blank corner clears
    // the selection. Neither may do so here.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOfTile(2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, { 1, 1 });
    const auto kind = grid.chooserItems()[2]->workflowPersonality();
    ASSERT_EQ(chooser.selectedWorkflowPersonality(), kind);
    // Exactly one label may show the description of the selected kind.
    EXPECT_EQ(std::ranges::count(chooser.findChildren<QLabel*>(), kind->templateDescription(), &QLabel::text), 1);

    // Code can clear the selection even though clicks cannot.
    chooser.setSelectedWorkflowPersonality(nullptr);
    EXPECT_FALSE(chooser.selectedWorkflowPersonality());
    chooser.setSelectedWorkflowPersonality(kind);
    EXPECT_EQ(chooser.selectedWorkflowPersonality(), kind);
}

TEST(ChooserKeys, ReturnAndEnterChooseAndEscapeCancels)
{
    for (const auto& [key, result] : { std::pair(Qt::Key_Return, Controller::Chosen),
             std::pair(Qt::Key_Enter, Controller::Chosen), std::pair(Qt::Key_Escape, Controller::Cancelled) }) {
        Controller chooser;
        chooser.setPersonalitiesToDisplay(KTWorkflowPersonality::workflowPersonalities());
        // Neither outcome, so the result that a new dialog starts with cannot pass for Cancelled.
        chooser.setResult(-2);
        showAndActivate(chooser);
        auto& grid = *static_cast<KTPersonalityCollectionView*>(chooser.findChild<QListWidget*>());
        // Moves from the first tile, selected at the start, to the second. The selection must
        // survive Escape as well.
        QTest::keyClick(&grid, Qt::Key_Right);
        QTest::keyClick(&grid, key);
        EXPECT_EQ(chooser.result(), result) << key;
        EXPECT_EQ(chooser.selectedWorkflowPersonality(), grid.chooserItems()[1]->workflowPersonality());
    }
}

TEST_F(Chooser, ADoubleClickChoosesItsTile)
{
    // A real double-click also begins with a click that selects the tile.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOfTile(1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOfTile(1));
    EXPECT_EQ(chooser.result(), Controller::Chosen);
    EXPECT_EQ(chooser.selectedWorkflowPersonality(), grid.chooserItems()[1]->workflowPersonality());
}

TEST(ChooserTile, PlacesItsIconAndStepsTheHighlightOnlyForUnevenLines)
{
    const QRectF box(18.5, 4, 88, 84);
    EXPECT_EQ(KTPersonalityTile::iconRect(box, 74, { 0, 3 }), QRectF(25, 11, 74, 74));
    EXPECT_EQ(KTPersonalityTile::iconRect(box, 70, { 8, 4 }), QRectF(26, 14, 70, 70));

    // Builds two centred lines, the second narrower by `shortfall`, and probes left of the second.
    // A shortfall of 10 starts that line at 5 and keeps one plain block; 30 starts it at 15 and
    // makes the highlight step in.
    const auto coversBelowTheFirstLine = [](double shortfall) {
        return KTPersonalityTile::selectionPath({ { 0, 0, 80, 16 }, { shortfall / 2, 16, 80 - shortfall, 16 } })
            .contains(QPointF(-8, 22));
    };
    EXPECT_TRUE(coversBelowTheFirstLine(10));
    EXPECT_FALSE(coversBelowTheFirstLine(30));

    // The step curves into the narrower line instead of meeting it at a corner.
    const QPainterPath stepped = KTPersonalityTile::selectionPath({ { 0, 0, 80, 16 }, { 25, 16, 30, 16 } });
    // This point is just under the wide line and 11 left of the narrow one, so only the curve
    // covers it. The next point lies further out and lower, beyond the curve.
    EXPECT_TRUE(stepped.contains(QPointF(14, 18)));
    EXPECT_FALSE(stepped.contains(QPointF(8, 24)));
}

} // namespace
} // namespace kestrune
