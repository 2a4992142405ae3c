/*
 * Installs test actions in a scratch environment and checks how the library files, stores and
 * finds them. The library sorts registered actions into groups by category or application and
 * keeps the user's own groups beside these in trees that are written to the user defaults on each
 * change. Many tests therefore build a second KTLibrary to see what a restart would read back.
 * Others cover smart groups, which work out their contents from a predicate, a sort order and a
 * limit, and the passage of actions and variables through the pasteboard.
 */
#include "Application/KTActionsUserGroup.h"
#include "Application/KTSmartGroup.h"
#include "Application/KTVariablesUserGroup.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Actions/Registry/KTActionMetadataStore.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Library/KTAssetKind.h"
#include "Engine/Library/KTLibrary.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Actions/ActionTesting.h"
#include "Tests/Loading/LoadingSupport.h"

#include <QMimeData>

namespace kestrune {
namespace {

using Style = KTLibrary::OrganizationStyle;

// The helpers turn groups and assets into short strings, so that one comparison covers both
// contents and order.
class Library : public LoadingTest {
protected:
    // Reads the name by key rather than through a method, so the same helper serves groups,
    // actions and variables.
    template <class Objects> static QString names(const Objects& objects)
    {
        QStringList all;
        for (const auto& object : objects)
            all.append(object->valueForKey("name").toString());
        return all.join(", ");
    }

    // Gives the groups in the order the library shows them, but sorts the assets within each, so
    // only group order is under test. A library with Crop under Text gives "Text: Crop".
    static QString outline(KTLibrary& library)
    {
        QStringList lines;
        for (const auto& group : library.actionsLibrary().root()->childGroups()) {
            const auto assets = SortDescriptor::sorted(group->assets(), { SortDescriptor::alphabetical("name") });
            lines.append(group->name() + ": " + names(assets));
        }
        return lines.join("; ");
    }

    template <class Group = KTActionsUserGroup>
    static std::shared_ptr<Group> addGroup(KTLibraryTree& tree, const QString& name, const KTGroup::Ptr& parent = {})
    {
        // Without a parent the group goes to the top level, after those already there. The caller
        // gets the very group that is in the tree, so later changes to it are written too.
        auto group = std::make_shared<Group>(name);
        tree.insertGroup(group, parent);
        return group;
    }

    // Reads the defaults directly, past any library, to show what has really been written. It is
    // nil if nothing was.
    static Value stored(const char* key = KTLibraryActionGroups) { return UserDefaults::standard().value(key); }
};

TEST_F(Library, FilesActionsByCategoryOrApplicationWithoutLoadingThem)
{
    for (const QString name : { "Zed", "alpha" })
        installApplication(name, { { "CFBundleIdentifier", QString("test." + name) } });
    // Several categories put one action in several groups, and the "KTCategory" prefix is
    // optional: Crop lands in Photos and in Text. "Image" makes no group of its own.
    install("Crop", { { "KTCategory", Array { "Image", "Photos", "KTCategoryText" } }, { "KTApplication", "Zed" } });
    install("Move", { { "KTCategory", "Files" }, { "KTApplication", Array { "Zed", "alpha" } } });
    install("Sleep", { { "KTCategory", Array { "System Events", "Kestrune" } }, { "KTApplication", "alpha" } });
    // Category names are matched with their case, so "photos" is unknown and ends up under Other.
    install("Odd", { { "KTCategory", "photos" }, { "KTApplication", "alpha" } });

    KTLibrary library;
    EXPECT_EQ(outline(library),
        "Files & Folders: Move; Photos: Crop; System: Sleep; Text: Crop; Utilities: Sleep; Other: Odd");
    // Crop and Sleep each stand in two groups but are listed once, at the place where they are
    // first met.
    EXPECT_EQ(names(library.actionsLibrary().root()->deepAssets()), "Move, Crop, Sleep, Odd");
    library.setOrganizationStyle(Style::ByApplication);
    EXPECT_EQ(outline(library), "alpha: Move, Odd, Sleep; Zed: Crop, Move");
    // A library built afterwards starts in the style chosen last, so the choice is kept outside
    // the object.
    EXPECT_EQ(KTLibrary().organizationStyle(), Style::ByApplication);
    // Filing must rest on what is known without loading the bundle, as loading each action just to
    // show the list would be slow.
    for (const auto& action : KTLibrary::actions())
        EXPECT_FALSE(std::dynamic_pointer_cast<KTProxyAction>(action)->isLoaded());

    // A value that is neither style leaves the Library group empty without disturbing the groups
    // beside it.
    library.setOrganizationStyle(Style(2));
    EXPECT_EQ(outline(library), "");
    EXPECT_EQ(names(library.actionsLibrary().groups()), "Library, Most Used, Recently Added");
    // Neither building the default groups nor changing the style writes the groups; only a change
    // to them does.
    EXPECT_TRUE(stored().isNil());
}

TEST_F(Library, FilesAnImportedActionAndLetsItReplaceAnEarlierOne)
{
    install("Crop", { { "KTCategory", "Text" } });
    KTLibrary library;
    EXPECT_EQ(outline(library), "Text: Crop");

    // Each call writes a bundle of its own, so two imports under one name come from different
    // folders and compete for one place.
    const auto import = [](const QString& folder, const QString& name, const QString& category) {
        const TestActionInfo info { .name = name, .extra = { { "KTCategory", category } } };
        return registry().importActionWithURL(url(writeShellActionBundle(scratchPath(folder), info, "cat")), true);
    };
    ASSERT_TRUE(import("first", "Play", "Audio"));
    // The tree already exists by now, so a category first met through an import goes after the
    // present ones instead of into alphabetical order. "Audio" is shown as Music.
    EXPECT_EQ(outline(library), "Text: Crop; Music: Play");
    const auto newer = import("second", "Play", "Audio");
    ASSERT_TRUE(newer);
    // Comparing the list with the newer action alone shows that the earlier one has gone, which a
    // comparison of names could not tell.
    EXPECT_EQ(library.categoriesGroup()->childGroups().last()->assets(), KTGroup::Assets { newer });
}

TEST_F(Library, TakesARemovedActionOutOfEveryGroupAtAnyDepthAndOfBothStyles)
{
    install("Crop", { { "KTCategory", "Text" }, { "KTApplication", "Zed" } });
    install("Keep", { { "KTCategory", "Text" } });
    KTLibrary library;
    KTLibraryTree& tree = library.actionsLibrary();
    const auto crop = registry().regularActionWithBundleIdentifier("test.Crop");
    const auto outer = addGroup(tree, "Outer");
    const auto inner = addGroup(tree, "Inner", outer);
    outer->addAsset(crop);
    inner->addAsset(crop);
    // Asking for the applications here also builds them while the library is organized by
    // category, so the removal has to reach a holder that is not on show.
    ASSERT_EQ(library.applicationsGroup()->deepAssets().size(), 2);

    library.removeAction(crop);
    EXPECT_EQ(outline(library), "Text: Keep");
    EXPECT_FALSE(outer->containsAsset(crop));
    EXPECT_FALSE(inner->containsAsset(crop));
    EXPECT_EQ(names(library.applicationsGroup()->deepAssets()), "Keep");
    // The group added last is stored last. In the stored form "children" are the assets and
    // "childGroups" the nested groups, and a group without assets has no "children" at all.
    const Value outerForm = stored().toArray()[stored().toArray().size() - 1];
    EXPECT_EQ(outerForm["name"], "Outer");
    EXPECT_TRUE(outerForm["children"].isNil());
    EXPECT_TRUE(outerForm["childGroups"][0]["children"].isNil());
}

TEST_F(Library, ANewHolderOrTreeIsTakenOnItsNextUse)
{
    install("Crop", { { "KTCategory", "Text" } });
    KTLibrary library;
    KTLibraryTree& old = library.actionsLibrary();
    const auto holder = std::make_shared<KTGroup>("Mine", Image(), Image());
    // An empty group with a name of its own, so the outline "Only: " can come from nowhere but
    // this holder.
    holder->addChildGroup(std::make_shared<KTGroup>("Only", Image(), Image()));
    library.setCategoriesGroup(holder);
    EXPECT_EQ(library.categoriesGroup(), holder);
    EXPECT_EQ(outline(library), "Only: ");
    // Null drops the holder, and the next use files the registered actions afresh.
    library.setCategoriesGroup(nullptr);
    EXPECT_EQ(outline(library), "Text: Crop");
    // Set while the other style is on show, so it appears only after the switch.
    library.setApplicationsGroup(holder);
    library.setOrganizationStyle(Style::ByApplication);
    EXPECT_EQ(outline(library), "Only: ");

    // A dropped tree is built again from the defaults, which another may have changed meanwhile.
    const std::shared_ptr<KTLibraryTree> kept = sharedFrom(&old);
    // Written behind the library's back: the tree in memory does not follow it, and only one built
    // later reads it.
    UserDefaults::standard().set(
        KTLibraryActionGroups, Array { KTActionsUserGroup("Stored").propertyListRepresentation() });
    library.setActionsLibrary(nullptr);
    EXPECT_EQ(names(library.actionsLibrary().groups()), "Library, Stored");
    // The old tree is still held by kept, so the new one cannot have been given its address and
    // the comparison means something.
    EXPECT_NE(&library.actionsLibrary(), kept.get());
    EXPECT_EQ(names(kept->groups()), "Library, Most Used, Recently Added");
    const auto own = std::make_shared<KTLibraryTree>(KTLibraryActionGroups, KTGroup::List());
    library.setActionsLibrary(own);
    EXPECT_EQ(&library.actionsLibrary(), own.get());

    const auto variable = KTVariablesRegistry::sharedVariablesRegistry().variables().first();
    library.variablesLibrary().root()->childGroups().first()->removeAsset(variable);
    library.setVariablesLibrary(nullptr);
    EXPECT_TRUE(library.variablesLibrary().root()->deepAssets().contains(variable));
}

TEST_F(Library, KeepsTheHostsListOfRelevantActions)
{
    install("Crop");
    KTLibrary library;
    EXPECT_TRUE(library.mostRelevantActions().isEmpty());
    // The list is handed out by reference, so what is appended stays in the library. Neither a new
    // style nor a dropped tree may clear it.
    library.mostRelevantActions().append(registry().regularActionWithBundleIdentifier("test.Crop"));
    library.setOrganizationStyle(Style::ByApplication);
    library.setActionsLibrary(nullptr);
    EXPECT_EQ(names(library.mostRelevantActions()), "Crop");
}

TEST_F(Library, DatesTheActionsNotSeenBeforeByTheFolderTheyCameIn)
{
    install("Known");
    install("Fresh");
    const QDateTime known = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // The date is stored as seconds since the epoch. Both dates here have whole seconds and are in
    // UTC, so they come back exactly equal.
    registry().actionMetadataCache().setValueForKeyForActionWithBundleIdentifier(
        double(known.toSecsSinceEpoch()), KTActionMetadataStore::DateAddedKey, "test.Known");
    const QString folder = scratchPath("Installer");
    writeFile(folder + "/receipt", "");
    const QDateTime installed = QDateTime(QDate(2024, 6, 7), QTime(8, 9, 10), Qt::UTC);
    {
        // The time can only be set on an open file, and the block closes it before the library
        // looks at the path.
        QFile file(folder + "/receipt");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(installed, QFileDevice::FileModificationTime));
    }

    KTLibrary::setDatesForNewActionsInPath(folder + "/receipt");
    // Only the action without a date takes the receipt's time; the one dated 2020 keeps its own.
    EXPECT_EQ(registry().regularActionWithBundleIdentifier("test.Fresh")->dateAdded(), installed);
    EXPECT_EQ(registry().regularActionWithBundleIdentifier("test.Known")->dateAdded(), known);
    // Nothing is there to date them by.
    KTLibrary::setDatesForNewActionsInPath(scratchPath("Missing"));
    EXPECT_EQ(registry().regularActionWithBundleIdentifier("test.Fresh")->dateAdded(), installed);
}

TEST_F(Library, ASearchNeedsEachWordInANameOrAtTheStartOfAKeyword)
{
    const auto action = [](const QString& name, const Array& keywords) {
        return TestAction::create({ .name = name, .extra = { { "Keywords", keywords } } });
    };
    // The index is given the search keys that belong to actions, so the cases test the same fields
    // that a search in the library uses.
    const KTSearchIndex index({ action("Résumé Maker", { "Print", "Über" }), action("Reprint", { "Paper" }) },
        KTAssetKind::actions().searchKeys);
    // No words match everything, in the order given. A name may match anywhere, so "rint" finds
    // Reprint, but a keyword only from its start, so it does not find "Print". Case and accents
    // are ignored on both sides. All words must match the same action: "maker" and "paper" each
    // find one, but no action has both.
    const std::pair<QStringList, const char*> cases[] = {
        { {}, "Résumé Maker, Reprint" },
        { { "SUME" }, "Résumé Maker" },
        { { "prînt" }, "Résumé Maker, Reprint" },
        { { "rint" }, "Reprint" },
        { { "print", "ub" }, "Résumé Maker" },
        { { "maker", "paper" }, "" },
    };
    for (const auto& [words, expected] : cases)
        EXPECT_EQ(names(index.assetsMatching(words)), expected);
}

TEST_F(Library, EveryCategoryOfActionsAndVariablesHasAnIconOfItsOwn)
{
    // The space after "Mail" keeps it apart from "Movies" when the two literals are joined.
    for (const QString& word : QString("Calendar Chat Contacts Developer Documents FilesAndFolders Fonts Internet Mail "
                                       "Movies Music PDFs Photos Presentations System Text Utilities Unheard")
                                   .split(u' '))
        install(word, { { "KTCategory", QString("KTCategory" + word) } });

    KTLibrary library;
    // One group for each of the 18 words, with "Unheard" having one too although it is not a known
    // category.
    EXPECT_EQ(library.actionsLibrary().root()->childGroups().size(), 18);
    for (const KTLibraryTree* tree : { &library.actionsLibrary(), &library.variablesLibrary() }) {
        QStringList paths;
        for (const auto& group : tree->root()->childGroups()) {
            EXPECT_TRUE(QFile::exists(group->icon().path())) << qPrintable(group->name());
            paths.append(group->icon().path());
        }
        // The call returns how many paths it removed, so 0 means that no two groups of this tree
        // share an icon. Actions and variables are checked apart and may share one.
        EXPECT_EQ(paths.removeDuplicates(), 0);
    }
}

TEST_F(Library, NestedGroupsComeBackWithCustomAndInstalledActions)
{
    // The default size of 1 differs from the 7 saved below, so a custom action that lost its
    // parameters would show.
    install("Crop", { { "KTDefaultParameters", Dictionary { { "size", 1 } } } });
    KTLibrary library;
    KTLibraryTree& tree = library.actionsLibrary();
    const auto outer = addGroup(tree, "Outer");
    const auto inner = addGroup(tree, "Inner", outer);
    addGroup<KTSmartGroup>(tree, "Smart", outer);
    const auto custom = inner->addCustomAction(
        saved("Crop", { { "ActionParameters", Dictionary { { "size", 7 } } }, { "ActionNameComment", "large" } }));
    ASSERT_TRUE(custom);
    // No installed action answers to this one, so nothing is added and the result is empty.
    EXPECT_FALSE(inner->addCustomAction(saved("Missing")));
    inner->addAsset(registry().regularActionWithBundleIdentifier("test.Crop"));
    // These changes come after the groups were inserted, and each must reach the defaults on its
    // own.
    outer->setIsExpanded(true);
    inner->setName("Renamed");

    // Built from the defaults alone while the first library still lives, as a restart would do it.
    KTLibrary restarted;
    const KTGroup::Ptr loaded = restarted.actionsLibrary().groups().last();
    EXPECT_EQ(loaded->propertyListRepresentation(), outer->propertyListRepresentation());
    EXPECT_TRUE(loaded->isExpanded());
    ASSERT_EQ(names(loaded->childGroups()), "Renamed, Smart");
    const KTGroup::Assets assets = loaded->childGroups().first()->assets();
    // The comment is part of the custom action's name, which tells it from the plain one. Their
    // order in the group is kept as well.
    ASSERT_EQ(names(assets), "Crop (large), Crop");
    EXPECT_EQ(assets.first()->valueForKey("parameters")["size"], 7);
}

TEST_F(Library, ASmartGroupSortsThenLimitsAndSavesTheLimitAlone)
{
    // Numbers 10 to 39 all have two digits, so the order of the names is also that of the numbers.
    for (int number = 10; number < 40; ++number)
        install("Étape" + QString::number(number));
    install("Unrelated");
    KTLibrary library;
    const auto group = addGroup<KTSmartGroup>(library.actionsLibrary(), "Steps");
    group->setPredicate(Predicate::compare("name", PredicateOperator::BeginsWith, "etape", IgnoringCaseAndDiacritics));
    // False sorts downwards, so the limit below keeps the highest numbers.
    group->setAssetSortDescriptors({ { "name", false } });
    EXPECT_EQ(group->assets().size(), 30);
    // While the limit is off, its number is not stored.
    EXPECT_TRUE(stored().toArray().lastObject()["itemLimit"].isNil());

    // No number was set, so the default of 25 applies. The limit cuts after the sort: from 39
    // downwards, 25 actions end at 39 - 24 = 15. Cutting first would have kept whichever 25 came
    // first.
    group->setHasItemLimit(true);
    const KTGroup::Assets assets = KTLibrary().actionsLibrary().groups().last()->assets();
    ASSERT_EQ(assets.size(), 25);
    EXPECT_EQ(names(KTGroup::Assets { assets.first(), assets.last() }), "Étape39, Étape15");
}

TEST_F(Library, ASmartGroupHoldsWhatItWorksOut)
{
    for (const char* name : { "Étape1", "Étape2", "Étape3", "Unrelated" })
        install(name);
    KTLibrary library;
    const auto group = addGroup<KTSmartGroup>(library.actionsLibrary(), "Steps");
    group->setPredicate(Predicate::compare("name", PredicateOperator::BeginsWith, "etape", IgnoringCaseAndDiacritics));
    group->setAssetSortDescriptors({ { "name", true } });
    // Three actions match and two are kept, so Étape3 satisfies the predicate and still is not in
    // the group.
    group->setHasItemLimit(true);
    group->setItemLimit(2);
    const auto action = [](const QString& name) -> KTGroup::Asset {
        const auto actions = registry().regularActions();
        // Looks up by the displayed name and gives null if no action has it.
        const auto found = std::ranges::find_if(actions, [&](const auto& one) { return one->name() == name; });
        return found == actions.end() ? nullptr : *found;
    };

    const struct {
        const char* name;
        bool isHeld;
    } cases[] { { "Étape1", true }, { "Étape2", true }, { "Étape3", false }, { "Unrelated", false } };
    for (const auto& [name, isHeld] : cases) {
        // The group holds no null action, so without this check a failed lookup would pass for
        // "not held".
        ASSERT_TRUE(action(name)) << name;
        EXPECT_EQ(group->containsAsset(action(name)), isHeld) << name;
        EXPECT_EQ(group->containsAssetWithIdentifier(QString("test.") + name), isHeld) << name;
    }
    EXPECT_FALSE(group->containsAssetWithIdentifier(""));
    EXPECT_FALSE(group->containsAsset(nullptr));

    // As the criteria change, so does what it holds.
    group->setPredicate(Predicate::compare("name", PredicateOperator::Equal, "Unrelated"));
    // Sort order and limit are as before; only the predicate changed, and the next question
    // already gets the new answer.
    EXPECT_TRUE(group->containsAssetWithIdentifier("test.Unrelated"));
    EXPECT_FALSE(group->containsAsset(action("Étape1")));
}

TEST_F(Library, ASmartGroupFindsACategoryByTheNameTheLibraryShows)
{
    // The same category is written in different ways here, with and without the prefix or as
    // another word altogether, to set what the bundle says against what the library shows.
    install("Crop", { { "KTCategory", Array { "Image", "Photos", "KTCategoryText" } } });
    install("Move", { { "KTCategory", "Files" } });
    install("Copy", { { "KTCategory", "KTCategoryFilesAndFolders" } });
    install("Spell", { { "KTCategory", "Dictionary" } });
    install("Odd", { { "KTCategory", "photos" } });
    install("Bare", {});
    KTLibrary library;
    const auto group = addGroup<KTSmartGroup>(library.actionsLibrary(), "Found");
    group->setAssetSortDescriptors({ { "name", true } });
    const auto found = [&](PredicateOperator type, const QString& name) {
        // An action can have several categories, and with Any it is enough that one of them fits.
        group->setPredicate(
            Predicate::compare("categories", type, name, IgnoringCaseAndDiacritics, PredicateModifier::Any));
        return names(group->assets());
    };

    // "is" a category's name finds what its group lists, whatever the actions' Info.plists call it.
    for (const auto& category : library.actionsLibrary().root()->childGroups()) {
        const auto listed = SortDescriptor::sorted(category->assets(), { SortDescriptor::alphabetical("name") });
        // The name is put in small letters to show that case does not matter, and both lists are
        // sorted by name so they can be compared.
        EXPECT_EQ(found(PredicateOperator::Equal, category->name().toLower()), names(listed))
            << category->name().toStdString();
    }
    // Move says "Files" and Copy says "KTCategoryFilesAndFolders", yet both are found by the name
    // on show.
    EXPECT_EQ(found(PredicateOperator::Equal, "Files & Folders"), "Copy, Move");
    EXPECT_EQ(found(PredicateOperator::Contains, "folder"), "Copy, Move");
    // Both are listed under Text: Crop through "KTCategoryText" and Spell through "Dictionary".
    EXPECT_EQ(found(PredicateOperator::BeginsWith, "te"), "Crop, Spell");
    // What a bundle calls its category is not searchable unless it is also the displayed name.
    EXPECT_EQ(found(PredicateOperator::Equal, "Files"), "");
    EXPECT_EQ(found(PredicateOperator::Equal, "KTCategoryText"), "");
}

TEST_F(Library, TheDefaultGroupsListUsedAndNewActions)
{
    for (const char* name : { "Often", "Once", "Never" })
        install(name);
    KTLibrary library;
    // The groups are fetched once, before any action is used or dated, so the lists below show
    // that they are worked out at each request.
    const KTGroup::List groups = library.actionsLibrary().groups();
    for (const char* identifier : { "test.Once", "test.Often", "test.Often" })
        registry().incrementUseCountForActionWithBundleIdenifier(identifier);
    // Most used first: Often has two uses and Once has one, while Never has none and is left out.
    EXPECT_EQ(names(groups[1]->assets()), "Often, Once");

    const auto setAge = [](const char* identifier, int days) {
        registry().actionMetadataCache().setValueForKeyForActionWithBundleIdentifier(
            QDateTime::currentDateTime().addDays(-days).toSecsSinceEpoch(), "dateAdded", identifier);
    };
    // Thirty days is too old to be listed, while five and two days are recent enough, with the
    // newest first.
    setAge("test.Often", 30);
    setAge("test.Never", 5);
    setAge("test.Once", 2);
    EXPECT_EQ(names(groups[2]->assets()), "Once, Never");
}

TEST_F(Library, DropsOnlyGroupsThatRankByRelevanceAndSurvivesDamagedOnes)
{
    install("Crop");
    // The comparison is wrapped in an anyOf, so a search for "relevance" has to look inside
    // compound predicates.
    const auto smartForm = [](const QString& name, const QString& keyPath, const Value& value) {
        KTSmartGroup group(name);
        group.setPredicate(Predicate::anyOf({ Predicate::compare(keyPath, PredicateOperator::Equal, value) }));
        return group.propertyListRepresentation();
    };
    // Here "relevance" is the value compared with, not the key, so this group must not be taken
    // for one that ranks by it.
    const Dictionary mentions = smartForm("Mentions", "name", "relevance");
    // The forms go from usable to broken: a group to drop, one to keep, one with unreadable data
    // and one of the wrong type, then one without a class name whose children include a path, a
    // number and a repeated identifier.
    UserDefaults::standard().set(KTLibraryActionGroups,
        Array { smartForm("Ranked", "relevance", 1), mentions,
            Dictionary { { "className", "KTSmartGroup" }, { "name", "Damaged" }, { "predicate", QByteArray("junk") },
                { "assetSortDescriptors", "junk" } },
            // Each holds the other's archive.
            Dictionary { { "className", "KTSmartGroup" }, { "name", "Swapped" },
                { "predicate", mentions["assetSortDescriptors"] }, { "assetSortDescriptors", mentions["predicate"] } },
            Dictionary { { "name", "Odd" }, { "children", Array { "../x", 3, "test.Crop", "test.Crop" } } } });

    KTLibrary library;
    const KTGroup::List groups = library.actionsLibrary().groups();
    ASSERT_EQ(names(groups), "Library, Mentions, Damaged, Swapped, Odd");
    // The damaged smart groups have lost their criteria and so list every action, here just Crop.
    // The plain group keeps the one child it can resolve, once.
    for (const auto& group : groups.mid(2))
        EXPECT_EQ(names(group->assets()), "Crop");

    // The installed action is stored by its identifier, and so outlives the next write; the dropped group does not.
    groups.last()->setName("Odd one");
    const Array written = stored().toArray();
    // Library itself is not stored and Ranked was dropped, which leaves four. Mentions comes back
    // exactly as it was read.
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[0], mentions);
    EXPECT_EQ(written[3]["children"], Array { "test.Crop" });
    EXPECT_EQ(names(KTLibrary().actionsLibrary().groups().last()->assets()), "Crop");
}

TEST_F(Library, IsOneAndWritesEachChangeOnceThoughItIsAskedForWhileItChanges)
{
    install("Crop");
    KTLibrary* heard = nullptr;
    // The observer asks for the shared library in the midst of a registry change, when the library
    // may be busy with the same news. It must get the one instance and a usable tree.
    const Subscription observation
        = NotificationCenter::observe(KTActionRegistryDidChangeFilteringNotification, [&](const Notification&) {
              heard = &KTLibrary::sharedLibrary();
              heard->actionsLibrary();
          });
    KTLibrary& library = KTLibrary::sharedLibrary();
    KTLibraryTree& tree = library.actionsLibrary();
    // Switching on and off again sends the news and leaves the filter as it was.
    registry().setShouldFilterActions(true);
    registry().setShouldFilterActions(false);
    EXPECT_EQ(heard, &library);
    library.setOrganizationStyle(Style::ByApplication);
    library.setOrganizationStyle(Style::ByCategory);
    // A new style refills the groups but keeps the tree, so references to it stay valid.
    EXPECT_EQ(&library.actionsLibrary(), &tree);

    const auto group = addGroup(tree, "Mine");
    int writeCount = 0;
    // Counting starts after the group was inserted, so only the rename and the new asset count. A
    // library that listened twice would show more than 2.
    const auto counting = tree.observe("groups", [&](const Change&) { ++writeCount; });
    group->setName("Renamed");
    group->addAsset(registry().regularActionWithBundleIdentifier("test.Crop"));
    EXPECT_EQ(writeCount, 2);
    EXPECT_EQ(stored().toArray().lastObject()["name"], "Renamed");
}

TEST_F(Library, MovingGroupsKeepsTheirOrderAndWritesOnce)
{
    KTLibrary library;
    KTLibraryTree& tree = library.variablesLibrary();
    KTGroup::List all;
    for (const char* name : { "a", "b", "c", "d" })
        all.append(addGroup<KTVariablesUserGroup>(tree, name));
    int writeCount = 0;
    const auto observation = tree.observe("groups", [&](const Change&) { ++writeCount; });

    // Positions count the Library group as 0 and refer to the list before the move: in Library, a,
    // b, c, d, position 4 is in front of d. Taking a and b out first must not shift the target.
    tree.moveGroups({ all[0], all[1] }, nullptr, 4);
    EXPECT_EQ(names(KTLibrary().variablesLibrary().groups()), "Library, c, a, b, d");
    EXPECT_EQ(writeCount, 1);
    // Library always stays first, so position 0 means directly behind it.
    tree.moveGroups({ all[1], all[3] }, nullptr, 0);
    EXPECT_EQ(names(tree.groups()), "Library, b, d, c, a");
    // With no position given, the groups go to the end of their new parent, in the order they had.
    tree.moveGroups({ all[3], all[0] }, all[2], std::nullopt);
    EXPECT_EQ(names(all[2]->childGroups()), "d, a");

    // Three moves and this removal make four writes, however many groups each one took. Removing c
    // takes d and a with it, and with no group of the user's left, the stored entry goes as well.
    tree.removeGroups({ all[1], all[2] });
    EXPECT_EQ(writeCount, 4);
    EXPECT_TRUE(stored(KTLibraryVariableGroups).isNil());
}

TEST_F(Library, AGroupLetsGoOfAChildNamedByItsOwnEntry)
{
    // Says when it ends, as a weak pointer would keep its memory and hide a use after the end.
    struct Child : KTGroup {
        explicit Child(bool& ended) : m_ended(ended) { }
        ~Child() override { m_ended = true; }
        bool& m_ended;
    };
    // Declared before the parent so that it outlives the child, which writes to it through a
    // reference as it ends.
    bool ended = false;
    const auto parent = std::make_shared<KTGroup>("Parent");
    parent->addChildGroup(std::make_shared<Child>(ended));

    // The list holds the child alone, and removing it ends the entry the call was given.
    parent->removeChildGroup(parent->childGroups().first());
    EXPECT_TRUE(parent->childGroups().isEmpty());
    EXPECT_TRUE(ended);
}

TEST_F(Library, EveryOfferedVariableCanBeDraggedIntoAGroup)
{
    const KTAssetKind& kind = KTAssetKind::variables();
    const KTGroup::Assets offered = kind.tree().root()->deepAssets();
    QMimeData pasteboard;
    // What is offered comes from the tree itself, so a variable added to the registry later is
    // covered without a change here.
    ASSERT_TRUE(kind.write(offered, pasteboard));
    // Reading gives one result for each variable. The new group is a temporary, but it lives until
    // the whole expression has been evaluated.
    EXPECT_EQ(kind.read(pasteboard, *kind.createGroup("All"), {}), QList<bool>(offered.size(), true));
}

TEST_F(Library, AStoredTextNamesBuiltInVariablesByIdentifierAtEveryDepth)
{
    auto& variables = KTVariablesRegistry::sharedVariablesRegistry();
    // The text refers to its child by UUID in angle brackets and must also hold the child, or the
    // reference would have nothing to lead to.
    const auto embedding = [](const QString& name, const std::shared_ptr<KTVariable>& child) {
        auto text = std::make_shared<KTVariable>(
            name, KTVariableIdentifier::Text, QString("<" + child->UUIDWithVariableForm() + ">"));
        text->addChild(child);
        return text;
    };
    const auto builtIn = variables.variableWithIdentifier(KTVariableIdentifier::ShortUserName);
    KTLibrary library;
    KTLibraryTree& tree = library.variablesLibrary();
    const auto outer = addGroup<KTVariablesUserGroup>(tree, "Outer");
    // Two levels: A embeds B, and B embeds the built-in variable.
    addGroup<KTVariablesUserGroup>(tree, "Inner", outer)->addCustomVariable(*embedding("A", embedding("B", builtIn)));

    const KTGroup::Assets assets = KTLibrary().variablesLibrary().groups().last()->deepAssets();
    ASSERT_EQ(names(assets), "A");
    const auto text = variables.variableWithAllChildrenWithUUID(assets.first()->valueForKey("UUID").toString());
    // Each level adds a pair of angle brackets around the value, hence two pairs around the user
    // name.
    EXPECT_EQ(text->evaluatedStringValue(true), QString("<<" + builtIn->evaluatedStringValue(true) + ">>"));
    const auto fileOf
        = [](const auto& variable) { return Files::join(KTVariable::variablesDirectory(), variable->UUID()); };
    const Value child = PropertyList::readFile(fileOf(text->children().value(0)));
    // B was made as an ordinary text, but as part of another text it is stored under an identifier
    // of its own.
    EXPECT_EQ(child["identifier"], KTVariableIdentifier::TextChild);
    // The built-in variable is named by its identifier in the file, so the stored text does not
    // depend on a UUID that the registry gives it.
    EXPECT_THAT(child["value"].description().toStdString(), testing::HasSubstr(KTVariableIdentifier::ShortUserName));

    // The outer group lists what the inner one holds, so the user can delete it from there.
    ASSERT_TRUE(QFile::exists(fileOf(text)));
    // The variable is held by the inner group although the deletion names the outer one. Both the
    // entry and the file must go.
    tree.deleteAssets(outer->deepAssets(), outer);
    EXPECT_TRUE(outer->deepAssets().isEmpty());
    EXPECT_FALSE(QFile::exists(fileOf(text)));
}

TEST_F(Library, AStoredVariableNotesWhereInTheTreeItWasDropped)
{
    KTLibrary library;
    KTLibraryTree& tree = library.variablesLibrary();
    const auto outer = addGroup<KTVariablesUserGroup>(tree, "Outer");
    const auto inner = addGroup<KTVariablesUserGroup>(tree, "Inner", outer);
    // Unlike a group's own index path, this one starts among the top-level groups: Library is 0,
    // Outer is 1, and Inner is child 0 of Outer.
    EXPECT_EQ(tree.indexPathOf(inner), KTIndexPath({ 1, 0 }));
    EXPECT_EQ(tree.groupAtIndexPath({ 1, 0 }), inner);
    // Outer has a single child, so there is nothing at 1 and the result is null.
    EXPECT_FALSE(tree.groupAtIndexPath({ 1, 1 }));

    const KTVariable variable("Side", KTVariableIdentifier::Text, QString("12"));
    // Without a path the stored form has no such entry, rather than an empty one.
    EXPECT_FALSE(inner->addCustomVariable(variable).containsKey("indexPath"));
    // The variable's place in its group follows the path of the group: the call above took place
    // 0, so this one gets 1, and the whole is 1, 0, 1.
    EXPECT_EQ(inner->addCustomVariable(variable, tree.indexPathOf(inner))["indexPath"], Value(Array { 1, 0, 1 }));
}

TEST_F(Library, AnActionThatCannotBeDraggedSendsItsReasonInstead)
{
    // Fails at the point where an action is turned into its pasteboard form, either with an
    // underlying error or with only a reason.
    struct Undraggable : KTBundleAction {
        Dictionary _definitionForPasteboard() const override
        {
            if (ownError)
                throw Exception(GenericException, "damaged", { { ErrorKey::UnderlyingError, *ownError } });
            throw Exception(GenericException, "It is damaged.");
        }
        std::optional<Error> ownError;
    };
    const Error unreadable = KTError(KTActionNotLoadableError, "The bundle is unreadable.");
    for (const std::optional<Error>& ownError : { std::optional<Error>(), std::optional(unreadable) }) {
        const auto action = makeAction<Undraggable>();
        action->ownError = ownError;
        QMimeData pasteboard;
        // Writing still succeeds, because the reason goes on the pasteboard in place of the
        // action.
        ASSERT_TRUE(KTAssetKind::actions().write({ action }, pasteboard));
        EXPECT_FALSE(KTPasteboardActions::read(pasteboard));
        const QList<Error> errors = KTPasteboardErrors::read(pasteboard);
        ASSERT_EQ(errors.size(), 1);
        // An underlying error is passed on with its own code and text, and the word "damaged"
        // around it is dropped. Without one, the reason of the exception becomes the text, under
        // the general code for a damaged action.
        EXPECT_EQ(errors[0].code(), ownError ? KTActionNotLoadableError : KTActionDamagedError);
        EXPECT_EQ(errors[0].description(), ownError ? "The bundle is unreadable." : "It is damaged.");
    }
}

} // namespace
} // namespace kestrune
