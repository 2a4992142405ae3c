/*
 * Checks the panes below an action's box: the results in their several presentations, and the
 * options for showing the action when the workflow runs. Tests of results mostly go through
 * showResults, which starts a fresh workflow of one action, gives it an output and opens the pane
 * with its button. Later outputs are set on the action itself, and the pane is expected to follow
 * them while it is open and to catch up when it is opened again.
 */
#include "Engine/Editor/Views/Footers/KTResultsViewController.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Platform/Widgets/Clipboard.h"
#include "Tests/Boxes/BoxTesting.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>

namespace kestrune {
namespace {

using Presentation = KTResultsPresentation;

class Footers : public EditorTest {
protected:
    // The controller belongs to the box made here, so use the reference before the next call,
    // which replaces the action.
    KTResultsViewController& showResults(const QString& type, const Value& output)
    {
        // Leaves the new action as box 0 whatever an earlier call has added.
        workflow->removeActions(workflow->actions());
        workflow->addAction(TestAction::create({ .provides = { type } }));
        // Set before the pane opens, so the presentation is chosen with the output already there.
        box(0)->action()->setOutput(output);
        child(*box(0), "resultsButton").click();
        settle();
        return box(0)->resultsViewController();
    }
};

TEST_F(Footers, ResultsAreShownInTheRichestWayThatSuitsThem)
{
    // Short values are listed, while a line break, styled text or a dictionary asks for the text
    // view. The two script objects differ just in their value, so the choice has to look inside
    // the descriptor.
    const std::tuple<const char*, Value, Presentation> cases[] = {
        { TypeId::CocoaPath, Array { "/tmp" }, Presentation::Icons },
        { TypeId::CocoaURL, Array { "https://example.org" }, Presentation::List },
        { TypeId::CocoaString, Array { "one", "two" }, Presentation::List },
        { TypeId::CocoaString, Array { "one\ntwo" }, Presentation::Text },
        { TypeId::CocoaAttributedString, AttributedText("one"), Presentation::Text },
        { TypeId::ScriptObject, Descriptor::fromValue("one"), Presentation::List },
        { TypeId::ScriptObject, Descriptor::fromValue(Dictionary { { "key", 1 } }), Presentation::Text },
    };
    for (const auto& [type, output, presentation] : cases)
        EXPECT_EQ(showResults(type, output).selectedSegment(), presentation) << type << output;
}

TEST_F(Footers, ResultsAreCountedSearchedAndCopiedInOrder)
{
    auto& results = showResults(TypeId::CocoaString, Array { "Pear", "fig", "plum", "kiwi", "lime" });
    const auto& count = child<QLabel>(results, "resultsCountField");
    EXPECT_EQ(count.text(), "5 items");
    // The search ignores case and finds Pear and plum, which become rows 0 and 1 of the table.
    child<QLineEdit>(results, "searchField").setText("p");
    EXPECT_EQ(count.text(), "2 of 5 items");

    auto& table = child<QTableView>(results);
    // Selected from the bottom up, so that copying in the order of selection would give plum
    // first.
    for (const int row : { 1, 0 })
        table.selectionModel()->select(table.model()->index(row, 0), QItemSelectionModel::Select);
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Pasteboard::string(Clipboard::contents()), "Pear\nplum");

    box(0)->action()->setOutput(Array { "fig" });
    // The search text still applies to the new output, and fig has no p. The noun follows the
    // total, so one item is singular.
    EXPECT_EQ(count.text(), "0 of 1 item");
    results.setZoomValue(0.25);
    EXPECT_EQ(child<QListView>(results).gridSize(), QSize(68, 68));
}

TEST_F(Footers, IconTitlesKeepTheirLettersInALargerFont)
{
    auto& results = showResults(TypeId::CocoaPath, Array { "/tmp/Evening.mp3" });
    const auto& icons = child<QListView>(results);
    // Qt's item delegate keeps this margin free on both sides of a title, so it is not room for
    // letters.
    const int margins = 2 * (icons.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &icons) + 1);
    for (const int points : { 9, 12, 16 }) {
        QFont font = results.font();
        font.setPointSize(points);
        results.setFont(font);
        settle();
        const int room = icons.visualRect(icons.model()->index(0, 0)).width() - margins;
        const QString title = "Evening.mp3";
        // elidedText returns the title unchanged only if it fits, so a cell that does not widen
        // with the font fails here.
        EXPECT_EQ(icons.fontMetrics().elidedText(title, Qt::ElideMiddle, room), title) << points;
    }
}

TEST_F(Footers, ThePaneFollowsARunAndSaysWhyItIsEmpty)
{
    fill("FB");
    // Goes in front of the other two and succeeds with an empty list, which gives three cases: an
    // empty result, a failure and an action that is never reached.
    workflow->insertAction(TestAction::create({}, [](const Value&) { return Value(Array()); }), 0);
    for (KTActionView* each : view->actionViews())
        each->showResults();
    const auto overlay = [&](int index) { return box(index)->resultsViewController().overlayString(); };
    EXPECT_EQ(overlay(0), "Run workflow to see results.");

    controller->run();
    // The run goes on while the event loop turns, so the test waits for the failure, for a minute
    // at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box(1)->displayState() == KTActionView::DisplayState::Failed; }, 60000));
    EXPECT_EQ(overlay(0), "No results produced.");
    EXPECT_EQ(overlay(1), "Action failed.");
    EXPECT_EQ(overlay(2), "Run workflow to see results.");
}

TEST_F(Footers, AnOutputThatCameWhileThePaneWasClosedReplacesTheOldOne)
{
    auto& results = showResults(TypeId::CocoaString, "old\ntext");
    EXPECT_EQ(results.overlayString(), "");
    box(0)->hideResults();
    box(0)->action()->setOutput("new\ntext");
    // The old results are dropped as soon as a new output arrives, though the new ones are not
    // loaded until the pane is shown.
    EXPECT_TRUE(results.results().isEmpty());
    box(0)->showResults();
    EXPECT_THAT(child<QPlainTextEdit>(results).toPlainText().toStdString(), testing::HasSubstr("new"));
}

TEST_F(Footers, OnlyTheVisibleResultsAreAskedForTheirNames)
{
    struct Counted : Object {
        explicit Counted(QSet<const void*>& asked) : asked(asked) { }
        QString description() const override
        {
            // A set of addresses counts an item once, however often its name is asked for.
            asked.insert(this);
            return "item";
        }
        QSet<const void*>& asked;
    };
    QSet<const void*> asked;
    Array output;
    for (int index = 0; index < 20000; ++index)
        output.append(std::make_shared<Counted>(asked));

    auto& results = showResults(TypeId::CocoaPath, output);
    for (const Presentation presentation : { Presentation::Icons, Presentation::List }) {
        results.setSelectedSegment(presentation);
        // Painting the pane is what makes the views ask for the names of the items in sight.
        results.grab();
    }
    // Above 0 shows that the names do come from description; below 100 shows that the other items
    // of the 20000 were left alone.
    EXPECT_THAT(asked.size(), testing::AllOf(testing::Gt(0), testing::Lt(100)));
}

TEST_F(Footers, TheOptionsPaneChoosesWhatIsShownWhenRun)
{
    auto* settings = new QWidget;
    auto* rows = new QFormLayout(settings);
    rows->addRow("Name:", new QLineEdit);
    rows->addRow("City:", new QLineEdit);
    const auto action = actionWithView(settings);
    action->setCanShowWhenRun(true);
    action->setCanShowSelectedItemsWhenRun(true);
    workflow->addAction(action);
    settle();
    // Cleared so that the check after the clicks shows that they marked the workflow as changed.
    workflow->setHasUnsavedChanges(false);

    child(*box(0), "showWhenRunButton").click();
    // Choosing single items makes sense only once the action is shown at all, so this box waits
    // for the other.
    EXPECT_FALSE(child(*box(0), "showOnlySelectedItemsWhenRun").isEnabled());
    child(*box(0), "showWhenRun").click();
    child(*box(0), "showOnlySelectedItemsWhenRun").click();
    EXPECT_TRUE(action->showWhenRun() && action->showOnlySelectedItemsWhenRun() && workflow->hasUnsavedChanges());
    settle();

    QWidget* city = rows->itemAt(1, QFormLayout::FieldRole)->widget();
    // childAt returns the topmost child at that point: the field itself, or whatever covers it
    // while items are being chosen.
    const auto atCity = [&] { return box(0)->childAt(city->mapTo(box(0), city->rect().center())); };
    ASSERT_NE(atCity(), city);
    // Lands on the cover, not in the field, and selects the row, which is known by its label City.
    QTest::mouseClick(atCity(), Qt::LeftButton);
    ASSERT_EQ(action->selectedShowWhenRunItemNames().size(), 1);
    EXPECT_TRUE(action->selectedShowWhenRunItemNames().first().startsWith("City"));

    box(0)->showResults();
    // Opening the results ends the choosing, so the field can be reached again.
    EXPECT_EQ(atCity(), city);
    box(0)->toggleShowWhenRun();
    // The cover is back, and its check box still shows the earlier choice.
    EXPECT_TRUE(child<QCheckBox>(*atCity()).isChecked());
}

} // namespace
} // namespace kestrune
