/*
 * Checks the geometry, focus handling and layout locking of KTWhoseListView against sums written
 * out by hand. The fixture puts three expanded rows of height 30 in a list 300 wide, and each test
 * changes that state and reads back positions and the size hint. An expanded row costs 24 beyond
 * its own height, 22 above and 2 below, and a gutter of 12 lies between neighbours.
 */
#include "Engine/BuiltinActions/Views/KTWhoseListView.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QLineEdit>

namespace kestrune {
namespace {

/// A row of a fixed height that can hold the keyboard.
QWidget* fixedRow(int height)
{
    auto* row = new QLineEdit;
    row->setFixedHeight(height);
    return row;
}

struct WhoseList : testing::Test {
    WhoseList()
    {
        window.resize(300, 400);
        list = new KTWhoseListView(&window);
        // The height can be 0 because the tests read the height the rows need from sizeHint(),
        // while the width of 300 decides how wide the rows become.
        list->setGeometry(0, 0, 300, 0);
        for (int index = 0; index < 3; ++index) {
            list->addSubview(fixedRow(30));
            list->expandSubview(list->subviewAtIndex(index));
        }
    }

    QWidget window;
    KTWhoseListView* list = nullptr;
};

TEST_F(WhoseList, StacksItsRowsFromTheTopAndIsAsTallAsThey)
{
    // Three rows of 54 and two gutters make 186; there is no gutter after the last row.
    EXPECT_EQ(list->sizeHint().height(), 3 * (30 + 24) + 2 * 12);
    EXPECT_EQ(list->subviewAtIndex(0)->geometry(), QRect(18, 22, 300 - 20, 30));
    // The second row starts at 88: the first ends at 22 + 30, then come its 2 below, the gutter of
    // 12 and the second heading of 22.
    EXPECT_EQ(list->subviewAtIndex(1)->y(), 22 + 30 + 2 + 12 + 22);

    // A row that is put in takes the index, and one that is taken out leaves no gap.
    QWidget* inserted = fixedRow(10);
    list->insertSubview(inserted, 0);
    list->expandSubview(inserted);
    EXPECT_EQ(list->indexOfSubview(inserted), 0);
    EXPECT_EQ(list->sizeHint().height(), 3 * (30 + 24) + (10 + 24) + 3 * 12);
    list->removeSubviewAtIndex(0);
    // Removal must leave the widget alive, since the test still holds it and deletes it here.
    delete inserted;
    EXPECT_EQ(list->sizeHint().height(), 3 * (30 + 24) + 2 * 12);

    list->setHeadingHeight(0);
    list->setSubviewLeftMargin(0);
    list->setGutterThickness(0);
    list->layoutSubviews();
    // With no heading, margin or gutter, 2 remains on every side of a row. Each takes 34, so the
    // third starts at 2 * 34 + 2 = 70 and is 300 - 4 = 296 wide.
    EXPECT_EQ(list->subviewAtIndex(2)->geometry(), QRect(2, 2 * 34 + 2, 296, 30));
    EXPECT_EQ(list->sizeHint().height(), 3 * 34);
}

TEST_F(WhoseList, ACollapsedRowTakesNoRoomAndHandsOnTheKeyboard)
{
    // Qt reports hasFocus() only in an active window, so the window has to be shown and activated
    // before the focus checks.
    showAndActivate(window);
    QWidget* middle = list->subviewAtIndex(1);
    middle->setFocus();
    ASSERT_TRUE(middle->hasFocus());
    list->collapseSubview(middle);
    EXPECT_FALSE(list->isSubviewExpanded(middle));
    EXPECT_TRUE(list->hasFocus());
    // The collapsed row is moved far to the left, out of view, so its x tells the state.
    EXPECT_LT(middle->x(), -1000);
    // A collapsed row still costs its heading of 22 and the 2 below, and both gutters stay: 108 +
    // 24 + 24 = 156.
    EXPECT_EQ(list->sizeHint().height(), 2 * (30 + 24) + 2 * 12 + 22 + 2);
    list->expandSubview(middle);
    EXPECT_EQ(list->sizeHint().height(), 3 * (30 + 24) + 2 * 12);
}

TEST_F(WhoseList, LayoutWaitsWhileItIsDisabledAndAnExtraEnableIsIgnored)
{
    // Disabling is counted: after two calls the first reenable leaves the old position of 88, and
    // the second lays the rows out with the taller first row, at 108.
    list->disableSubviewLayout();
    list->disableSubviewLayout();
    list->subviewAtIndex(0)->setFixedHeight(50);
    list->layoutSubviews();
    list->reenableSubviewLayout();
    EXPECT_EQ(list->subviewAtIndex(1)->y(), 22 + 30 + 2 + 12 + 22);
    list->reenableSubviewLayout();
    EXPECT_EQ(list->subviewAtIndex(1)->y(), 22 + 50 + 2 + 12 + 22);

    // The capture starts after the two matching calls, so the warning it holds comes from the
    // third, surplus one.
    const CapturedLog log;
    list->reenableSubviewLayout();
    EXPECT_TRUE(log.contains("warning: ignoring extraneous -reenableSubviewLayout"));
    EXPECT_EQ(list->sizeHint().height(), 50 + 2 * 30 + 3 * 24 + 2 * 12);
}

} // namespace
} // namespace kestrune
