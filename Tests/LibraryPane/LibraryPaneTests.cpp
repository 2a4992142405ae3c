#include "Application/Views/KTSplitView.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Library/KTLibrary.h"
#include "Engine/Library/Views/KTDescriptionViewController.h"
#include "Engine/Library/Views/KTLibraryBrowser.h"
#include "Engine/Library/Views/KTLibraryOutlineView.h"
#include "Engine/Library/Views/KTLibraryTableView.h"
#include "Engine/Library/Views/KTLibraryViewController.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/ModifierKeys.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/Loading/LoadingSupport.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace kestrune {
namespace {

// Joins in the order given, so a comparison with the result checks order and number as well as
// names. An empty list gives an empty string.
template <class Objects> QString names(const Objects& objects)
{
    QStringList all;
    for (const auto& object : objects)
        all.append(object->valueForKey("name").toString());
    return all.join(", ");
}

// Doubles as the responder that receives the pane's add command. It has to be attached to the
// responder chain first, which a test does for as long as it needs it.
class LibraryPane : public LoadingTest, public Responder {
protected:
    LibraryPane()
    {
        // The categories become child groups of Library: Photos at index 0 with Crop, Text at
        // index 1 with Résumé and Sort. Tests rely on these positions.
        install("Crop", { { "KTCategory", "Photos" }, { "KTDefaultParameters", Dictionary { { "size", 1 } } } });
        install(
            "Résumé", { { "KTCategory", "Text" }, { "KTDescription", Dictionary { { "KTDSummary", "<b>Sums" } } } });
        install("Sort", { { "KTCategory", "Text" } });
        open();
    }

    void open()
    {
        // A second call stands for reopening: the new pane is built before the assignment destroys
        // the old one. References taken from the old pane's outline or table are dead after that.
        pane = std::make_unique<KTLibraryViewController>();
        pane->resize(500, 780);
        showAndActivate(*pane);
    }

    std::optional<Command> commandNamed(const QString& name) override
    {
        if (name != KTAddActionsCommand)
            return std::nullopt;
        // Records the names the sender has selected when the command runs. The cast to a reference
        // throws if anything other than the pane sends it.
        return Command { [this](QObject* sender) {
            added.append(names(dynamic_cast<KTLibraryViewController&>(*sender).selectedActions()));
        } };
    }

    // Resolved anew at each call, because displayActions and displayVariables change which browser
    // is current.
    KTLibraryOutlineView& outline() const { return pane->currentBrowser().outlineView(); }
    KTLibraryTableView& table() const { return pane->currentBrowser().tableView(); }
    // Both points are in viewport coordinates, as the drop events are sent to the viewport.
    QPoint rowOf(const KTGroup::Ptr& group) const { return outline().rectOfGroup(group).center(); }
    // Three pixels above the bottom edge, which is free space as long as the rows don't fill the
    // outline. A drop accepted here makes a new group.
    QPoint belowTheRows() const { return { 50, outline().viewport()->height() - 3 }; }

    /// Types the name of the group that has just been made.
    KTGroup::Ptr nameNewGroup(const QString& name)
    {
        // Expects the outline's inline name editor to have the focus, so a group must just have
        // been made. EXPECT with a check stands in for ASSERT, which can't be used in a function
        // that returns a value.
        auto* field = qobject_cast<QLineEdit*>(outline().focusWidget());
        EXPECT_TRUE(field);
        if (field) {
            QTest::keyClicks(field, name);
            QTest::keyClick(field, Qt::Key_Return);
            // Lets work queued by Return run before the selection is read. The new group is taken
            // to be the selected one.
            QCoreApplication::processEvents();
        }
        return outline().selectedGroup();
    }

    KTGroup::Ptr addGroup(const QString& name, const KTGroup::Ptr& parent = {})
    {
        // Without a parent the group is made at the top level, after the groups already there.
        pane->currentBrowser().addGroup(parent);
        return nameNewGroup(name);
    }

    static bool drop(const QMimeData& contents, QAbstractItemView& view, QPoint point)
    {
        // Both actions are offered, which leaves the choice between copy and move to the receiving
        // view.
        const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
        // The events carry no modifier keys. A test that wants Alt held sets it through
        // ModifierKeys::replace.
        QDragEnterEvent enter(point, allowed, &contents, Qt::LeftButton, {});
        QDragMoveEvent move(point, allowed, &contents, Qt::LeftButton, {});
        QDropEvent release(point, allowed, &contents, Qt::LeftButton, {});
        // Sends enter, move and release in the order of a real drag and stops at the first one
        // refused, so a view that rejects the enter event never sees the drop. True means all
        // three were accepted.
        return std::ranges::all_of(std::initializer_list<QDropEvent*> { &enter, &move, &release }, [&](auto* event) {
            QCoreApplication::sendEvent(view.viewport(), event);
            return event->isAccepted();
        });
    }

    /// Takes what is selected in the view to a point of the outline, or of another destination. The actions dragged
    /// may change on the way.
    bool dragSelection(QAbstractItemView& view, QPoint point, QAbstractItemView* destination = nullptr,
        const std::function<void(KTPasteboardActions&)>& change = {})
    {
        // Stays false when no drag starts at all, so a false result means either refused or never
        // begun.
        bool wasTaken = false;
        // The replacement lasts as long as this subscription, that is until the function returns,
        // and covers the whole mouse sequence below.
        const Subscription mouse = Drag::replace([&](const QMimeData& contents, Qt::DropActions) {
            QMimeData changed;
            if (change) {
                // With a change given, the drop sees fresh data that holds the altered actions and
                // none of the other formats dragged. This path is therefore for drags of actions,
                // not of groups or variables.
                KTPasteboardActions actions = KTPasteboardActions::read(contents).value();
                change(actions);
                actions.write(changed);
            }
            wasTaken = drop(change ? changed : contents, destination ? *destination : outline(), point);
            // The source is told that nothing happened, even after a drop that was taken. Tests
            // that see a moved item leave its group thereby show that the removal doesn't depend
            // on this result.
            return Qt::IgnoreAction;
        });
        // The press lands on the current row, so the view needs one. With several rows selected,
        // pressing one of them takes the whole selection along.
        const QPoint start = view.visualRect(view.currentIndex()).center();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
        // An item view needs one move to enter its dragging state and a later one beyond the start
        // distance to begin the drag. A single long move would not do.
        for (const int distance : { 2, 40 })
            QTest::mouseMove(view.viewport(), start + QPoint(distance, 0));
        // Released outside the viewport, so that it can't count as a click on a row and alter the
        // selection.
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, { -1, -1 });
        return wasTaken;
    }

    bool dropAction(const Dictionary& definition, QPoint point)
    {
        // Plays a drop from outside the pane: no view has started a drag, so there is no source
        // group to take the action from.
        KTPasteboardActions actions;
        actions.definitions.append(definition);
        QMimeData contents;
        actions.write(contents);
        return drop(contents, outline(), point);
    }

    bool dropVariable(const std::shared_ptr<KTVariable>& variable, QPoint point)
    {
        QMimeData contents;
        KTPasteboardVariables::write(contents, Array { variable });
        return drop(contents, outline(), point);
    }

    void answer(const QString& title)
    {
        // ASSERT leaves this helper alone, not the test that called it, so the calling test goes
        // on after a failure here.
        auto* alert = qobject_cast<QMessageBox*>(Sheets::attachedSheet(*pane));
        ASSERT_TRUE(alert);
        for (QAbstractButton* button : alert->buttons()) {
            // Button texts may contain the mnemonic sign, so titles are compared without it.
            if (button->text().remove(u'&') == title)
                button->click();
        }
        QCoreApplication::processEvents();
    }

    // The tree the pane works on. Tests that want to see what was stored build their own KTLibrary
    // instead.
    static KTLibraryTree& actions() { return KTLibrary::sharedLibrary().actionsLibrary(); }

    std::unique_ptr<KTLibraryViewController> pane;
    QStringList added;
};

TEST_F(LibraryPane, TypingFindsAndDescribesAnActionAndReturnAddsIt)
{
    const Subscription host = ResponderChain::attach(*qApp, *this);
    EXPECT_EQ(names(table().assets()), "Crop, Résumé, Sort");
    pane->find();
    // No name matches, and Return on the empty result must add nothing, which the later check that
    // nothing was added covers too.
    QTest::keyClicks(pane->focusWidget(), "nothing");
    QTest::keyClick(pane->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(names(table().assets()), "");

    // Finding again has to replace the earlier text: were the new words appended to it, the list
    // would stay empty.
    pane->find();
    // Each word may match anywhere in the name and in any order, without regard to case or
    // accents: UME is found at the end of Résumé and res at its start.
    QTest::keyClicks(pane->focusWidget(), "UME res");
    EXPECT_EQ(names(table().assets()), "Résumé");
    QStringList texts;
    for (const QLabel* label : pane->findChildren<QLabel*>())
        texts.append(label->text());
    // The pane has other labels too, hence a superset. The summary is expected with its tag
    // exactly as it was installed.
    EXPECT_THAT(texts, testing::IsSupersetOf({ QString("Résumé"), QString("<b>Sums") }));

    // Each Return goes to whatever has the focus at that moment. The first one adds nothing, the
    // second adds the action found.
    QTest::keyClick(pane->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(added.isEmpty());
    QTest::keyClick(pane->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(added, QStringList { "Résumé" });

    // Going to the other tab and back drops the search, so the full list is there again.
    pane->displayVariables();
    pane->displayActions();
    EXPECT_EQ(names(table().assets()), "Crop, Résumé, Sort");

    // Another group shows what its first action does.
    outline().selectGroup(actions().root()->childGroups().first(), false);
    EXPECT_EQ(names(pane->selectedActions()), "Crop");
}

TEST_F(LibraryPane, ASearchPredicateListsWhatTheSearchDoes)
{
    // Takes the table's list ahead of the search, runs the pane's predicate over it, and requires
    // the same names in the same order as the browser's own search shows. The names are returned
    // so that the caller can also check them against a fixed answer.
    const auto matches = [&](const QString& text) {
        pane->currentBrowser().search("");
        const KTGroup::Assets all = table().assets();
        pane->currentBrowser().search(text);
        EXPECT_EQ(names(pane->predicateForSearchString(text).filter(all)), names(table().assets())) << qPrintable(text);
        return names(table().assets());
    };
    EXPECT_EQ(matches("UME res"), "Résumé");
    EXPECT_EQ(matches("rop"), "Crop");
    // Blanks alone filter nothing out.
    EXPECT_EQ(matches("  "), "Crop, Résumé, Sort");
    // All words must occur in the same name, so two words that fit two different actions find
    // neither.
    EXPECT_EQ(matches("crop sort"), "");

    // The lambda reads the current tab, so from here on it compares searches among the variables.
    pane->displayVariables();
    const auto variables = table().assets();
    ASSERT_FALSE(variables.isEmpty());
    const QString name = variables.first()->valueForKey("name").toString();
    // The four letters may fit other variables as well, so the name has to be among the results
    // rather than be the whole result.
    EXPECT_THAT(matches(name.toUpper().left(4)).toStdString(), testing::HasSubstr(name.toStdString()));
    EXPECT_EQ(matches("nothing at all"), "");
}

TEST_F(LibraryPane, SavesTheSelectionOfEachTabUnderItsOwnKeys)
{
    pane->selectAction("test.Sort");
    pane->displayVariables();
    QStringList keys = pane->encodeRestorableState().keys();
    // Sorted so that the comparison doesn't depend on the dictionary's order. The expected
    // constants must be listed in the sorted order of their values.
    keys.sort();
    EXPECT_EQ(keys,
        (QStringList { kKTLibraryWindowControllerStateSavingActionsArrayControllerIndexes,
            kKTLibraryWindowControllerStateSavingActionsTreeControllerIndexPaths,
            kKTLibraryWindowControllerStateSavingVariablesArrayControllerIndexes,
            kKTLibraryWindowControllerStateSavingVariablesTreeControllerIndexPaths }));
    // One index path: 0 is Library, 1 its second child Text, the group that holds Sort. It is
    // saved although the variables tab is showing.
    EXPECT_EQ(pane->encodeRestorableState()[kKTLibraryWindowControllerStateSavingActionsTreeControllerIndexPaths],
        Value(Array { Array { 0, 1 } }));
}

TEST_F(LibraryPane, ADroppedActionIsKeptInANewGroupUnlessItIsNotInstalled)
{
    // An action that isn't installed is refused, and no group may be left behind by the attempt.
    EXPECT_FALSE(dropAction(saved("Missing"), belowTheRows()));
    EXPECT_EQ(names(actions().groups()), "Library, Most Used, Recently Added");

    // The target is Photos, a category group. It doesn't take the action itself; the drop makes a
    // new group whose name is then typed.
    ASSERT_TRUE(dropAction(saved("Crop", { { "ActionParameters", Dictionary { { "size", 7 } } } }),
        rowOf(actions().root()->childGroups().first())));
    nameNewGroup("Mine");
    EXPECT_EQ(names(table().assets()), "Crop");

    // A library built afresh reads what was stored, so the checks below are about saved data and
    // not the tree in memory.
    KTLibrary restarted;
    const KTGroup::Ptr group = restarted.actionsLibrary().groups().last();
    EXPECT_EQ(group->name(), "Mine");
    ASSERT_EQ(group->assets().size(), 1);
    // The dropped setting wins over the installed default of 1.
    EXPECT_EQ(group->assets().first()->valueForKey("parameters")["size"], 7);
}

TEST_F(LibraryPane, ActionsMoveFromTheGroupThatHoldsThemOrAreCopiedWithAlt)
{
    // The declarators are evaluated from left to right, so the outer group exists by the time it
    // is passed as parent.
    const KTGroup::Ptr outer = addGroup("Outer"), inner = addGroup("Inner", outer), other = addGroup("Other");
    ASSERT_TRUE(dropAction(saved("Crop"), rowOf(inner)));
    // With the outer group selected the table lists the actions of its child too. The drags below
    // therefore start from a group that doesn't itself hold the action.
    outline().selectGroup(outer, false);
    table().selectRows({ 0 });
    // Refused because the inner group already holds Crop, even though another group is selected.
    EXPECT_FALSE(dragSelection(table(), rowOf(inner)));
    EXPECT_FALSE(dragSelection(table(), { 60, 8 }, &table()));
    {
        // Alt is held down until the end of this block and turns the move into a copy, so Crop
        // stays where it was.
        const Subscription keys = ModifierKeys::replace(Qt::AltModifier);
        EXPECT_TRUE(dragSelection(table(), rowOf(other)));
    }
    EXPECT_EQ(names(inner->assets()), "Crop");

    // That drag is over, and has no say in a drop from elsewhere.
    EXPECT_TRUE(dropAction(saved("Sort"), rowOf(inner)));
    EXPECT_EQ(names(inner->assets()), "Crop, Sort");

    // Row 1 is Sort. Without Alt it leaves the inner group, its actual holder, and joins the Crop
    // copied earlier.
    table().selectRows({ 1 });
    EXPECT_TRUE(dragSelection(table(), rowOf(other)));
    EXPECT_EQ(names(inner->assets()), "Crop");
    EXPECT_EQ(names(other->assets()), "Crop, Sort");
}

TEST_F(LibraryPane, AMoveTakesFromItsGroupOnlyWhatTheOtherGroupTook)
{
    const KTGroup::Ptr first = addGroup("First"), second = addGroup("Second");
    ASSERT_TRUE(dropAction(saved("Crop"), rowOf(first)));
    ASSERT_TRUE(dropAction(saved("Sort"), rowOf(first)));
    outline().selectGroup(first, false);
    table().selectRows({ 0, 1 });

    // Crop is uninstalled while it is dragged.
    EXPECT_TRUE(dragSelection(table(), rowOf(second), nullptr,
        [](KTPasteboardActions& actions) { actions.definitions.replace(0, saved("Missing")); }));
    EXPECT_EQ(names(first->assets()), "Crop");
    EXPECT_EQ(names(second->assets()), "Sort");
}

TEST_F(LibraryPane, AMovedActionKeepsItsSettingsAndTheVariablesInThem)
{
    const auto variable = std::make_shared<KTVariable>("Side", KTVariableIdentifier::Text, QString("12"));
    // The parameter refers to the variable by its UUID, while the property list carries the
    // variable itself. Both have to survive the move for the reference to resolve.
    const Dictionary settings { { "ActionParameters", Dictionary { { "size", variable->UUIDWithVariableForm() } } },
        { "ActionNameComment", "large" }, { "KTVariablePropertyLists", Array { variable->propertyList() } } };
    ASSERT_TRUE(dropAction(saved("Crop", settings), belowTheRows()));
    nameNewGroup("First");
    table().selectRows({ 0 });
    // Dropping below the rows moves the action into a group made by the drop, which is why a
    // second name is typed.
    ASSERT_TRUE(dragSelection(table(), belowTheRows()));
    nameNewGroup("Second");

    const KTGroup::Assets assets = KTLibrary().actionsLibrary().groups().last()->assets();
    // The name shown adds the comment in parentheses to the action's own name.
    ASSERT_EQ(names(assets), "Crop (large)");
    const Dictionary definition = dynamic_cast<KTAbstractAction&>(*assets.first())._definitionForPasteboard();
    EXPECT_EQ(definition["ActionParameters"]["size"], variable->UUIDWithVariableForm());
    EXPECT_EQ(definition["KTVariablePropertyLists"], settings["KTVariablePropertyLists"]);
}

TEST_F(LibraryPane, AVariableMovedDownIntoAChildGroupStaysWhole)
{
    auto& variables = KTVariablesRegistry::sharedVariablesRegistry();
    // Wraps a reference to the child in angle brackets and registers the child, so each level of
    // nesting shows as one more pair of brackets in the evaluated text.
    const auto embedding = [](const QString& name, const std::shared_ptr<KTVariable>& child) {
        auto text = std::make_shared<KTVariable>(
            name, KTVariableIdentifier::Text, QString("<" + child->UUIDWithVariableForm() + ">"));
        text->addChild(child);
        return text;
    };
    const auto builtIn = variables.variableWithIdentifier(KTVariableIdentifier::ShortUserName);
    // The actions tab is still showing, and its outline takes no variables.
    EXPECT_FALSE(dropVariable(builtIn, belowTheRows()));
    pane->displayVariables();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dropVariable(embedding("A", embedding("B", builtIn)), belowTheRows()));
    const KTGroup::Ptr outer = nameNewGroup("Outer"), inner = addGroup("Inner", outer);
    ASSERT_TRUE(dropVariable(builtIn, rowOf(outer)));

    outline().selectGroup(outer, false);
    table().selectRows({ 0, 1 });
    ASSERT_TRUE(dragSelection(table(), rowOf(inner)));
    // A group's own assets don't include those of its children, so this is empty although the
    // inner group now holds both variables.
    EXPECT_EQ(names(outer->assets()), "");

    const KTGroup::Assets assets = KTLibrary().variablesLibrary().groups().last()->childGroups().first()->assets();
    ASSERT_EQ(names(assets), QString("A, " + builtIn->name()));
    const auto text = variables.variableWithAllChildrenWithUUID(assets.first()->valueForKey("UUID").toString());
    // A contains B, which contains the built-in one, hence two pairs of brackets around its value.
    // A lost child at either level would change the text.
    EXPECT_EQ(text->evaluatedStringValue(true), QString("<<" + builtIn->evaluatedStringValue(true) + ">>"));
}

TEST_F(LibraryPane, GroupsNestAndMoveButNeverIntoThemselvesOrBeforeTheRoot)
{
    const KTGroup::Ptr a = addGroup("a"), b = addGroup("b"), c = addGroup("c");
    outline().selectGroup(b, false);
    // The second argument adds to the selection instead of replacing it, so b and c are dragged
    // together.
    outline().selectGroup(c, true);
    ASSERT_TRUE(dragSelection(outline(), rowOf(a)));
    EXPECT_EQ(names(a->childGroups()), "b, c");
    EXPECT_EQ(names(outline().selectedGroups()), "b, c");

    outline().selectGroup(a, false);
    // The result of the drag isn't checked; what counts is that a is still at the top level after
    // being dropped on its own child.
    dragSelection(outline(), rowOf(b));
    EXPECT_EQ(names(actions().groups()), "Library, Most Used, Recently Added, a");

    // Here c lies inside a, and both are dragged. It must travel along with a and not be pulled
    // out beside it.
    outline().selectGroup(c, false);
    outline().selectGroup(a, true);
    // The top edge lies before Library. The group lands after Library and ahead of Most Used,
    // since nothing may precede the root.
    ASSERT_TRUE(dragSelection(outline(), { 50, 0 }));
    KTLibrary restarted;
    const KTGroup::List groups = restarted.actionsLibrary().groups();
    EXPECT_EQ(names(groups), "Library, a, Most Used, Recently Added");
    EXPECT_EQ(names(groups[1]->childGroups()), "b, c");
}

TEST_F(LibraryPane, DeleteAsksAndThenRemovesOnlyWhatIsTheUsers)
{
    // Nothing made by the user exists yet, so neither key press may even raise a question.
    QTest::keyClick(&table(), Qt::Key_Delete);
    QTest::keyClick(&outline(), Qt::Key_Delete);
    ASSERT_FALSE(Sheets::attachedSheet(*pane));

    const KTGroup::Ptr outer = addGroup("Outer"), inner = addGroup("Inner", outer);
    ASSERT_TRUE(dropAction(saved("Crop"), rowOf(inner)));
    // Read before the removal, as the stored definition is looked up by it afterwards.
    const QString uuid = inner->assets().first()->valueForKey("UUID").toString();
    outline().selectGroup(outer, false);
    table().selectRows({ 0 });
    QTest::keyClick(&table(), Qt::Key_Delete);
    answer("Cancel");
    // Cancelling keeps the stored definition; confirming must remove it along with the row, even
    // though the table shows the action through the outer group.
    EXPECT_TRUE(registry().customActionDictionaryWithUUID(uuid));
    QTest::keyClick(&table(), Qt::Key_Delete);
    answer("Remove");
    EXPECT_EQ(names(table().assets()), "");
    EXPECT_FALSE(registry().customActionDictionaryWithUUID(uuid));

    // Parent and child are now both selected, so the deletion meets a group that goes away with
    // its parent.
    outline().selectGroup(inner, true);
    QTest::keyClick(&outline(), Qt::Key_Delete);
    answer("OK");
    pane->currentBrowser().addSmartGroup();
    // Rejecting the sheet must leave no smart group behind, which the list of groups below
    // confirms.
    Sheets::attachedSheet(*pane)->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(actions().groups()), "Library, Most Used, Recently Added");
    EXPECT_TRUE(outline().selectedGroup());
}

TEST_F(LibraryPane, TheSelectionAndTheCollapsedDescriptionComeBack)
{
    // Reads the pane at each call, so after reopening it measures the new one.
    const auto descriptionHeight = [this] { return pane->currentBrowser().majorSplitView().sizes().last(); };
    const int height = descriptionHeight();
    EXPECT_GT(height, 0);
    pane->toggleDescriptionView();
    EXPECT_EQ(descriptionHeight(), 0);
    pane->selectAction("test.Sort");
    const Dictionary state = pane->encodeRestorableState();

    open();
    pane->restoreState(state);
    EXPECT_EQ(names(outline().selectedGroups()), "Text");
    EXPECT_EQ(names(pane->selectedActions()), "Sort");
    EXPECT_EQ(descriptionHeight(), 0);
    pane->toggleDescriptionView();
    // The expanded height has to come back too, although the restored pane was collapsed from the
    // start.
    EXPECT_EQ(descriptionHeight(), height);
}

TEST_F(LibraryPane, TheGroupsColumnFitsTheirNamesInALargeFont)
{
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSize(18);
    // Set before the pane is opened, so that its column is laid out with the large font.
    QApplication::setFont(large);
    open();
    for (const auto display :
        { &KTLibraryViewController::displayActions, &KTLibraryViewController::displayVariables }) {
        std::invoke(display, *pane);
        QCoreApplication::processEvents();
        const int room = outline().viewport()->width();
        for (QTreeWidgetItemIterator row(&outline()); *row; ++row) {
            const QString name = (*row)->text(0);
            // The row's left edge includes its indentation, so nested groups need more room than
            // top-level ones with equally long names.
            const int end = outline().visualItemRect(*row).left() + outline().iconSize().width()
                + outline().fontMetrics().horizontalAdvance(name);
            EXPECT_LT(end, room) << qPrintable(name);
        }
    }
    // The font belongs to the whole application and would carry over into later tests. The loop
    // uses EXPECT, so a failure there still reaches this line.
    QApplication::setFont(usual);
}

TEST_F(LibraryPane, ButtonsThatShowOnlyAPictureHaveAToolTip)
{
    int pictures = 0;
    for (const QToolButton* button : pane->findChildren<QToolButton*>()) {
        // The search field's clearing button is the field's own.
        if (button->icon().isNull() || button->toolButtonStyle() != Qt::ToolButtonIconOnly
            || qobject_cast<QLineEdit*>(button->parentWidget()))
            continue;
        ++pictures;
        EXPECT_FALSE(button->toolTip().isEmpty()) << qPrintable(button->accessibleName());
    }
    // The exact count keeps the test from passing when the loop finds no such button.
    EXPECT_EQ(pictures, 2);
}

using LibraryPaneInALargeFont = LoadingTest;

// Builds on the loading fixture directly, because the long name must be installed before the pane
// is created and works out its width.
TEST_F(LibraryPaneInALargeFont, StartsWideEnoughForTheLongestActionName)
{
    install("Sort", { { "KTCategory", "Text" } });
    install("Combine the Lines of Every Text Into One Paragraph", { { "KTCategory", "Text" } });
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSize(18);
    QApplication::setFont(large);
    KTLibraryViewController pane;
    // The width under test is the one the pane asks for itself.
    pane.resize(pane.sizeHint().width(), 600);
    showAndActivate(pane);
    const KTLibraryTableView& table = pane.currentBrowser().tableView();
    ASSERT_EQ(table.model()->rowCount(), 2);
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        const QModelIndex index = table.model()->index(row, 0);
        // Compares where the cell starts plus the width its content wants with the visible width,
        // so a name that would be cut off fails.
        EXPECT_LE(table.visualRect(index).left() + table.sizeHintForIndex(index).width(), table.viewport()->width())
            << qPrintable(index.data().toString());
    }
    QApplication::setFont(usual);
}

/// Its divider is 300 points long.
std::unique_ptr<KTSplitView> shownSplitView(
    const QString& autosaveName = {}, Qt::Orientation orientation = Qt::Vertical)
{
    // The panes share 400 points along the split. The second one can collapse and has 100 points
    // when no earlier size is stored.
    auto split = std::make_unique<KTSplitView>(
        orientation, new QWidget, new QWidget, KTSplitView::CollapsiblePane::RightOrBottom, 100, autosaveName);
    split->resize(orientation == Qt::Vertical ? QSize(300, 400) : QSize(400, 300));
    showAndActivate(*split);
    return split;
}

TEST(CollapsibleSplitView, ExpandingGivesBackWhatThePaneLastHadAlsoAfterARelaunch)
{
    for (const QString name : { "", "Test" }) {
        auto split = shownSplitView(name);
        // What the two panes share once the divider is taken off; each pair of sizes below adds up
        // to it.
        const int room = 400 - split->handleWidth();
        split->setSizes({ room - 140, 140 });
        split->collapse();
        EXPECT_EQ(split->sizes(), QList<int>({ room, 0 }));
        split->expand();
        EXPECT_EQ(split->sizes(), QList<int>({ room - 140, 140 }));

        // Pushing the divider to the far end collapses the pane but keeps 140 as the size to
        // return to. That value is the pane's size, not the divider's offset.
        split->setPosition(400, 0);
        EXPECT_TRUE(split->isCollapsed());
        EXPECT_EQ(split->expandedPosition(), 140);
        split->setPosition(250, 0);
        EXPECT_EQ(split->positionOfDividerAtIndex(0), 250);
        EXPECT_EQ(split->sizes().last(), room - 250);
        EXPECT_FALSE(split->isCollapsed());

        // The new view is built and shown before the assignment destroys the old one, so it can't
        // rely on anything stored during destruction.
        split = shownSplitView(name);
        EXPECT_EQ(split->sizes().last(), name.isEmpty() ? 100 : room - 250);
        // The two spaces enclose the place of the name. A view without one must not store its size
        // under such a key, where all unnamed views would share it.
        EXPECT_EQ(UserDefaults::standard().value("NSSplitView  Expanded Position"), Value());
    }
}

TEST(CollapsibleSplitView, TellsThoseWhoHearOfTheChangeThatItIsCollapsing)
{
    const auto split = shownSplitView();
    QList<bool> heard;
    // Samples the flag inside the signal: true while collapsing, false while expanding. Once
    // collapse has returned, it is false again.
    QObject::connect(split.get(), &KTSplitView::collapsedChanged, [&] { heard.append(split->isCollapsing()); });
    EXPECT_FALSE(split->isCollapsing());
    split->collapse();
    EXPECT_FALSE(split->isCollapsing());
    split->expand();
    EXPECT_EQ(heard, (QList<bool> { true, false }));
}

TEST(CollapsibleSplitView, DrawsAThinGreyLineOrABarWithAGripInItsMiddle)
{
    const auto split = shownSplitView();
    split->setDividerStyle(KTSplitView::DividerStyle::Thin);
    EXPECT_EQ(split->handleWidth(), 1);
    // Handle 1 lies between the two panes; a QSplitter keeps handle 0 hidden.
    EXPECT_EQ(split->handle(1)->grab().toImage().pixelColor(150, 0), QColor(153, 153, 153));

    // Across the divider of side by side panes the bar stands on its end, with its edge on the right. Bar and grip
    // are shades of the palette's text over the window, so that a dark scheme has no light bar.
    const QPalette usual = QApplication::palette();
    QPalette dark = usual;
    dark.setColor(QPalette::Window, QColor(48, 47, 46));
    dark.setColor(QPalette::WindowText, Qt::white);
    for (const QPalette& palette : { usual, dark }) {
        QApplication::setPalette(palette);
        const int window = palette.color(QPalette::Window).lightness();
        const int text = palette.color(QPalette::WindowText).lightness();
        for (const Qt::Orientation orientation : { Qt::Vertical, Qt::Horizontal }) {
            const auto thick = shownSplitView({}, orientation);
            thick->setDividerStyle(KTSplitView::DividerStyle::Thick);
            EXPECT_EQ(thick->handleWidth(), 9);
            // Lets the new divider width be laid out before the handle is grabbed.
            QCoreApplication::processEvents();
            const QImage divider = thick->handle(1)->grab().toImage();
            // How far from the window's lightness towards the text's: 0 is the window, 1 the text.
            const auto shade = [&](int along, int across) {
                // For side by side panes the position across counts from the right: 0 is column 8,
                // where the edge is. One set of checks thus serves both orientations.
                const QColor color = orientation == Qt::Vertical ? divider.pixelColor(along, across)
                                                                 : divider.pixelColor(8 - across, along);
                // With the dark palette the window's lightness is 47 and the text's 255, so a
                // pixel of 151 gives 104 / 208 = 0.5. In a light scheme both differences are
                // negative and the ratio still runs from 0 to 1.
                return double(color.lightness() - window) / (text - window);
            };
            // The grip is 13 points wide, and starts 144 points in; the bar is near the window, with a stronger edge.
            for (const int along : { 146, 150, 154 })
                EXPECT_GT(shade(along, 4), 0.35) << along;
            // 141 and 159 lie just outside the grip, 148 and 152 in the gaps between its marks.
            // All must look like the plain bar.
            for (const int along : { 10, 141, 148, 152, 159, 290 })
                EXPECT_LT(shade(along, 4), 0.15) << along;
            EXPECT_GT(shade(10, 0), 0.2);
            EXPECT_LT(shade(10, 0), 0.5);
        }
    }
    QApplication::setPalette(usual);
}

TEST(CollapsibleSplitView, ABreadthConstraintHoldsAPaneWhileTheViewGrows)
{
    const auto split = shownSplitView();
    QWidget* top = split->widget(0);
    const int height = top->height();
    split->engageBreadthConstraintForSubview(top);
    split->resize(300, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(top->height(), height);
    // The second pane takes all of the 100 points gained.
    EXPECT_EQ(split->widget(1)->height(), 500 - height - split->handleWidth());

    split->disengageBreadthConstraint();
    split->resize(300, 600);
    QCoreApplication::processEvents();
    // Once released, the first pane shares in the growth again.
    EXPECT_GT(top->height(), height);

    QWidget stranger;
    // A widget that is not one of the panes is rejected, and the failed call must leave no
    // constraint engaged.
    EXPECT_THROW(split->engageBreadthConstraintForSubview(&stranger), Exception);
    EXPECT_FALSE(split->hasBreadthConstraint());
}

} // namespace
} // namespace kestrune
