/*
 * Drives an action's box in the editor with mouse and key events and checks what it draws, saves,
 * selects and offers. The fixture adds to EditorTest a way to read the row of boxes as text, to
 * list the usable menu items and to send a drag. A test fills the workflow, acts on box(index),
 * and calls settle where layout or queued work has to catch up. It then reads the result back from
 * the box, the action's definition or the selection.
 */
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/Views/Boxes/KTActionTitleBar.h"
#include "Platform/Widgets/Drag.h"
#include "Tests/Boxes/BoxTesting.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <thread>

namespace kestrune {
namespace {

using State = KTActionView::DisplayState;

// Inside the header and clear of its buttons and edges: a click here selects, a double click
// collapses and a drag carries the box.
constexpr QPoint InHeader(150, 30);

class ActionView : public EditorTest {
protected:
    /// For each box as it is drawn: "v" for a notch, the action's name, and "v" for a tab.
    QString connections() const
    {
        // The points tested below are derived from the size of each box, so layout has to be
        // finished first.
        settle();
        QStringList boxes;
        for (const KTActionView* each : view->actionViews()) {
            // A notch cuts into the top edge, so a point 16 below it lies outside the box when
            // there is one. A tab hangs from the bottom, so a point 8 above the lower edge lies
            // inside the box only when there is one.
            const int middle = each->width() / 2;
            boxes.append((each->containsPoint({ middle, 16 }) ? "" : "v") + each->title()
                + (each->containsPoint({ middle, each->height() - 8 }) ? "v" : ""));
        }
        return boxes.join(u' ');
    }

    QStringList enabledItems(qsizetype index) const
    {
        QStringList titles;
        for (QAction* item : box(index)->optionsMenu().actions()) {
            // The responder chain is asked at the time of the call, so the list follows the
            // present state of the box and the view.
            if (!item->isSeparator() && ResponderChain::validate(*item))
                titles.append(item->text());
        }
        return titles;
    }

    static void drag(QWidget* widget, QPoint from, QPoint distance)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        // The move has no button as its cause but the left one as held, which is how Qt reports a
        // drag. sendEvent returns once it is handled, so the release comes after it.
        QMouseEvent move(
            QEvent::MouseMove, from + distance, widget->mapToGlobal(from + distance), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, from + distance);
    }

    static QWidget* viewHolding(QWidget* control)
    {
        // The layout makes control a child of widget, so whoever owns the returned widget owns
        // both.
        auto* widget = new QWidget;
        (new QVBoxLayout(widget))->addWidget(control);
        // The resize test counts on this height: 150 and a drag of 40 make 190.
        widget->resize(300, 150);
        return widget;
    }
};

TEST_F(ActionView, NotchesAndTabsShowWhereDataFlows)
{
    fill("ABC");
    EXPECT_EQ(connections(), "Av vBv vC");
    // The disabled box loses its own notch and tab, while A keeps its tab and C its notch.
    box(1)->toggleDisabled();
    EXPECT_EQ(connections(), "Av B vC");
    box(2)->action()->setAcceptsDictionary(
        Dictionary { { KTTypeKey::Types, Array { TestStringType } }, { KTTypeKey::Optional, true } });
    // Once C ignores its input, A's tab goes together with C's notch.
    box(2)->toggleInputIgnored();
    EXPECT_EQ(connections(), "A B C");
}

TEST_F(ActionView, CollapsingIsSavedAndRemembersThePane)
{
    const auto action = actionWithView(viewHolding(new QLineEdit));
    workflow->addAction(action);
    // The results pane is opened before collapsing, so that expanding has something to bring back.
    box(0)->showResults();
    settle();
    const int expandedHeight = box(0)->height();

    QTest::mouseDClick(box(0), Qt::LeftButton, {}, InHeader);
    settle();
    EXPECT_EQ(box(0)->height(), box(0)->headerHeight() + 24);
    EXPECT_FALSE(action->view()->isVisible());
    box(0)->setGeometry(10, 20, 400, 100);
    // Writes the state of the box into the definition, which is read next. The x saved is the
    // middle of the box: 10 + 400 / 2 = 210.
    action->_updateParameters();
    EXPECT_EQ(action->definition()[KTActionKey::Location], Value("210.000000:115.000000"));
    EXPECT_EQ(action->definition()[KTActionKey::IsViewVisible], Value(false));

    child(*box(0), "collapseButton").click();
    settle();
    EXPECT_EQ(box(0)->height(), expandedHeight);
    EXPECT_TRUE(box(0)->currentFooterView()->isVisible());
    EXPECT_TRUE(child(*box(0), "resultsButton").isChecked());

    // The test last updated the definition while the box was collapsed, and a new box for the same
    // action starts from that.
    EXPECT_TRUE(KTActionView(action, nullptr).isCollapsed());
}

TEST_F(ActionView, TheActionsViewOutlivesItsBoxes)
{
    const auto action = actionWithView(viewHolding(new QLineEdit));
    // Becomes null if the widget is deleted, which is what the assertion at the end relies on.
    const QPointer<QWidget> settings = action->view();
    auto first = std::make_unique<KTActionView>(action, nullptr);
    auto second = std::make_unique<KTActionView>(action, nullptr);
    // The second box has taken the view over, so the end of the first must leave it alone.
    first.reset();
    EXPECT_EQ(settings->parentWidget(), second.get());
    second.reset();
    ASSERT_TRUE(settings);
    // A view that was still a child of the box would have been deleted with it, although the
    // action's settings view owns it.
    EXPECT_FALSE(settings->parentWidget());
}

TEST_F(ActionView, ShowsProgressFromTheRunsThreadAndThenTheOutcome)
{
    fill("A");
    const auto action = box(0)->action();
    const auto report = [&](double progress) {
        // Joined at once, so the value is set before settle lets the box catch up on this thread.
        std::jthread([&] { action->setProgressValue(progress); }).join();
        settle();
        return child<QProgressBar>(*box(0)).text();
    };
    box(0)->setDisplayState(State::Running);
    // A maximum of 0 is how a QProgressBar shows that it is busy without a known share.
    EXPECT_EQ(child<QProgressBar>(*box(0)).maximum(), 0);
    EXPECT_EQ(report(0.25), "25%");
    // 1.5 is above the whole, so the last good value stays; -1 takes the percentage away again.
    EXPECT_EQ(report(1.5), "25%");
    EXPECT_EQ(report(-1), "");

    const auto& titleBar = dynamic_cast<KTActionTitleBar&>(*child(*box(0), "closeButton").parent());
    for (const auto& [state, image] : { std::pair { State::Finished, KTImageRegistry::successImage() },
             { State::Failed, KTImageRegistry::errorImage() }, { State::Idle, Image() } }) {
        box(0)->setDisplayState(state);
        EXPECT_EQ(titleBar.statusImage(), image);
        EXPECT_FALSE(box(0)->findChild<QProgressBar*>());
    }
    // A disabled box shows no outcome even when its state says Finished, and has no collapse
    // button.
    box(0)->setActionEnabled(false);
    box(0)->setDisplayState(State::Finished);
    EXPECT_FALSE(titleBar.statusImage());
    EXPECT_FALSE(child(*box(0), "collapseButton").isVisible());
}

TEST_F(ActionView, ClicksSelectByTheKeysHeld)
{
    fill("ABCD");
    const auto click = [&](qsizetype index, Qt::KeyboardModifiers keys, QPoint point = InHeader) {
        QTest::mouseClick(box(index), Qt::LeftButton, keys, point);
        return selection();
    };
    EXPECT_EQ(click(0, {}), "A");
    EXPECT_EQ(click(2, Qt::ShiftModifier), "ABC");
    // Control takes B out of the range that Shift had extended from A to C.
    EXPECT_EQ(click(1, Qt::ControlModifier), "AC");
    // A plain click on a box that is already selected keeps the others selected, as a drag of
    // several boxes needs.
    EXPECT_EQ(click(0, {}), "AC");
    // So near the left edge the click counts as beside the box and clears the selection.
    EXPECT_EQ(click(0, {}, { 2, 30 }), "");

    // With Alt held, a double click on one box collapses them all.
    QTest::mouseDClick(box(1), Qt::LeftButton, Qt::AltModifier, InHeader);
    EXPECT_TRUE(std::ranges::all_of(view->actionViews(), &KTActionView::isCollapsed));
}

TEST_F(ActionView, OnlyAViewThatCanGrowIsResizedAndNotBelowItsNeeds)
{
    // A QPlainTextEdit can grow in height and a QLineEdit cannot, so the first box alone should be
    // resizable.
    workflow->addActions(
        { actionWithView(viewHolding(new QPlainTextEdit)), actionWithView(viewHolding(new QLineEdit)) });
    settle();
    EXPECT_FALSE(box(1)->allowsResize());
    const QWidget* settings = box(0)->action()->view();
    const auto resize = [&](int distance) {
        // The press lands in the strip at the lower edge of the box, which is the handle for
        // resizing.
        drag(box(0), { 50, box(0)->height() - 12 }, { 0, distance });
        settle();
        return settings->height();
    };
    EXPECT_EQ(resize(40), 190);
    EXPECT_EQ(resize(-1000), settings->minimumSizeHint().height());
    // Counts from the height where the last drag stopped; the distance pulled beyond the minimum
    // is not remembered.
    EXPECT_EQ(resize(10), settings->minimumSizeHint().height() + 10);
    // The lower box moves down with the resized one; up to 12 pixels of overlap are allowed.
    EXPECT_GT(box(1)->y(), box(0)->geometry().bottom() - 12);
}

TEST_F(ActionView, DraggingTheHeaderCarriesTheSelection)
{
    fill("ABC");
    select("AC");
    std::optional<KTPasteboardActions> dragged;
    // Stands in for the platform's drag and keeps what would have been carried; IgnoreAction
    // reports that nothing accepted the drop.
    const Subscription carrier = Drag::replace([&](const QMimeData& contents, Qt::DropActions) {
        dragged = KTPasteboardActions::read(contents);
        return Qt::IgnoreAction;
    });
    // Starts below the header, so no drag may begin.
    drag(box(0), { 300, box(0)->height() - 25 }, { 0, 40 });
    EXPECT_FALSE(dragged);

    drag(box(0), InHeader, { 0, 40 });
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->workflowUUID, workflow->UUID());
    // Box A is part of the selection, so C comes along and B stays behind.
    ASSERT_EQ(dragged->definitions.size(), 2);
    EXPECT_EQ(dragged->definitions[1][KTActionKey::Name], Value("C"));
}

TEST_F(ActionView, DragImagesAreTranslucentOrCounted)
{
    fill("A");
    const auto alpha
        = [&](qreal asked) { return box(0)->imageWithAlpha(asked).toImage().pixelColor(InHeader).alpha(); };
    // Half of 255 is 127.5, so rounding either way is accepted. An alpha of 2 is limited to fully
    // opaque.
    EXPECT_NEAR(alpha(0.5), 128, 1);
    EXPECT_EQ(alpha(2), 255);
    const auto width = [](int count) { return KTActionView::multiSelectionDragImageWithCount(count, 1).width(); };
    // Counts of one and two digits share a badge, and three digits need a wider one.
    EXPECT_EQ(width(3), width(99));
    EXPECT_LT(width(99), width(100));
}

TEST_F(ActionView, TheMenuOffersWhatCanBeDone)
{
    fill("AB");
    using testing::AllOf, testing::Contains, testing::Not;
    EXPECT_THAT(enabledItems(0), AllOf(Contains("Disable"), Contains("Move Down"), Not(Contains("Move Up"))));
    box(1)->toggleDisabled();
    EXPECT_THAT(enabledItems(1), AllOf(Contains("Enable"), Contains("Move Up"), Not(Contains("Move Down"))));

    view->setEditable(false);
    EXPECT_EQ(enabledItems(0), QStringList({ "Show in Library", "Show in Tavrin" }));
    // In a view that cannot be edited the close button beeps and removes nothing. Once editing is
    // allowed the same click removes A and leaves the disabled B.
    child(*box(0), "closeButton").click();
    EXPECT_EQ(beeps, 1);
    view->setEditable(true);
    child(*box(0), "closeButton").click();
    EXPECT_EQ(order(), "b");
}

TEST_F(ActionView, SaysWhenItCannotBeShownInTavrin)
{
    fill("A");
    ASSERT_FALSE(box(0)->action()->bundlePath().isEmpty());
    // Where no file manager can be started.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "");
    box(0)->showInTavrin();
    // Put back before anything is checked, so that a failure below cannot leave later tests
    // without their PATH.
    qputenv("PATH", path);
    EXPECT_EQ(sheet().text(), "The action “A” cannot be shown in Tavrin.");
    EXPECT_TRUE(sheet().informativeText().startsWith("No file manager could open the folder “"));
    press("OK");
}

TEST_F(ActionView, RenamingKeepsAComment)
{
    fill("A");
    const auto rename = [&](const QString& text, Qt::Key key) {
        box(0)->rename();
        auto& field = child<QLineEdit>(*box(0), "titleField");
        field.setText(text);
        QTest::keyClick(&field, key);
        // The focus returns to the box whether the edit was accepted or cancelled.
        EXPECT_TRUE(box(0)->hasFocus());
        return box(0)->title();
    };
    // Typing the action's own name adds no comment. Other text goes in brackets after the name,
    // Escape drops the edit, and empty text removes the comment.
    EXPECT_EQ(rename("A", Qt::Key_Return), "A");
    EXPECT_EQ(rename("first", Qt::Key_Return), "A (first)");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box(0))->text(QAccessible::Name), "A (first)");
    EXPECT_EQ(rename("second", Qt::Key_Escape), "A (first)");
    EXPECT_EQ(rename("", Qt::Key_Return), "A");
}

} // namespace
} // namespace kestrune
