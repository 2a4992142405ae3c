/*
 * Builds small trees of groups in memory and checks how they keep their structure, contents and
 * order. Parent and child links are followed as groups move, and changes are observed from the
 * root to show that they travel upwards. Copies are compared with their originals by class,
 * settings and independence. A minimal item stands in for actions and variables, since a group
 * asks its contents for little more than an identifier and a UUID.
 */
#include "Application/KTActionsUserGroup.h"
#include "Application/KTGroup.h"
#include "Application/KTSmartGroup.h"
#include "Application/KTVariablesUserGroup.h"
#include "Application/KTWorkflowGroup.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

/// What a group lists: it answers a bundle identifier and a UUID, as actions and variables do.
struct Item : Object {
    Item(QString identifier, QString uuid) : identifier(std::move(identifier)), uuid(std::move(uuid)) { }

    // A key other than these two gets an empty Value, so a group that asks for a name, say, finds
    // none.
    Value valueForKey(const QString& key) const override
    {
        if (key == "bundleIdentifier")
            return identifier;
        return key == "UUID" ? Value(uuid) : Value();
    }

    QString identifier;
    QString uuid;
};

KTGroup::Asset item(const QString& identifier, const QString& uuid = {})
{
    // Without a UUID one is derived, so that items with different identifiers differ in both:
    // "test.One" gets "test.One-uuid".
    return std::make_shared<Item>(identifier, uuid.isEmpty() ? identifier + "-uuid" : uuid);
}

KTGroup::Ptr group(const QString& name, const QString& type = {})
{
    auto group = std::make_shared<KTGroup>(name, Image(), Image());
    // The type is what the category orders look at, so a test can set it apart from the name.
    group->setType(type);
    return group;
}

QStringList names(const KTGroup::List& groups)
{
    QStringList names;
    for (const auto& group : groups)
        names.append(group->name());
    return names;
}

TEST(Group, KnowsItsPlaceAndMovesToAnotherParentWhole)
{
    const auto root = group("Root");
    const auto first = group("First");
    const auto second = group("Second");
    root->addChildGroup(first);
    root->addChildGroup(second);
    second->addChildGroup(group("Deep"));
    const auto deep = second->childGroups().first();

    EXPECT_EQ(root->depth(), 0);
    EXPECT_EQ(deep->depth(), 2);
    EXPECT_EQ(root->indexPath(), KTIndexPath { 0 });
    // The path starts with the root's own 0, then gives the position at each level: Second is
    // child 1 of Root, and Deep is child 0 of Second.
    EXPECT_EQ(deep->indexPath(), (KTIndexPath { 0, 1, 0 }));
    EXPECT_EQ(root->numberOfChildGroups(), 2);

    // The old parent holds the only reference to the group that moves.
    std::weak_ptr<KTGroup> moved = deep;
    deep->setParentGroup(first);
    EXPECT_FALSE(moved.expired());
    EXPECT_EQ(second->numberOfChildGroups(), 0);
    EXPECT_EQ(names(first->childGroups()), QStringList { "Deep" });
    EXPECT_EQ(moved.lock()->parentGroup(), first);
    EXPECT_EQ(moved.lock()->indexPath(), (KTIndexPath { 0, 0, 0 }));

    // Clearing the parent also takes the group out of the old parent's list, and its depth counts
    // from itself again.
    second->setParentGroup(nullptr);
    EXPECT_EQ(names(root->childGroups()), QStringList { "First" });
    EXPECT_FALSE(second->parentGroup());
    EXPECT_EQ(second->depth(), 0);
}

TEST(Group, ReplacingItsAssetsKeepsEachOnceAndTellsTheTreeAbove)
{
    const auto root = group("Root");
    const auto child = group("Child");
    root->addChildGroup(child);
    int changes = 0;
    // The observer sits on the root while the changes are made to the child, so each count shows a
    // change passed up the tree.
    const Subscription observation = root->observe("propertyListRepresentation", [&](const Change&) { ++changes; });

    const auto shared = item("test.Shared");
    // The same item given twice is kept once, and the whole replacement is a single change.
    child->setAssets({ item("test.One"), shared, shared });
    EXPECT_EQ(child->numberOfAssets(), 2);
    EXPECT_TRUE(child->containsAsset(shared));
    EXPECT_TRUE(child->containsAssetWithIdentifier("test.One"));
    EXPECT_EQ(changes, 1);
    // Setting an equal list is no change, so observers are not told.
    child->setAssets(child->assets());
    EXPECT_EQ(changes, 1);

    // Emptying the group must also clear what it knows by identifier, or the lookups below would
    // still find the items.
    child->removeAllAssets();
    EXPECT_EQ(child->numberOfAssets(), 0);
    EXPECT_FALSE(child->containsAssetWithIdentifier("test.One"));
    EXPECT_FALSE(child->containsAsset(shared));
    EXPECT_EQ(changes, 2);
    // What was taken out can go in again.
    child->addAsset(shared);
    EXPECT_EQ(child->assets(), KTGroup::Assets { shared });
}

TEST(Group, ACopyIsOfTheSameKindAndInNoTree)
{
    const auto parent = group("Parent");
    const auto original = std::make_shared<KTActionsUserGroup>("Mine");
    parent->addChildGroup(original);
    original->addChildGroup(group("Child"));
    original->addAsset(item("test.One"));
    original->setIsExpanded(true);
    original->setAssetSortDescriptors({ SortDescriptor::alphabetical("name") });

    // Held as a plain KTGroup pointer, yet the copy has the class of the original. Name, sort
    // order and assets come along; the expanded state, the parent and the child groups do not.
    const KTGroup::Ptr copy = original->copy();
    EXPECT_EQ(copy->className(), "KTActionsUserGroup");
    EXPECT_EQ(copy->name(), "Mine");
    EXPECT_FALSE(copy->isReadOnly());
    EXPECT_FALSE(copy->isExpanded());
    EXPECT_EQ(copy->assetSortDescriptors(), original->assetSortDescriptors());
    EXPECT_FALSE(copy->parentGroup());
    EXPECT_TRUE(copy->isLeafGroup());
    EXPECT_EQ(parent->numberOfChildGroups(), 1);
    EXPECT_EQ(original->numberOfChildGroups(), 1);
    // Its list is its own.
    copy->addAsset(item("test.Two"));
    EXPECT_EQ(copy->numberOfAssets(), 2);
    EXPECT_EQ(original->numberOfAssets(), 1);

    const auto smart = std::make_shared<KTSmartGroup>("Smart");
    smart->setPredicate(Predicate::compare("name", PredicateOperator::Equal, "x"));
    smart->setHasItemLimit(true);
    smart->setItemLimit(3);
    const auto smartCopy = smart->copy();
    // Comparing the stored forms covers the predicate and the item limit in one step.
    EXPECT_EQ(smartCopy->propertyListRepresentation(), smart->propertyListRepresentation());
    EXPECT_EQ(smartCopy->smallIcon(), smart->smallIcon());

    const auto folder = std::make_shared<KTWorkflowGroup>("Folder");
    folder->setPath("/tmp/workflows");
    // The path exists only on the subclass, and the cast gives null if the copy is of another
    // class.
    const auto folderCopy = std::dynamic_pointer_cast<KTWorkflowGroup>(folder->copy());
    ASSERT_TRUE(folderCopy);
    EXPECT_EQ(folderCopy->path(), "/tmp/workflows");

    EXPECT_EQ(std::make_shared<KTVariablesUserGroup>("V")->copy()->className(), "KTVariablesUserGroup");
}

TEST(Group, IsMadeOfTheClassAskedForWithTheIconsGiven)
{
    const Image icon = Image::fromFile("/icons/group.svg");
    const auto plain = KTGroup::groupWithName("Plain");
    EXPECT_FALSE(plain->smallIcon());
    EXPECT_FALSE(plain->largeIcon());
    const auto mine = KTGroup::groupWithName<KTActionsUserGroup>("Mine", icon, icon);
    EXPECT_EQ(mine->className(), "KTActionsUserGroup");
    EXPECT_EQ(mine->icon(), icon);
    EXPECT_FALSE(mine->isReadOnly());
    const auto folder = KTWorkflowGroup::workflowGroupWithName("Folder", {}, icon);
    // Only the large icon was given, so it shows once the small one is not preferred; clearing it
    // then leaves none.
    folder->setUseSmallIcon(false);
    EXPECT_EQ(folder->icon(), icon);
    folder->setLargeIcon({});
    EXPECT_FALSE(folder->icon());
}

TEST(Group, SortsByNameWithTheCategoryOfEachTreeLast)
{
    const KTGroup::List groups
        = { group("b"), group("Zed", "Templates"), group("Alpha", "Other"), group("a"), group("C") };
    // Takes the order as a pointer to a member function. Each call sorts a fresh copy of the list,
    // and the stable sort keeps equal groups as they stood, so one order cannot influence the
    // next.
    const auto sorted = [&](int (KTGroup::*order)(const KTGroup&) const) {
        KTGroup::List list = groups;
        std::ranges::stable_sort(list, [&](const auto& one, const auto& other) { return ((*one).*order)(*other) < 0; });
        return names(list);
    };
    // The plain order goes by character, so capitals come before small letters and the type plays
    // no part.
    EXPECT_EQ(sorted(&KTGroup::compare), (QStringList { "Alpha", "C", "Zed", "a", "b" }));
    // Case no longer counts, and the group of type "Other" goes last although "Alpha" would come
    // near the front by name.
    EXPECT_EQ(sorted(&KTGroup::localizedCaseInsensitiveCompareForActionCategories),
        (QStringList { "a", "b", "C", "Zed", "Alpha" }));
    // For variables the type "Other" has no special place, so Alpha is back among the names. The
    // group of type "Templates" closes the list.
    EXPECT_EQ(sorted(&KTGroup::localizedCaseInsensitiveCompareForVariableCategories),
        (QStringList { "a", "Alpha", "b", "C", "Zed" }));
}

TEST(Group, DescribesItsAssetsAndItsChildrenIndentedByDepth)
{
    const auto root = group("Root");
    root->addAsset(item("test.One", "1111"));
    const auto child = std::make_shared<KTActionsUserGroup>("Mine");
    root->addChildGroup(child);
    child->addAsset(item("test.Two", "2222"));

    // Headings are indented by two spaces for each level of depth. The child's items stand two
    // further in, while the root's have no indent at all. "Children:" is written even when there
    // are none.
    EXPECT_EQ(root->description(),
        "<KTGroup:Root>\n"
        "Objects:\n"
        "<Item 1111>\n"
        "Children:\n"
        "  <KTActionsUserGroup:Mine>\n"
        "  Objects:\n"
        "    <Item 2222>\n"
        "  Children:\n");
}

} // namespace
} // namespace kestrune
