/*
 * Drives the pop-up buttons with which an action picks a variable, a path or a result binding. A
 * typical test loads a control with its configuration, changes something on one side, by menu,
 * drop, parameter or workflow, and compares the item list, the stored parameter and the value at
 * run time on the other. Titles serve both to read the menu and to choose from it. Variables made
 * through a menu turn up in the window's list of edited ones, where the tests get hold of them.
 */
#include "Engine/Editor/Views/Bindings/KTBindingsPopUpButtonCell.h"
#include "Engine/Editor/Views/Bindings/KTBindingsViewController.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Engine/Variables/Views/KTGetSetVariablePopUpButton.h"
#include "Engine/Variables/Views/KTPathPopUpButton.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/Widgets/FilePanel.h"
#include "Tests/VariableControls/ControlTesting.h"

#include <QMenu>
#include <QStyle>

#include <thread>

namespace kestrune {
namespace {

/// Separators are "-".
QString titles(const PopUpButton& popUp)
{
    QStringList found;
    for (int index = 0; index < popUp.count(); ++index)
        found.append(popUp.item(index).kind == PopUpItem::Kind::Separator ? "-" : popUp.itemText(index));
    return found.join(u'|');
}

void choose(PopUpButton& popUp, const QString& title)
{
    // A failed ASSERT leaves just this helper, not the calling test, which runs on with its old
    // choice. The message lists the items that were there.
    ASSERT_GE(popUp.findText(title), 0) << qPrintable(titles(popUp));
    popUp.chooseItemAtIndex(popUp.findText(title));
}

QByteArray flag(const QByteArray& name, bool value)
{
    return "<property name='" + name + "'><bool>" + (value ? "true" : "false") + "</bool></property>";
}

class VariablePopUp : public ControlTest {
protected:
    KTVariablePopUpButton& popUp()
    {
        // Set before the load, so the control starts at Two instead of its first item.
        action->parameters().set("p", "Two");
        return load<KTVariablePopUpButton>("bindSelectedValue",
            "<item><property name='text'><string>One</string></property></item>"
            "<item><property name='text'><string>Two</string></property></item>");
    }
};

TEST_F(VariablePopUp, ListsDroppedVariablesAndRecordsTheChoice)
{
    KTVariablePopUpButton& button = popUp();
    // This variable is in the workflow but stays out of the menu, which lists the variables given
    // to it and not the workflow's.
    addText("Unlisted");
    EXPECT_EQ(button.currentText(), "Two");
    EXPECT_FALSE(drop(button, { 5, 5 }, Array { "only text" }));
    // The drop brings b before A, but the menu lists A first, and A becomes the choice.
    ASSERT_TRUE(drop(button, { 5, 5 },
        Array { std::make_shared<KTVariable>("b", KTVariableIdentifier::Text, "bee"),
            std::make_shared<KTVariable>("A", KTVariableIdentifier::Text, "ay") }));
    EXPECT_EQ(titles(button), "One|Two|-|A|b|New variable…");
    EXPECT_EQ(valueAtRun(), Value("ay"));

    // The parameter's binding does not displace the variable.
    action->parameters().set("p", "One");
    EXPECT_EQ(button.currentText(), "A");
    choose(button, "Two");
    EXPECT_EQ(valueAtRun(), Value("Two"));
    // Cleared so that the check below proves that choosing b marks the workflow by itself.
    workflow->setHasUnsavedChanges(false);
    choose(button, "b");
    EXPECT_EQ(valueAtRun(), Value("bee"));
    EXPECT_TRUE(workflow->hasUnsavedChanges());
}

TEST_F(VariablePopUp, MakesRenamesAndLosesAVariable)
{
    KTVariablePopUpButton& button = popUp();
    choose(button, "New variable…");
    ASSERT_EQ(window.edited.size(), 1);
    window.edited[0]->setName("Renamed");
    EXPECT_EQ(button.selectedItem().token->text, "Renamed");

    // With its variable gone, the choice falls to the first item, One, and not back to Two, which
    // was selected before the variable was made.
    workflow->removeVariable(window.edited[0]);
    EXPECT_EQ(titles(button), "One|Two|-|New variable…");
    EXPECT_EQ(property("variableUUIDsInMenu"), Value(Array()));
    EXPECT_EQ(button.currentText(), "One");
    EXPECT_EQ(valueAtRun(), Value("One"));
}

TEST_F(VariablePopUp, HearsOfChangesMadeDuringARunOnItsOwnThread)
{
    KTVariablePopUpButton& button = popUp();
    const auto renamed = addText("Before");
    const auto other = addText("Other");
    button.useVariable(renamed->UUID());
    auto& getSet = load<KTGetSetVariablePopUpButton>({});
    choose(getSet, "Before");

    // As a run's actions would: the name, and the parameter that the get/set pop-up keeps its choice in.
    std::thread([&] {
        // Both calls have returned by the time the thread is joined, yet the pop-ups still show
        // the old state. They catch up later on their own thread, while waitUntil waits.
        renamed->setName("After");
        action->parameters().set("variableUUID", other->UUID());
    }).join();
    EXPECT_EQ(button.selectedItem().token->text, "Before");
    EXPECT_EQ(getSet.currentText(), "Before");
    EXPECT_TRUE(waitUntil([&] { return button.selectedItem().token->text == "After"; }));
    EXPECT_TRUE(waitUntil([&] { return getSet.currentText() == "Other"; }));
    EXPECT_EQ(titles(getSet), "After|Other|New variable…");
}

TEST_F(VariablePopUp, AnItemWithASubmenuIsChosenInTheMenu)
{
    KTVariablePopUpButton& button = popUp();
    button.useVariable(addText("Name")->UUID());
    choose(button, "One");
    QTest::keyClick(&button, Qt::Key_Down);
    QMenu* menu = button.menu();
    ASSERT_TRUE(menu);
    // One, Two and the separator come first, so index 3 is the variable.
    QAction* item = menu->actions()[3];
    ASSERT_TRUE(item->menu());
    // In a plain QMenu, a click on an entry with a submenu opens the submenu and triggers nothing.
    // Here it must choose the entry and close the menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_TRUE(waitUntil([&] { return button.currentText() == "Name"; }));
    EXPECT_FALSE(QApplication::activePopupWidget());
}

TEST_F(VariablePopUp, TheGetSetVariantKeepsItsChoiceInAParameter)
{
    const auto first = addText("First");
    // editableVariablesOnly must filter this one out, while Second, added after the load, still
    // joins the menu.
    workflow->addVariable(
        KTVariablesRegistry::sharedVariablesRegistry().variableWithIdentifier(KTVariableIdentifier::HostName));
    auto& button = load<KTGetSetVariablePopUpButton>({}, flag("editableVariablesOnly", true));
    const auto second = addText("Second");
    EXPECT_EQ(titles(button), "First|Second|New variable…");
    EXPECT_EQ(button.currentText(), "New variable…");

    choose(button, "Second");
    EXPECT_EQ((*action->createRuntimeParameters())["variableUUID"], Value(second->UUID()));
    action->parameters().set("variableUUID", first->UUID());
    EXPECT_EQ(button.currentText(), "First");
    // Removing the chosen variable empties the parameter, so that no UUID of a lost variable stays
    // behind.
    workflow->removeVariable(first);
    EXPECT_EQ(action->parameters()["variableUUID"], Value(""));
}

TEST_F(VariablePopUp, TheShippedActionsPassAValueThroughTheirPopUps)
{
    const auto setter = workflow->_addActionWithBundleIdentifier("com.vantrel.Kestrune.Set_Value_of_Variable");
    const auto getter = workflow->_addActionWithBundleIdentifier("com.vantrel.Kestrune.Get_Value_of_Variable");
    ASSERT_TRUE(setter && getter && setter->view() && getter->view());
    choose(*setter->view()->findChild<KTGetSetVariablePopUpButton*>(), "New variable…");
    ASSERT_EQ(workflow->variables().size(), 1);
    choose(*getter->view()->findChild<KTGetSetVariablePopUpButton*>(), workflow->variableNames().first());

    // The setter has to run first: the variable carries the value over to the getter, which gets
    // no input of its own.
    setter->runWithInput(Array { "passed" }, nullptr);
    EXPECT_EQ(getter->runWithInput({}, nullptr).toStringList(), QStringList { "passed" });
}

using PathPopUp = ControlTest;

TEST_F(PathPopUp, KeepsASavedPathAndTidiesItsItemAway)
{
    // A path that matches no standard folder gets an item of its own, titled with its last
    // component. Showing it at load must not count as a change.
    action->parameters().set("p", "/some/where");
    workflow->setHasUnsavedChanges(false);
    auto& button = load<KTPathPopUpButton>("bindPath", flag("canChooseNewPaths", true));
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    EXPECT_EQ(button.currentText(), "where");
    EXPECT_EQ(button.toolTip(), "some > where");
    EXPECT_TRUE(titles(button).endsWith("|Pictures|-|where|-|New…|Other…|-|New variable…"))
        << qPrintable(titles(button));

    choose(button, "Documents");
    EXPECT_TRUE(titles(button).endsWith("|Pictures|-|New…|Other…|-|New variable…")) << qPrintable(titles(button));
    // The parameter keeps the tilde, which is expanded for the run.
    EXPECT_EQ(parameter(), Value("~/Documents"));
    EXPECT_EQ(valueAtRun(), Value(Files::expandTilde("~/Documents")));
}

TEST_F(PathPopUp, TheCurrentPathGoesWithItsOwnSeparatorOnly)
{
    // The cases vary the neighbours of the path's item: standard folders, a placeholder or neither
    // above it, and Other… or the variable entry below.
    const struct {
        QByteArray configuration;
        const char* shown;
    } cases[] = {
        { flag("showStandardPaths", false), "b|-|Other…|-|New variable…" },
        { flag("showStandardPaths", false) + flag("canChooseExistingPaths", false), "b|-|New variable…" },
        { flag("canChooseExistingPaths", false), "|Pictures|-|b|-|New variable…" },
        { flag("showStandardPaths", false) + flag("showPlaceholder", true)
                + "<property name='placeholder'><string>Ask</string></property>",
            "Ask|-|b|-|Other…|-|New variable…" },
    };
    for (const auto& [configuration, shown] : cases) {
        auto& button = load<KTPathPopUpButton>("bindPath", configuration);
        // The paths differ while their title b stays the same. A second b left beside the first
        // would break the expected endings of the cases with something above.
        for (const char* path : { "/a/b", "/c/b", "/a/b" }) {
            button.setPath(path);
            EXPECT_TRUE(titles(button).endsWith(shown)) << qPrintable(titles(button));
            EXPECT_EQ(button.currentText(), "b");
        }
        // An empty path takes the item away along with one separator, so no two separators may
        // meet.
        button.setPath("");
        EXPECT_FALSE(titles(button).contains("b|")) << qPrintable(titles(button));
        EXPECT_FALSE(titles(button).contains("-|-")) << qPrintable(titles(button));
    }
}

TEST_F(PathPopUp, WithoutAPathTakesTheFirstFolderOrThePlaceholder)
{
    EXPECT_EQ(KTPathPopUpButton().path(), "~/Desktop");
    auto& withPlaceholder = load<KTPathPopUpButton>(
        "bindPath", flag("showPlaceholder", true) + "<property name='placeholder'><string>Ask</string></property>");
    EXPECT_EQ(withPlaceholder.currentText(), "Ask");
    EXPECT_EQ(parameter(), Value(""));
    // Without a placeholder the first standard folder is taken, and loading writes it into the
    // parameter, which was empty until now.
    load<KTPathPopUpButton>("bindPath");
    EXPECT_EQ(parameter(), Value("~/Desktop"));
}

TEST_F(PathPopUp, AnArchiveKeepsTheConfigurationAndLeavesThePathOut)
{
    KTPathPopUpButton original;
    original.setCanChooseNewPaths(true);
    // Directories and standard paths are on by default, so turning them off shows whether the
    // archive really carries them.
    original.setCanChooseDirectories(false);
    original.setCanChooseFiles(true);
    original.setShowStandardPaths(false);
    original.setShowPathComponents(true);
    original.setDisplayPanelAsSheet(true);
    original.setShowPlaceholder(true);
    original.setPlaceholder("Ask");
    original.setPath("/a/b");
    // Encoding adds to the dictionary it is given, so the foreign entry has to survive.
    Dictionary archive { { "other", 1 } };
    original.encodeWithCoder(archive);
    QStringList keys = archive.keys();
    keys.sort();
    EXPECT_EQ(keys,
        (QStringList { KTCanChooseApplications, KTCanChooseDirectories, KTCanChooseExistingPaths, KTCanChooseFiles,
            KTCanChooseNewPaths, KTDisplayPanelAsSheet, KTPlaceholder, KTShowPathComponents, KTShowPlaceholder,
            KTShowStandardPaths, "other" }));
    EXPECT_EQ(archive[KTShowStandardPaths], false);
    EXPECT_EQ(archive[KTCanChooseExistingPaths], true);
    EXPECT_EQ(archive[KTPlaceholder], "Ask");

    const KTPathPopUpButton decoded(archive);
    Dictionary again;
    decoded.encodeWithCoder(again);
    archive.remove("other");
    EXPECT_EQ(again, archive);
    // The path /a/b is left out of the archive, and with a placeholder shown nothing takes its
    // place.
    EXPECT_EQ(decoded.path(), "");
    // No standard folders, but New and Other, below the placeholder.
    EXPECT_EQ(titles(decoded), "Ask|-|New…|Other…");

    // What an archive leaves out keeps its default.
    const KTPathPopUpButton sparse(Dictionary { { KTCanChooseFiles, true }, { KTPlaceholder, 7 } });
    EXPECT_TRUE(sparse.canChooseFiles());
    EXPECT_TRUE(sparse.canChooseDirectories());
    EXPECT_TRUE(sparse.showStandardPaths());
    // The archived 7 is no string and counts as no placeholder.
    EXPECT_EQ(sparse.placeholder(), "");
    EXPECT_EQ(sparse.path(), "~/Desktop");
}

TEST_F(PathPopUp, ChoosesInAPanelOrAVariable)
{
    auto& button = load<KTPathPopUpButton>("bindPath", flag("showStandardPaths", false) + flag("canChooseFiles", true));
    // The exchange below hands this list out once: the first panel answers /a/b.txt, the second
    // answers nothing, like a cancelled panel. The items and the choice must be the same after
    // both.
    QStringList answer { "/a/b.txt" };
    const auto panels = FilePanel::replace([&](const FilePanel& panel) {
        EXPECT_EQ(panel.mode, FilePanel::Mode::FilesAndFolders);
        return std::exchange(answer, {});
    });
    for (int attempt = 0; attempt < 2; ++attempt) {
        choose(button, "Other…");
        EXPECT_EQ(titles(button), "b.txt|-|Other…|-|New variable…");
        EXPECT_EQ(button.currentIndex(), 0);
    }

    choose(button, "New variable…");
    ASSERT_EQ(window.edited.size(), 1);
    window.edited[0]->setPathValue("/tmp");
    // A variable takes the place of the path, and setPath() below displaces the variable in turn.
    EXPECT_EQ(button.path(), "");
    EXPECT_EQ(button.currentText(), window.edited[0]->name());
    EXPECT_EQ(valueAtRun(), Value("/tmp"));
    button.setPath("/etc");
    EXPECT_EQ(valueAtRun(), Value("/etc"));
}

TEST_F(PathPopUp, LooksForApplicationsAmongTheApplications)
{
    auto& button = load<KTPathPopUpButton>(
        "bindPath", flag("canChooseApplications", true) + flag("canChooseDirectories", false));
    std::optional<FilePanel> asked;
    const auto panels = FilePanel::replace([&](const FilePanel& panel) {
        asked = panel;
        return QStringList();
    });
    const QString before = button.path();
    choose(button, "Other…");
    ASSERT_TRUE(asked);
    // With directories switched off, applications are picked as files, narrowed by extension. The
    // empty answer leaves the path as it was.
    EXPECT_EQ(asked->mode, FilePanel::Mode::Files);
    EXPECT_EQ(asked->directory, Locations::resolve("/Applications/"));
    EXPECT_EQ(asked->extensions, (QStringList { "app", "desktop" }));
    EXPECT_FALSE(asked->canCreateFolders);
    EXPECT_EQ(button.path(), before);
}

TEST_F(PathPopUp, TakesOneDroppedItemOfItsKind)
{
    auto& button = load<KTPathPopUpButton>("bindPath");
    const QString file = writeFile(scratchPath("folder/file"), "");
    const QString folder = Files::parent(file);
    const auto dropPaths = [&](const QStringList& paths) {
        QMimeData contents;
        Pasteboard::setPropertyList(contents, PasteboardType::Filenames, Array(paths));
        return drop(button, { 5, 5 }, contents);
    };
    // A fresh button takes folders and no files. Two items are refused even when both are the same
    // folder.
    EXPECT_FALSE(dropPaths({ file }));
    EXPECT_FALSE(dropPaths({ folder, folder }));
    EXPECT_TRUE(dropPaths({ folder }));
    // Drops follow the settings of the moment, so swapping the two kinds turns both answers round.
    button.setCanChooseFiles(true);
    button.setCanChooseDirectories(false);
    EXPECT_FALSE(dropPaths({ folder }));
    EXPECT_TRUE(dropPaths({ file }));
    EXPECT_EQ(button.expandedPath(), file);
}

using BindingsOutline = ControlTest;

TEST_F(BindingsOutline, BindsTheResultByMenuAndByDrop)
{
    // A tree that was built earlier lacks the input and the result.
    action->bindings();
    KTBindingsViewController outline;
    outline.setAction(action);
    showAndActivate(outline);
    QTreeWidgetItem* group = outline.topLevelItem(0);
    ASSERT_EQ(group->childCount(), 2);
    KTBindingsPopUpButtonCell& cell = *outline.cellForItem(group->child(1));

    // The pop-ups one below the other keep the layout's spacing between them.
    const auto frameOf = [&](int row) {
        const QWidget& popUp = *outline.cellForItem(group->child(row));
        return QRect(popUp.mapTo(outline.viewport(), QPoint()), popUp.size());
    };
    const int spacing = outline.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &outline);
    ASSERT_GT(spacing, 0);
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the 1. With a first
    // pop-up from 0 to 19 and the next at 26, the gap is 26 - 19 - 1 = 6.
    EXPECT_GE(frameOf(1).top() - frameOf(0).bottom() - 1, spacing);
    EXPECT_EQ(frameOf(1).height(), cell.sizeHint().height());

    const auto bound = [&] { return action->parameterProperties()[KTActionOutputParameter]["boundVariableUUID"]; };

    choose(cell, "New variable…");
    // value(0) gives a null pointer for an empty list, which the ASSERT can report.
    const auto storage = workflow->variables().value(0);
    ASSERT_TRUE(storage && storage->isStorage());
    action->setOutput("output");
    action->assignBindingsToVariables();
    EXPECT_EQ(storage->value(), Value("output"));
    choose(cell, "None");
    EXPECT_EQ(bound(), Value(""));

    const auto dropOn = [&](QTreeWidgetItem* row, const char* identifier) {
        // The drop goes to the outline's viewport, so the point, 8 pixels in and 4 down from the
        // row's corner, decides which row is meant.
        return drop(*outline.viewport(), outline.visualItemRect(row).topLeft() + QPoint(8, 4),
            Array { std::make_shared<KTVariable>("Dropped", identifier, "") });
    };
    // The group row takes no variable, and the result's row is choosy: a text variable will do,
    // the host name will not.
    EXPECT_FALSE(dropOn(group, KTVariableIdentifier::Text));
    EXPECT_FALSE(dropOn(group->child(1), KTVariableIdentifier::HostName));
    EXPECT_TRUE(dropOn(group->child(1), KTVariableIdentifier::Text));
    EXPECT_EQ(cell.currentText(), "Dropped");

    // Losing the variable undoes the binding as None does, with an empty UUID.
    workflow->removeVariable(workflow->variableWithName("Dropped"));
    EXPECT_EQ(bound(), Value(""));
    EXPECT_EQ(cell.currentText(), "None");
}

} // namespace
} // namespace kestrune
