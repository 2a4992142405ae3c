/*
 * Checks the editor's small controls on their own, without a workflow, by clicking them and by
 * reading the pixels they draw. Tests of drawing share picture, which renders a widget into a
 * transparent image, so that an alpha of 0 means nothing was painted there. One test loads its
 * button from a form written to a scratch file.
 */
#include "Engine/Editor/Views/Controls/KTEditorLook.h"
#include "Engine/Editor/Views/Controls/KTGroupBox.h"
#include "Engine/Editor/Views/Controls/KTImagePopUpButton.h"
#include "Engine/Editor/Views/Controls/KTImageView.h"
#include "Engine/Editor/Views/Controls/KTLevelIndicator.h"
#include "Platform/Widgets/Form.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QMenu>

namespace kestrune {
namespace {

// An empty region draws the whole widget, and a given one just that part.
QImage picture(QWidget& widget, const QRegion& region = {})
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The target offset is the region's own corner, so a pixel in the image has the same
    // coordinates as in the widget.
    widget.render(&image, region.boundingRect().topLeft(), region, {});
    return image;
}

TEST(Controls, ASplitButtonPerformsWithItsIconAndOpensWithItsArrow)
{
    KTImagePopUpButton button;
    QMenu menu;
    QString performed;
    for (const QString title : { "1", "2" })
        menu.addAction(title, [&, title] { performed += title; });
    button.setMenu(&menu);
    // Splits the button: its icon performs an item and its arrow opens the menu.
    button.setAlwaysShowsMenu(false);
    showAndActivate(button);

    QTest::mouseClick(&button, Qt::LeftButton, {}, { 10, 10 });
    EXPECT_FALSE(menu.isVisible());
    // A press without a release is enough, as the menu opens on the press.
    QTest::mousePress(&button, Qt::LeftButton, {}, { button.width() - 4, 10 });
    ASSERT_TRUE(menu.isVisible());
    menu.setActiveAction(menu.actions().last());
    QTest::keyClick(&menu, Qt::Key_Return);
    QTest::mouseClick(&button, Qt::LeftButton, {}, { 10, 10 });
    // The icon performs the item chosen last, and the first one until then: 1 by the icon, 2 from
    // the menu, 2 by the icon again.
    EXPECT_EQ(performed, "122");
}

TEST(Controls, APopUpButtonShowsAChangedIconInItsProportions)
{
    KTImagePopUpButton button;
    button.resize(80, 40);
    const QImage before = picture(button);
    button.setIconImage(KTEditorImage("dragBadge3").withSize({ 20, 10 }));
    button.setControlSize(KTImagePopUpButton::ControlSize::Small);
    // The small size has icons 24 high, and 20 by 10 is twice as wide as high, which gives 48 by
    // 24.
    EXPECT_EQ(button.iconSize(), QSize(48, 24));
    EXPECT_NE(picture(button), before);
}

TEST(Controls, APopUpButtonFromAFormKeepsItsSettingsAndTheIconsProportions)
{
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QString iconFile = scratchPath("wide.png");
    ASSERT_TRUE(wide.save(iconFile));
    const auto load = [&](const QString& properties) {
        const QString path = writeFile(scratchPath("button.nib"),
            "<ui version='4.0'><widget class='QWidget' name='view'><widget class='KTImagePopUpButton' name='button'>"
                + properties.toUtf8() + "</widget></widget></ui>");
        return Form::load(path, nullptr, nullptr);
    };
    const QString icon
        = "<property name='KTIcon'><iconset><normaloff>" + iconFile + "</normaloff></iconset></property>";
    const QString size = "<property name='KTIconSize'><size><width>24</width><height>24</height></size></property>";
    const QString never = "<property name='KTAlwaysShowMenu'><bool>false</bool></property>";

    // Properties are applied in the order in which the form lists them, so the icon is tried both
    // after and before the settings it must not upset.
    for (const QString& properties : { never + size + icon, icon + never + size }) {
        const auto form = load(properties);
        ASSERT_TRUE(form);
        auto& button = *form->findChild<KTImagePopUpButton*>("button");
        EXPECT_FALSE(button.alwaysShowsMenu());
        EXPECT_EQ(button.iconSize(), QSize(24, 24));
        button.setControlSize(KTImagePopUpButton::ControlSize::Small);
        // The form's square size is taken as given, but setting a control size works the width out
        // again from the icon's proportions of 40 to 20.
        EXPECT_EQ(button.iconSize(), QSize(48, 24));
    }
    const auto unsized = load(icon);
    ASSERT_TRUE(unsized);
    // With no size in the form, the icon keeps the size of its image.
    EXPECT_EQ(unsized->findChild<KTImagePopUpButton*>("button")->iconSize(), QSize(40, 20));
}

TEST(Controls, AGroupBoxStrokesItsBoundsWhateverIsRedrawn)
{
    KTGroupBox group;
    group.resize(100, 100);
    EXPECT_EQ(picture(group).pixelColor(3, 50).alpha(), 0);
    EXPECT_EQ(group.contentsRect(), group.rect());
    group.setShowBorder(true);
    // Redraws just the left half. A border stroked around the redrawn part, not the bounds, would
    // show near x = 46.
    const QImage half = picture(group, QRect(0, 0, 50, 100));
    EXPECT_GT(half.pixelColor(3, 50).alpha(), 0);
    EXPECT_EQ(half.pixelColor(46, 50).alpha(), 0);
}

TEST(Controls, AnImageViewFadesAndRecovers)
{
    KTImageView view;
    view.setImage(KTEditorImage("dragBadge1-2"));
    view.resize(24, 24);
    view.setOpacity(0.5);
    // Half of 255 is about 128. The full 255 afterwards shows that the fade is not kept in the
    // image.
    EXPECT_NEAR(picture(view).pixelColor(12, 12).alpha(), 128, 2);
    view.setOpacity(1);
    EXPECT_EQ(picture(view).pixelColor(12, 12).alpha(), 255);
}

TEST(Controls, ARatingFollowsClicksDownToNoStars)
{
    KTLevelIndicator rating;
    rating.resize(75, 18);
    // A width of 75 gives 15 pixels to each of five stars, so 37 falls in the third, 74 in the
    // fifth and 8 in the first. At 1, close to the left edge, the rating drops to none.
    for (const auto& [x, stars] : { std::pair { 37, 3 }, { 74, 5 }, { 8, 1 }, { 1, 0 } }) {
        QTest::mouseClick(&rating, Qt::LeftButton, {}, { x, 9 });
        EXPECT_EQ(rating.value(), stars);
    }
}

} // namespace
} // namespace kestrune
