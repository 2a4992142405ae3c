/*
 * Exercises the calendar filter action, first directly on items in memory and then through its
 * editor view in a workflow document. The direct tests take a copy of the registered action, set
 * an item type and a predicate, and run it. The view tests write a document, open it through the
 * fixture, read or operate the rows, and check what the action stores. Throughout, item types
 * saved under the older calendar-store names must come out as their event-kit counterparts, and
 * the last test also runs the saved document with the command-line program.
 */
#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/PredicateEditorSupport/Views/_KTPredicateEditor.h"
#include "Engine/PredicateEditorSupport/_KTHoravelPredicateEditorAction.h"
#include "Platform/Stores/CalendarItems.h"
#include "Platform/System/Locations.h"
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"
#include "Tests/ActionViews/ActionViewTesting.h"

#include <QComboBox>

namespace kestrune {
namespace {

using enum PredicateOperator;

constexpr char Identifier[] = "com.vantrel.Kestrune.FilterCalendarItems";
constexpr char Reminder[] = "com.vantrel.event-kit.reminder";

// Each test gets its own copy, so the types, predicate and parameters it sets do not reach the
// action held by the shared registry. The cast gives null if the class behind the identifier is a
// different one, which callers check first.
std::shared_ptr<_KTHoravelPredicateEditorAction> calendarFilter()
{
    const auto action = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(Identifier);
    return std::dynamic_pointer_cast<_KTHoravelPredicateEditorAction>(action->realAction()->copy());
}

/// A calendar with two to-dos, one of high priority.
void writeToDos()
{
    // The iCalendar format ends its lines with CR LF, so the readable "\n" text is converted
    // before it is written. Priority 1 is the to-do that a "high" filter should keep, and priority
    // 9 the one it should drop.
    writeFile(Locations::path(Folder::Calendars, "home/items.ics"),
        QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\n"
                   "BEGIN:VTODO\nUID:rent\nSUMMARY:Pay rent\nPRIORITY:1\nEND:VTODO\n"
                   "BEGIN:VTODO\nUID:plants\nSUMMARY:Water plants\nPRIORITY:9\nEND:VTODO\n"
                   "END:VCALENDAR\n")
            .replace("\n", "\r\n"));
}

TEST(CalendarFilter, CarriesTheNewerFrameworksTypes)
{
    const auto filter = calendarFilter();
    ASSERT_TRUE(filter);
    filter->setSelectedInputType("com.vantrel.calendar-store.todo");
    EXPECT_EQ(filter->selectedInputType(), Reminder);
    filter->setSelectedOutputType("com.vantrel.calendar-store.calendar");
    EXPECT_EQ(filter->selectedOutputType(), "com.vantrel.event-kit.calendar");
    // An identifier that does not belong to the older framework passes through unchanged.
    EXPECT_EQ(
        _KTHoravelPredicateEditorAction::translateCalendarStoreIdentifierToEventKit("public.item"), "public.item");

    // The entry at index 1 describes to-dos and lists both the old and the new type, so input
    // labelled either way is accepted.
    filter->setPerItemTypeInfoWithCalendarsString("a", "b", "c");
    ASSERT_EQ(filter->perItemTypeInfo().size(), 3);
    EXPECT_EQ(filter->perItemTypeInfo()[1].name, "Filter To-dos");
    EXPECT_EQ(filter->perItemTypeInfo()[1].acceptsTypes,
        QStringList({ "com.vantrel.calendar-store.todo", "com.vantrel.event-kit.reminder" }));

    CalendarTask urgent;
    urgent.title = "Pay rent";
    urgent.priority = CalendarTask::High;
    CalendarTask later;
    later.title = "Water plants";
    later.priority = CalendarTask::Low;
    filter->setItemType(Reminder);
    filter->setPredicate(Predicate::allOf({ Predicate::compare("priority", Equal, 1) }));
    Error error;
    EXPECT_EQ(filter->runWithInput(Array { urgent, later }, &error), Value(Array { urgent }));
    EXPECT_FALSE(error);

    // Without a stored predicate the run returns an empty value and reports error -212, rather
    // than letting all items through.
    filter->parameters().remove("predicate");
    EXPECT_EQ(filter->runWithInput(Array { urgent }, &error), Value());
    EXPECT_EQ(error.code(), -212);
}

TEST(CalendarFilter, RunsCriteriaSavedWithTheOlderFrameworksTypeWithoutAView)
{
    const auto filter = calendarFilter();
    ASSERT_TRUE(filter);
    CalendarTask urgent;
    urgent.priority = CalendarTask::High;
    CalendarTask later;
    later.priority = CalendarTask::Low;
    // Set under the old name and run with no view opened, so the translation cannot depend on the
    // editor. The priority criterion must still keep the first task and drop the second.
    filter->setItemType("com.vantrel.calendar-store.todo");
    filter->setPredicate(Predicate::allOf({ Predicate::compare("priority", Equal, 1) }));
    Error error;
    EXPECT_EQ(filter->runWithInput(Array { urgent, later }, &error), Value(Array { urgent }));
    EXPECT_FALSE(error);
}

// Opens a two-action document and gives access to the filter's controls. The two raw pointers
// refer to controls found in the action's view, so they are good just as long as that view; open()
// looks both up again for each document.
struct CalendarFilterView : testing::Test {
    // A failed ASSERT leaves this function but not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to avoid going on with null pointers. The filter has to be
    // the second action in the document.
    void open(const QString& path)
    {
        workflow = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(path));
        ASSERT_TRUE(workflow && workflow->actions().size() == 2);
        action = std::dynamic_pointer_cast<KTBundleAction>(workflow->actions()[1]);
        ASSERT_TRUE(action && action->view());
        editor = Form::outlet<_KTPredicateEditor>(*action->view(), "predicateEditor");
        itemTypes = Form::outlet<QComboBox>(*action->view(), "itemTypePopUpButton");
        ASSERT_TRUE(editor && itemTypes);
        showAndActivate(*action->view());
    }

    // The first entry is the chosen item type; the rest are the editor's rows from the top, with a
    // row's controls separated by bars.
    QStringList rows() const { return QStringList { itemTypes->currentText() } + rowTexts(*editor); }

    // Row 0 is the "All of the following" row, so criteria start at row 1. The title is looked up
    // first because setCurrentText() on a non-editable combo box silently does nothing when no
    // entry matches. The control is fetched anew on each call, as an earlier choice can change
    // what a row holds.
    void choose(int row, int column, const QString& title) const
    {
        auto* choice = qobject_cast<QComboBox*>(editor->rowViews().at(row)->controls().at(column));
        ASSERT_TRUE(choice && choice->findText(title) >= 0) << title.toStdString();
        choice->setCurrentText(title);
    }

    std::shared_ptr<KTWorkflow> workflow;
    std::shared_ptr<KTBundleAction> action;
    _KTPredicateEditor* editor = nullptr;
    QComboBox* itemTypes = nullptr;
};

TEST_F(CalendarFilterView, ShowsAToDoFilterSavedWithTheOlderFrameworksTypeAsOne)
{
    const Predicate urgent = Predicate::allOf({ Predicate::compare("priority", Equal, 1) });
    // The predicate is stored in its archived form, in the terms the editor uses: priority equal
    // to 1, which the row shows as "high".
    const Dictionary toDos { { "itemType", "com.vantrel.calendar-store.todo" },
        { "predicate", urgent.archive().value() } };
    ASSERT_NO_FATAL_FAILURE(open(writeDocument("Old.workflow",
        { actionEntry("com.vantrel.Kestrune.RunScript", { { "source", "return {}" } }),
            actionEntry(Identifier, toDos) })));
    EXPECT_EQ(rows(), QStringList({ "to-dos", "All|of the following are true", "Priority|is|high" }));
    // Choosing the item type that is shown keeps the criteria.
    Q_EMIT itemTypes->activated(itemTypes->currentIndex());
    EXPECT_EQ(rows(), QStringList({ "to-dos", "All|of the following are true", "Priority|is|high" }));
    // Carries the view's state back into the action's parameters. Afterwards the item type is the
    // newer name, while the predicate is equal to the one that was saved.
    action->updateParameters();
    const auto filter = std::dynamic_pointer_cast<_KTPredicateEditorAction>(action);
    EXPECT_EQ(filter->itemType(), Reminder);
    EXPECT_EQ(filter->predicate(), urgent);
}

TEST_F(CalendarFilterView, AToDoFilterMadeInTheEditorRunsWithoutAViewAndReopens)
{
    // The to-dos must exist before the workflow runs, since its script asks for them at that
    // point.
    writeToDos();
    const Dictionary everyToDo { { "source", R"(on run {input, parameters}
	tell application "Horavel" to return every todo
end run)" } };
    ASSERT_NO_FATAL_FAILURE(open(writeDocument(
        "ToDos.workflow", { actionEntry("com.vantrel.Kestrune.RunScript", everyToDo), actionEntry(Identifier) })));
    EXPECT_EQ(rows(), QStringList({ "events", "All|of the following are true", "Any content|contains|" }));

    // One key press moves the choice from "events" to "to-dos"; the action's name and input type
    // must follow without a further step.
    QTest::keyClick(itemTypes, Qt::Key_Down);
    EXPECT_EQ(action->name(), "Filter To-dos");
    EXPECT_EQ(action->selectedInputType(), Reminder);
    // The property comes first: the row starts as "Any content", and "high" can be picked as a
    // value once it is a Priority row.
    choose(1, 0, "Priority");
    choose(1, 2, "high");
    const QStringList made = rows();
    EXPECT_EQ(made, QStringList({ "to-dos", "All|of the following are true", "Priority|is|high" }));

    const QString path = scratchPath("Made.workflow");
    ASSERT_TRUE(workflow->writeToURL(QUrl::fromLocalFile(path)));
    // The same file must give the same result with and without the separate runner option.
    // Printing just "Pay rent" shows that the priority 9 to-do was filtered out.
    for (const QStringList& options : { QStringList { "run" }, QStringList { "run", "--runner-process" } }) {
        const ProgramResult result = runKestrune(options + QStringList { path });
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(QString::fromUtf8(result.output).trimmed(), "Pay rent") << options.join(u' ').toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(open(path));
    EXPECT_EQ(rows(), made);
    EXPECT_EQ(std::dynamic_pointer_cast<_KTPredicateEditorAction>(action)->predicate(),
        Predicate::allOf({ Predicate::compare("priority", Equal, 1) }));
    // Filling the editor from the stored predicate must not count as an edit, or a document would
    // ask to be saved right after being opened.
    EXPECT_FALSE(workflow->hasUnsavedChanges());
}

} // namespace
} // namespace kestrune
