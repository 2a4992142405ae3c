/*
 * Drives a live predicate editor, and the smart group sheet that embeds one, through their own
 * widgets, then compares the predicates, row texts and stored groups that come out. Controls are
 * addressed by row and column: row 0 holds the outer All/Any/None choice and the criteria follow
 * from row 1, nested ones after their group. The fixture's tests work on an editor filled from the
 * sample row templates, while the sheet tests find the editor inside the sheet. Tests that depend
 * on the current date create a manual clock before the widgets.
 */
#include "Application/KTSmartGroup.h"
#include "Engine/Library/Views/KTSmartGroupsController.h"
#include "Platform/Predicates/DateComparisons.h"
#include "Platform/Widgets/PredicateEditor/PredicateEditor.h"
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"
#include "Tests/Predicates/PredicateTesting.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>

namespace kestrune {
namespace {

using Stored = _KTPredicateUtilities;
using enum PredicateOperator;

// A column past the last control, or a control of another type, gives null. The row has to exist,
// as at() does not accept an index out of range.
template <class T> T* control(const PredicateEditor& editor, int row, int column)
{
    return qobject_cast<T*>(editor.rowViews().at(row)->controls().value(column));
}

// Titles are matched whole and with their case. setCurrentText() silently ignores a title missing
// from a fixed list, hence the check before it. ASSERT_TRUE leaves just this helper; the calling
// test goes on with the old choice.
void choose(const PredicateEditor& editor, int row, int column, const QString& title)
{
    auto* popUp = control<QComboBox>(editor, row, column);
    ASSERT_TRUE(popUp && popUp->findText(title) >= 0) << title.toStdString();
    popUp->setCurrentText(title);
}

void click(const PredicateEditor& editor, int row, const char* button)
{
    QTest::mouseClick(editor.rowViews().at(row)->findChild<QToolButton*>(button), Qt::LeftButton);
}

// Equals what a freshly added row yields once the text is typed into it, so tests can compare
// typed rows with it directly.
Predicate nameContains(const char* text)
{
    return Predicate::compare("name", Contains, text, IgnoringCaseAndDiacritics);
}

// The clock is declared ahead of the editor, so it is in place when the editor is built and is
// destroyed after it.
class Editor : public testing::Test {
protected:
    Editor()
    {
        editor.setRowTemplates(SampleFactory().rowTemplatesForItemType("sample"));
        // Connected after the templates are set, so whatever setting them emits is not counted.
        QObject::connect(&editor, &PredicateEditor::predicateChanged, [this] { ++changes; });
        editor.resize(700, 300);
        showAndActivate(editor);
    }

    // Separators have empty titles and appear as a doubled bar, as in "Kind||Due".
    QString choices(int column) const
    {
        const auto* popUp = control<QComboBox>(editor, 1, column);
        QStringList titles;
        for (int i = 0; i < popUp->count(); ++i)
            titles.append(popUp->itemText(i));
        return titles.join(u'|');
    }

    ManualClock clock;
    PredicateEditor editor;
    int changes = 0;
};

TEST_F(Editor, MergesTemplatesByTheirTitles)
{
    // In an empty editor this makes two rows, the outer one and a first criterion, which is why
    // the test works on row 1.
    editor.addRow();
    // The separator that ends the sample table does not show, since nothing follows "Rate".
    EXPECT_EQ(choices(0), "Name|Text|Kind||Due|Added|Size|Rating|Done|Track|Duration|Label|Rate");
    choose(editor, 1, 0, "Kind");
    // Two templates stand behind Kind: one with a pop-up of folder and image, one with a text
    // field labelled "other". Their values end up in the same pop-up.
    EXPECT_EQ(choices(2), "folder|image|other");
    choose(editor, 1, 0, "Due");
    EXPECT_EQ(choices(1),
        "is today|is this week||is exactly|is in the last|is not in the last|is in the next|is not in the next||"
        "is on|is after|is before");

    choose(editor, 1, 1, "is exactly");
    control<QDoubleSpinBox>(editor, 1, 2)->setValue(3);
    choose(editor, 1, 3, "weeks");
    choose(editor, 1, 4, "from now");
    EXPECT_EQ(editor.predicate(),
        Predicate::allOf({ Stored::predicateWithKeyPathIsOnDayOffsetByCount("due", 3, CalendarUnit::Week, false) }));
    // The count and the unit are kept when the new comparison has controls for them, so 3 and
    // weeks stay while "from now" goes.
    choose(editor, 1, 1, "is not in the last");
    EXPECT_EQ(textOf(*editor.rowViews()[1]), "Due|is not in the last|3|weeks");
    // Another title that offers the same comparison keeps it selected. The count and unit after it
    // are left open here.
    choose(editor, 1, 0, "Added");
    EXPECT_THAT(textOf(*editor.rowViews()[1]).toStdString(), testing::StartsWith("Added|is not in the last|"));
}

TEST_F(Editor, EveryChoiceIsStoredAndShownAgain)
{
    PredicateEditor reopened;
    reopened.setRowTemplates(SampleFactory().rowTemplatesForItemType("sample"));
    QSet<QString> seen;
    // Walks the row depth first. A pop-up branches into each of its titled entries, another
    // control gets a single value, and past the last column the finished predicate is archived,
    // reopened in the second editor and compared by its text.
    const std::function<void(int)> visit = [&](int column) {
        // The size is read afresh on each call, because a choice in one column can change how many
        // controls follow it.
        if (column == editor.rowViews()[1]->controls().size()) {
            reopened.setPredicate(Predicate::unarchive(*editor.predicate()->archive()));
            EXPECT_EQ(textOf(*reopened.rowViews()[1]), textOf(*editor.rowViews()[1]));
            seen.insert(editor.predicate()->format());
        } else if (auto* popUp = control<QComboBox>(editor, 1, column)) {
            // The loop goes on using this pop-up after the deeper visits, so changing a later
            // column must leave the widget alive.
            for (int i = 0; i < popUp->count(); ++i) {
                if (!popUp->itemText(i).isEmpty()) {
                    popUp->setCurrentIndex(i);
                    visit(column + 1);
                }
            }
        } else {
            // A control that is none of these, such as a plain label, is passed over unchanged.
            if (auto* field = control<QLineEdit>(editor, 1, column))
                field->setText("it's");
            else if (auto* spinBox = control<QAbstractSpinBox>(editor, 1, column))
                spinBox->stepUp();
            else if (auto* slider = control<QAbstractSlider>(editor, 1, column))
                slider->setValue(5);
            visit(column + 1);
        }
    };
    editor.addRow();
    visit(0);
    // One addend per title, in menu order. Kind, for example, gives 6: two comparisons times
    // folder, image and other. The set holds formatted predicates, so two choices that stored the
    // same predicate would make the total fall short.
    EXPECT_EQ(seen.size(), 5 + 1 + 6 + 29 + 17 + 18 + 6 + 2 + 6 + 6 + 2 + 6);
}

TEST_F(Editor, AddsNestsAndRemovesRows)
{
    editor.setPredicate(nameContains("a"));
    EXPECT_EQ(editor.predicate(), nameContains("a"));
    // Setting a predicate from code does not count as a change; the signal is for edits by the
    // user.
    EXPECT_EQ(changes, 0);

    // The new row's text field takes the focus, which is what lets the next line type into it.
    click(editor, 1, "addGroup");
    QTest::keyClicks(QApplication::focusWidget(), "b");
    choose(editor, 2, 0, "None");
    // Inserts right below row 1, so "c" comes before the group although it was added later.
    click(editor, 1, "add");
    QTest::keyClicks(QApplication::focusWidget(), "c");
    const Predicate built = Predicate::allOf(
        { nameContains("a"), nameContains("c"), Predicate::negation(Predicate::anyOf({ nameContains("b") })) });
    EXPECT_EQ(editor.predicate(), built);
    // One change for each edit: adding the group, typing "b", choosing None, adding the row and
    // typing "c".
    EXPECT_EQ(changes, 5);

    editor.setPredicate(built);
    ASSERT_EQ(editor.rowViews().size(), 5);
    // Rows are now the outer one, "a", "c", the group and "b". The lower row goes first so that
    // the other index still holds. Without "b" the group is empty and adds nothing to the
    // predicate.
    click(editor, 4, "remove");
    click(editor, 1, "remove");
    EXPECT_EQ(editor.predicate(), Predicate::allOf({ nameContains("c") }));

    editor.setCanRemoveAllRows(false);
    // With one criterion left and removal of all rows forbidden, the click has no effect. Once
    // allowed, it leaves the editor without a predicate.
    click(editor, 1, "remove");
    EXPECT_TRUE(editor.predicate());
    editor.setCanRemoveAllRows(true);
    click(editor, 1, "remove");
    EXPECT_FALSE(editor.predicate());
}

TEST_F(Editor, TabWalksTheRowsInReadingOrder)
{
    editor.setPredicate(Predicate::allOf({ nameContains("a"), nameContains("b") }));
    // Size has four controls, columns 0 to 3, so three presses of Tab reach the last one.
    choose(editor, 1, 0, "Size");
    control<QWidget>(editor, 1, 0)->setFocus();
    for (int column = 1; column < 4; ++column) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(control<QWidget>(editor, 1, column)->hasFocus()) << column;
    }
    // Three presses pass the row's buttons and the fourth enters the next row.
    for (int button = 0; button < 4; ++button)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(control<QWidget>(editor, 2, 0)->hasFocus());
}

TEST_F(Editor, KeepsWhatItCannotShowAndLocalizesTheRest)
{
    // The first has a key path without a template. The last is 90123 seconds, a day more than the
    // 01:02:03 its row can show, so reading the value back from the field would lose the day.
    const QList<Predicate> odd { Predicate::compare("unknown", Like, "a*"),
        Predicate::custom("due", "isToday:", Dictionary { { "predicateType", 2 } }),
        *Stored::predicateForTimeIntervalWithKeyPath("duration", Less, 86400 + 3723) };
    const CapturedLog log;
    editor.setFormattingDictionary({ { "Duration", "Dauer" }, { "Any", "Eine" } });
    editor.setPredicate(Predicate::allOf(odd));
    EXPECT_EQ(textOf(*editor.rowViews()[1]), R"(unknown LIKE "a*")");
    EXPECT_EQ(textOf(*editor.rowViews()[3]), "Dauer|is less than|01:02:03");
    // Changing the outer row rebuilds the whole predicate, yet the criteria that were not touched
    // must come back exactly as they were set.
    choose(editor, 0, 0, "Eine");
    EXPECT_EQ(editor.predicate(), Predicate::anyOf(odd));
}

// Opening a group and confirming without an edit must not rewrite it, even where the row's wording
// differs from the stored form, as with a negated ALL shown as "does not contain".
TEST(SmartGroupSheet, LeavesUneditedGroupsAsTheyAre)
{
    const std::tuple<Predicate, const char*, const char*> cases[] = {
        { Predicate::compare("useCount", GreaterOrEqual, 1), "useCount", "Use Count|is greater than or equal to|1" },
        { Predicate::custom("dateAdded", DateComparisons::withinLastDays, 14), "dateAdded",
            "Date Added|Within Last|14|Days" },
        { Predicate::compare("relevance", Greater, 1), "relevance", "Relevance|is greater than|Somewhat relevant" },
        { Predicate::negation(Predicate::compare("categories", Contains, "Text", {}, PredicateModifier::All)),
            "useCount", "Category|does not contain|Text" },
    };
    for (const auto& [criterion, key, text] : cases) {
        const auto group = std::make_shared<KTSmartGroup>("Group");
        group->setPredicate(Predicate::anyOf({ criterion }));
        group->setHasItemLimit(true);
        group->setAssetSortDescriptors({ { key, false }, SortDescriptor::alphabetical("name") });
        // Taken after all setters and before the sheet sees the group, so it is the state that
        // ok() has to preserve.
        const Dictionary before = group->propertyListRepresentation();

        KTSmartGroupsController sheet;
        sheet.setSmartGroup(group);
        EXPECT_EQ(textOf(*sheet.findChild<PredicateEditor*>()->rowViews().at(1)), text);
        sheet.ok();
        EXPECT_EQ(group->propertyListRepresentation(), before);
    }
}

TEST(SmartGroupSheet, GrowsWithItsCriteriaUpToHalfTheScreen)
{
    KTSmartGroupsController sheet;
    const auto& editor = *sheet.findChild<PredicateEditor*>();
    const auto& criteria = *sheet.findChild<QScrollArea*>();
    sheet.setSmartGroup(std::make_shared<KTSmartGroup>("Group"));
    sheet.setPredicateEditorEnabled(true);
    showAndActivate(sheet);
    // Pending layout requests are delivered first; without that the geometry would still be that
    // of the time before the click.
    const auto showsEveryRow = [&] {
        QCoreApplication::sendPostedEvents();
        return editor.rowViews().last()->geometry().bottom() < criteria.viewport()->height();
    };
    for (int added = 1; added <= 8; ++added) {
        click(editor, 1, "add");
        EXPECT_TRUE(showsEveryRow()) << added;
    }
    // Growing down from the bottom of the screen, it moves up.
    const QRect screen = sheet.screen()->availableGeometry();
    sheet.move(screen.left(), screen.bottom() - sheet.frameGeometry().height());
    // Adds as many rows as fill half the screen by themselves: with 800 pixels and rows of 32 that
    // is 12. Together with the nine criteria already there they are sure to exceed the limit.
    for (int added = 1; added <= screen.height() / 2 / editor.rowViews().last()->height(); ++added)
        click(editor, 1, "add");
    EXPECT_FALSE(showsEveryRow());
    EXPECT_LE(criteria.height(), screen.height() / 2);
    EXPECT_TRUE(screen.contains(sheet.frameGeometry()));
}

// Nothing gives an action a relevance, and a top-level group that asks for one is dropped at the next start.
TEST(SmartGroupSheet, OffersRelevanceOnlyWhileShowingCriteriaThatUseIt)
{
    KTSmartGroupsController sheet;
    // The same sheet serves all three groups, so the later calls also prove that the title
    // disappears again. Even without criteria the editor shows a row 1 to look into.
    const auto offersRelevance = [&](const std::optional<Predicate>& criteria) {
        const auto group = std::make_shared<KTSmartGroup>("Group");
        group->setPredicate(criteria);
        sheet.setSmartGroup(group);
        return control<QComboBox>(*sheet.findChild<PredicateEditor*>(), 1, 0)->findText("Relevance") >= 0;
    };
    EXPECT_TRUE(offersRelevance(Predicate::anyOf({ Predicate::compare("relevance", Greater, 1) })));
    EXPECT_FALSE(offersRelevance(Predicate::anyOf({ Predicate::compare("useCount", GreaterOrEqual, 1) })));
    EXPECT_FALSE(offersRelevance(std::nullopt));
}

TEST(SmartGroupSheet, ChangesTheGroupOnlyWhenConfirmed)
{
    const ManualClock clock;
    const auto group = std::make_shared<KTSmartGroup>("Old");
    const Dictionary before = group->propertyListRepresentation();
    // Makes the same edits in a new sheet each time and returns how it closed. Typing replaces the
    // old name, so the name field must have the focus with its text selected.
    const auto editAndPress = [&](Qt::Key key) {
        KTSmartGroupsController sheet;
        const auto& editor = *sheet.findChild<PredicateEditor*>();
        sheet.setSmartGroup(group);
        showAndActivate(sheet);
        EXPECT_FALSE(sheet.predicateEditorEnabled());
        QTest::keyClicks(QApplication::focusWidget(), "New");
        sheet.setPredicateEditorEnabled(true);
        choose(editor, 1, 0, "Date Added");
        choose(editor, 1, 1, "Before");
        sheet.findChild<QCheckBox*>("hasItemLimit")->click();
        sheet.findChild<QSpinBox*>()->stepDown();
        sheet.findChild<QComboBox*>("orderedByPopup")->setCurrentText("Least used first");
        QTest::keyClick(&sheet, key);
        return sheet.result();
    };

    // Cancelling comes first because both runs share the group, and the second has to start from
    // the untouched state.
    EXPECT_EQ(editAndPress(Qt::Key_Escape), KTSmartGroupsController::Cancelled);
    EXPECT_EQ(group->propertyListRepresentation(), before);

    EXPECT_EQ(editAndPress(Qt::Key_Return), KTSmartGroupsController::Confirmed);
    EXPECT_EQ(group->name(), "New");
    // The date was not edited: it is the manual clock's current time, offered by default.
    EXPECT_EQ(group->predicate(),
        Predicate::allOf({ Predicate::custom("dateAdded", DateComparisons::isBefore, at("2014-05-14T12:00")) }));
    // One step down from the 25 that the sheet proposes.
    EXPECT_EQ(group->itemLimit(), 24);
    EXPECT_EQ(group->assetSortDescriptors(),
        (QList<SortDescriptor> { { "useCount" }, SortDescriptor::alphabetical("name") }));

    KTSmartGroupsController sheet;
    sheet.setSmartGroup(group);
    // Confirming with the criteria switched off discards the stored predicate.
    sheet.setPredicateEditorEnabled(false);
    sheet.ok();
    EXPECT_FALSE(group->predicate());
}

} // namespace
} // namespace kestrune
