/*
 * Tests the view of the find action by working its controls and reading back what the action
 * stores. The fixture copies the action of an application, puts it in a workflow and finds the
 * list of criterion rows in its view, so load() has to come first in a test. Helpers then reach a
 * control by row and outlet name, while settings() reads the action's parameters and not the
 * widgets. The tests cover the first row, adding and removing rows, the editor for each type of
 * value, and a run before and after saving.
 */
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/BuiltinActions/KTWhoseViewItem.h"
#include "Engine/BuiltinActions/Views/KTWhoseItemView.h"
#include "Engine/BuiltinActions/Views/KTWhoseListView.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/Widgets/Form.h"
#include "Platform/Widgets/PopUpButton.h"
#include "Tests/GenericActions/GenericTesting.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QAbstractSlider>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace kestrune {
namespace {

using Loader = KTGenericActionLoader;

struct FindView : GenericTest {
    /// The action as the library would add it, with its view.
    void load(const std::function<void(KTFindItemsAction&)>& prepare = {}, const QString& application = "Crates")
    {
        const auto proxy = definedProxy(Loader::FindItemsIdentifier, application);
        ASSERT_TRUE(proxy);
        // A copy, so that the test's changes do not land in the action that the proxy hands out.
        action = std::dynamic_pointer_cast<KTFindItemsAction>(proxy->realAction()->copy());
        ASSERT_TRUE(action);
        if (prepare)
            prepare(*action);
        // Preparation comes before this and before the view is made, so the view starts from the
        // parameters that a test has set.
        workflow->addActions({ action });
        // Cleared so that a test can tell a change made through the view from the adding of the
        // action.
        workflow->setHasUnsavedChanges(false);
        ASSERT_TRUE(action->view());
        list = Form::outlet<KTWhoseListView>(*action->view(), "whoseListView");
        ASSERT_TRUE(list);
    }

    KTWhoseItemView* rowView(qsizetype index) const
    {
        return qobject_cast<KTWhoseItemView*>(list->subviewAtIndex(index));
    }
    // Null if the outlet is of another class. The row must exist, since its view is used
    // unchecked.
    template <class Widget = PopUpButton> Widget* control(qsizetype row, const QString& name) const
    {
        return qobject_cast<Widget*>(rowView(row)->outlet(name));
    }
    // Asks for the widget's own hidden flag, which holds even in a view that was never put on
    // screen; visibility would be false there for every control.
    bool isShown(qsizetype row, const QString& name) const { return !control<QWidget>(row, name)->isHidden(); }
    static void choose(PopUpButton* popUp, const QString& name)
    {
        // Looks for the represented object and not the text shown; -1 means that the pop-up does
        // not offer it.
        const int index = popUp->indexOfItemWithRepresentedObject(name);
        ASSERT_GE(index, 0) << qPrintable(name);
        popUp->chooseItemAtIndex(index);
    }
    void chooseInRow(qsizetype row, const QString& popUp, const QString& name) const
    {
        choose(control(row, popUp), name);
    }
    Array settings() const { return action->parameters()["whoseSettings"].toArray(); }
    QStringList values() const
    {
        QStringList values;
        for (const Value& one : settings())
            values.append(one["value"].toString());
        return values;
    }

    std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
    std::shared_ptr<KTFindItemsAction> action;
    // Null until load() has found it in the action's view.
    KTWhoseListView* list = nullptr;
};

TEST_F(FindView, AFreshActionFindsTheFirstClassWithOneRow)
{
    // A failed assertion in load() only returns from load(), so this check is what stops the test
    // before a null action or list is used.
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(action->findingName(), "records");
    EXPECT_EQ(action->name(), "Find records in Crates");
    EXPECT_EQ(settings(), Array { row("name", "contains", "", "string") });
    ASSERT_EQ(list->numberOfSubviews(), 1);

    auto* finding = Form::outlet<PopUpButton>(*action->view(), "findingPopUpButton");
    EXPECT_EQ(finding->count(), 2);
    EXPECT_EQ(finding->currentText(), "records");
    EXPECT_EQ(control(0, "propertyPopUpButton")->count(), 7);
    EXPECT_EQ(control(0, "qualifierPopUpButton")->currentText(), "contains");
    EXPECT_TRUE(isShown(0, "valueTextField"));

    // Another class discards the rows, and leaves one for that class.
    action->addWhoseItem();
    choose(finding, "crates");
    EXPECT_EQ(action->name(), "Find crates in Crates");
    EXPECT_EQ(settings(), Array { row("name", "contains", "", "string") });
    EXPECT_EQ(list->numberOfSubviews(), 1);
    // Down from 7 for records, so the properties were rebuilt for the new class, though the stored
    // row reads the same for both.
    EXPECT_EQ(control(0, "propertyPopUpButton")->count(), 1);
    EXPECT_TRUE(workflow->hasUnsavedChanges());
}

TEST_F(FindView, AFreshActionsRowNamesTheFirstPropertyOfItsClass)
{
    ASSERT_NO_FATAL_FAILURE(load({}, "Mail"));
    EXPECT_EQ(action->findingName(), "messages");
    // Both classes of Crates start with "name"; a class that starts with "subject" shows that the
    // default row follows the class.
    EXPECT_EQ(settings(), Array { row("subject", "contains", "", "string") });
    EXPECT_EQ(control(0, "propertyPopUpButton")->currentText(), "subject");
    EXPECT_EQ(control(0, "qualifierPopUpButton")->currentText(), "contains");
    EXPECT_TRUE(isShown(0, "valueTextField"));
}

TEST_F(FindView, RowsAreAddedAfterTheirOwnAndTheOnlyOneStays)
{
    ASSERT_NO_FATAL_FAILURE(load());
    showAndActivate(*action->view());
    const auto click = [&](qsizetype row, const char* button) {
        control<QPushButton>(row, button)->click();
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are not carried out by the plain call above outside an event loop, so
        // they are asked for by type. Without this a removed row's widgets could linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The only row cannot be removed.
    click(0, "removeButton");
    EXPECT_EQ(list->numberOfSubviews(), 1);

    const int oneRow = action->view()->minimumSizeHint().height();
    const int listOfOne = list->sizeHint().height();
    click(0, "addButton");
    click(1, "addButton");
    for (qsizetype row = 0; row < 3; ++row)
        QTest::keyClicks(control<QLineEdit>(row, "valueTextField"), QString(QChar(char16_t(u'a' + row))));
    EXPECT_EQ(values(), QStringList({ "a", "b", "c" }));
    const int growth = list->sizeHint().height() - listOfOne;
    // Three rows are three times as high as one, so two added rows make the list grow by twice the
    // height of the first.
    EXPECT_EQ(growth, 2 * (listOfOne));
    EXPECT_EQ(action->view()->minimumSizeHint().height() - oneRow, growth);

    // Row 1 holds "b", so the empty row lands at index 2, ahead of "c".
    click(1, "addButton");
    EXPECT_EQ(values(), QStringList({ "a", "b", "", "c" }));
    click(0, "removeButton");
    EXPECT_EQ(values(), QStringList({ "b", "", "c" }));
    // The row's widget has to move up together with the stored value.
    EXPECT_EQ(control<QLineEdit>(0, "valueTextField")->text(), "b");
    EXPECT_EQ(list->numberOfSubviews(), 3);
    EXPECT_EQ(list->sizeHint().height(), 3 * listOfOne);
}

TEST_F(FindView, EachTypeHasItsEditor)
{
    ASSERT_NO_FATAL_FAILURE(load([](KTFindItemsAction& action) {
        action.parameters().set("findingName", "records");
        // "maybe" is no boolean, and is stored as "true" once the view has been made.
        action.parameters().set("whoseSettings", Array { row("favorite", "is", "maybe", "boolean") });
    }));
    EXPECT_EQ(settings()[0]["value"], "true");
    EXPECT_TRUE(isShown(0, "valuePopUpButton") && !isShown(0, "valueTextField"));

    chooseInRow(0, "propertyPopUpButton", "file size");
    // A new property replaces the old value with a default of its own type: 0 for a size, the
    // current time for a date, 5 for a rating and the first name for a crate.
    EXPECT_EQ(settings()[0]["value"], 0);
    EXPECT_TRUE(isShown(0, "sizeValueTextField") && isShown(0, "sizeUnitPopUpButton"));
    EXPECT_FALSE(isShown(0, "valuePopUpButton"));
    chooseInRow(0, "sizeUnitPopUpButton", "MB");
    // The unit is kept under its own key, beside the number.
    EXPECT_EQ(settings()[0]["sizeValue"], "MB");

    chooseInRow(0, "propertyPopUpButton", "date added");
    // Holds only while the clock stands still between the choice and this line.
    EXPECT_EQ(settings()[0]["value"], Clock::current()->now());
    EXPECT_EQ(settings()[0]["qualifier"], "today");
    // "today" needs no date to compare with, whereas "before" does, so the picker comes and goes
    // with the qualifier.
    EXPECT_FALSE(isShown(0, "datePicker"));
    chooseInRow(0, "qualifierPopUpButton", "before");
    EXPECT_TRUE(isShown(0, "datePicker"));
    control<QDateEdit>(0, "datePicker")->setDate({ 2014, 4, 2 });
    EXPECT_EQ(settings()[0]["value"].toDate().date(), QDate(2014, 4, 2));
    chooseInRow(0, "qualifierPopUpButton", "today");
    EXPECT_FALSE(isShown(0, "datePicker"));

    chooseInRow(0, "propertyPopUpButton", "rating");
    EXPECT_EQ(settings()[0]["value"], 5.0);
    EXPECT_TRUE(isShown(0, "ratingIndicator"));
    control<QAbstractSlider>(0, "ratingIndicator")->setValue(2);
    // The slider counts in whole numbers, but the rating is stored as a double.
    EXPECT_EQ(settings()[0]["value"], 2.0);

    // The application names its crates.
    chooseInRow(0, "propertyPopUpButton", "crate");
    EXPECT_EQ(rowView(0)->item()->valueNames(), QStringList({ "Jazz", "Ambient" }));
    EXPECT_EQ(settings()[0]["value"], "Jazz");
    chooseInRow(0, "valuePopUpButton", "Ambient");
    EXPECT_EQ(settings()[0], row("crate", "is", "Ambient", "container"));
}

TEST_F(FindView, CriteriaBuiltInTheViewRunAndSurviveTheDocument)
{
    ASSERT_NO_FATAL_FAILURE(load());
    chooseInRow(0, "propertyPopUpButton", "artist");
    // The quotation mark has to survive the making of the query, the saved document and the run
    // from the command line.
    QTest::keyClicks(control<QLineEdit>(0, "valueTextField"), "A\"B");
    control<QPushButton>(0, "addButton")->click();
    chooseInRow(1, "propertyPopUpButton", "rating");
    chooseInRow(1, "qualifierPopUpButton", "is greater than");
    control<QAbstractSlider>(1, "ratingIndicator")->setValue(3);
    EXPECT_TRUE(workflow->hasUnsavedChanges());

    Error error;
    EXPECT_EQ(idsOf(action->runWithInput(Descriptor::list(), &error), error), "2 4");

    const QString path = scratchPath("Rated.workflow");
    ASSERT_TRUE(workflow->writeToURL(QUrl::fromLocalFile(path), &error)) << qPrintable(error.description());
    // The document names the generic action, and the action stays the application's.
    EXPECT_EQ(
        PropertyList::readFile(path + "/Contents/document.wflow")["actions"].toArray()[0]["action"]["BundleIdentifier"],
        Loader::FindItemsIdentifier);
    EXPECT_EQ(action->bundleIdentifier(), "com.vantrel.Kestrune.FindItems.Crates");
    const auto reopened = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(path), &error);
    ASSERT_TRUE(reopened) << qPrintable(error.description());
    const auto again = std::dynamic_pointer_cast<KTFindItemsAction>(reopened->actions().value(0));
    ASSERT_TRUE(again);
    // The document holds the generic identifier, so the application's own one has to be restored
    // on opening.
    EXPECT_EQ(again->bundleIdentifier(), "com.vantrel.Kestrune.FindItems.Crates");
    EXPECT_EQ(again->name(), "Find records in Crates");
    EXPECT_TRUE(again->icon());
    EXPECT_EQ(again->parameters()["whoseSettings"], settings());
    EXPECT_EQ(idsOf(again->runWithInput(Descriptor::list(), &error), error), "2 4");
    ASSERT_TRUE(again->view());
    EXPECT_EQ(again->whoseItems().size(), 2);
    // Checked after the view is made, since building it must not mark a document that was just
    // opened as changed.
    EXPECT_FALSE(reopened->hasUnsavedChanges());

    // With no display to show anything on, and no views.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");
    const ProgramResult headless = runKestrune({ "run", path });
    // Put back at once, as later tests in this process share the environment.
    qputenv("QT_QPA_PLATFORM", platform);
    EXPECT_EQ(headless.exitCode, 0) << headless.errors.constData();
    // The same records, 2 and 4, as in both runs above.
    EXPECT_EQ(headless.output, "record id 2 of application \"Crates\"\nrecord id 4 of application \"Crates\"\n");
}

} // namespace
} // namespace kestrune
