/*
 * Checks rounded paths, the placing of windows on the screen, views pinned to their parents, and
 * which fields accept a variable. The expected rectangles follow from the sizes set just before.
 * Views get their geometry when the parent is shown or resized, so the tests read it only after
 * that.
 */
#include "Engine/Core/Views/KTGeometry.h"
#include "Engine/Core/Views/KTViewExtensions.h"
#include "Engine/Variables/Views/KTTokenField.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrune {
namespace {

TEST(Geometry, RoundShapesAreFilledWithoutHolesAndLeaveOutTheCorners)
{
    // The two points are opposite corners in the wrong order; the rectangle must still come out as
    // 0, 0, 100, 20.
    const QRectF rect = KTRectFromPoints({ 100, 0 }, { 0, 20 });
    for (const QPainterPath& path : { KTRoundedRectPath(rect, 10), bezierPathWithRect(rect, 10) }) {
        EXPECT_EQ(path.boundingRect().toRect(), QRect(0, 0, 100, 20));
        EXPECT_TRUE(path.contains(QPointF(15, 9)));
        EXPECT_TRUE(path.contains(QPointF(85, 9)));
        // The corner circle has its centre at (10, 10) and radius 10, and this point is about 13.4
        // away from it.
        EXPECT_FALSE(path.contains(QPointF(0.5, 0.5)));
    }
}

TEST(Geometry, AWindowIsMovedAndShrunkOntoTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(screen.right() - 10, 50, 200, screen.height() + 100);
    constrainToScreen(window, nullptr, false, true);
    // QRect counts its right edge as the last pixel inside, so a window 200 wide that ends at
    // right() starts at right() - 199.
    EXPECT_EQ(window.frameGeometry(), QRect(screen.right() - 199, screen.top(), 200, screen.height()));
}

TEST(Geometry, APinnedViewFollowsItsParent)
{
    QWidget parent;
    QWidget view(&parent);
    constrainToSuperviewWithInset(view, 5);
    parent.resize(300, 200);
    showAndActivate(parent);
    EXPECT_EQ(view.geometry(), QRect(5, 5, 290, 190));
}

} // namespace
} // namespace kestrune

namespace kestrune {
namespace {

TEST(Geometry, EachPinnedViewFollowsOnItsOwnWhateverElseItsParentHolds)
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    layout->addWidget(new QLabel("laid out"));
    // Declared after the parent, these views are destroyed before it and leave its list of
    // children. The other way round, the parent would delete objects on the stack.
    QWidget outer(&parent);
    QWidget inner(&parent);
    constrainToSuperviewWithInset(outer, 5);
    constrainToSuperviewWithInset(inner, 20);
    // The second inset replaces the first: 300 - 2 * 10 gives 280, where adding both up would give
    // 240.
    constrainToSuperviewWithInset(inner, 10);
    parent.resize(300, 200);
    showAndActivate(parent);
    EXPECT_EQ(outer.geometry(), QRect(5, 5, 290, 190));
    EXPECT_EQ(inner.geometry(), QRect(10, 10, 280, 180));
    parent.resize(100, 50);
    EXPECT_EQ(inner.geometry(), QRect(10, 10, 80, 30));
}

TEST(Geometry, OnlyAFieldThatTakesTypingCanTakeAVariable)
{
    QLineEdit line;
    KTTokenField text;
    QLabel label("text");
    EXPECT_TRUE(canInsertVariable(line));
    EXPECT_TRUE(canInsertVariable(text));
    EXPECT_FALSE(canInsertVariable(label));
    // The kind of widget is not enough: the same two fields are refused once they are read-only.
    line.setReadOnly(true);
    text.setReadOnly(true);
    EXPECT_FALSE(canInsertVariable(line));
    EXPECT_FALSE(canInsertVariable(text));
}

} // namespace
} // namespace kestrune
