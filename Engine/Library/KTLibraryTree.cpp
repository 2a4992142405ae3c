/*
 * Keeps one tree as two parts: a root whose children are set from outside, and a hidden holder of
 * the user's groups, whose children are listed after the root. A change below the holder marks the
 * tree as needing a write, and userGroupsDidChange then stores and announces it, or leaves that to
 * the end of the update under way. The methods that alter several groups or assets open such an
 * update first, so that a whole move or deletion gives one write.
 */
#include "Engine/Library/KTLibraryTree.h"

#include "Application/KTSmartGroup.h"
#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {
namespace {

KTGroup::Ptr createRoot()
{
    const Image icon
        = KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed("Library16", "tiff", KTImageSize::Small);
    auto root = std::make_shared<KTGroup>(_KTKestruneFrameworkString("Library", "Library"), icon, icon);
    root->setType(KTLibraryGroupType);
    root->setIsExpanded(true);
    return root;
}

// An asset that is neither a variable nor a custom action passes through untouched, so deleting an
// installed action from a group leaves it registered.
void unregister(const KTGroup::Asset& asset)
{
    if (const auto variable = std::dynamic_pointer_cast<KTVariable>(asset))
        KTVariablesRegistry::sharedVariablesRegistry().reallyRemoveVariables({ variable });

    auto& registry = KTActionRegistry::sharedActionRegistry();
    if (const auto action = std::dynamic_pointer_cast<KTAction>(asset); action && action->isCustomAction()) {
        if (const auto dictionary = registry.customActionDictionaryWithUUID(action->UUID()))
            registry.removeCustomActionDictionary(*dictionary);
    }
}

/// Answers whether any group held it. A smart group holds nothing of its own: it only lists what its criteria find.
bool takeAsset(const KTGroup::Asset& asset, KTGroup& group)
{
    // Stops the descent as well: groups below a read-only one are not searched.
    if (group.isReadOnly() || dynamic_cast<const KTSmartGroup*>(&group))
        return false;
    // Has to be asked before the removal, which would make the answer false.
    bool wasHeld = group.containsAsset(asset);
    group.removeAsset(asset);
    // The call stands on the right of |=, which does not short-circuit, so the children are
    // visited even when the asset was already found. It may be listed in several groups.
    for (const auto& child : group.childGroups())
        wasHeld |= takeAsset(asset, *child);
    return wasHeld;
}

} // namespace

KTLibraryTree::KTLibraryTree(QString defaultsKey, KTGroup::List userGroups)
    : m_defaultsKey(std::move(defaultsKey))
    , m_root(createRoot())
    , m_userGroups(std::make_shared<KTGroup>())
{
    m_userGroups->setIsTopLevelHolder(true);
    m_userGroups->setChildGroups(std::move(userGroups));
    // Begins only after the given groups are in place, so that loading them does not write them
    // straight back.
    m_observation = m_userGroups->observe("propertyListRepresentation", [this](const Change&) {
        m_needsWriting = true;
        userGroupsDidChange();
    });
}

KTGroup::Ptr KTLibraryTree::parentOf(const KTGroup& group) const
{
    return group.parentGroup();
}

qsizetype KTLibraryTree::indexOf(const KTGroup::Ptr& group) const
{
    const KTGroup::Ptr parent = parentOf(*group);
    return parent ? parent->indexOfGroup(group) : groups().indexOf(group);
}

KTIndexPath KTLibraryTree::indexPathOf(const KTGroup::Ptr& group) const
{
    KTIndexPath path;
    // Runs from the group up to the top level, hence the prepending. The second child of the first
    // user group gives 1, 1, since the root takes 0 at the top.
    for (KTGroup::Ptr link = group; link; link = parentOf(*link))
        path.prepend(indexOf(link));
    return path;
}

KTGroup::Ptr KTLibraryTree::groupAtIndexPath(const KTIndexPath& path) const
{
    KTGroup::Ptr group;
    KTGroup::List siblings = groups();
    for (const qsizetype index : path) {
        // An index out of range gives null here, which ends the walk. An empty path never enters
        // the loop and gives null too.
        group = siblings.value(index);
        if (!group)
            return nullptr;
        siblings = group->childGroups();
    }
    return group;
}

void KTLibraryTree::setRootGroups(const KTGroup::List& groups)
{
    // The root is not below the observed holder, so the change is announced here and nothing is
    // written to the defaults.
    const auto change = changing("groups");
    m_root->setChildGroups(groups);
}

Subscription KTLibraryTree::beginUpdate()
{
    ++m_updateCount;
    // Updates may nest: with two open, ending the inner one leaves the count at 1 and writes
    // nothing. The subscription refers to this tree, which must outlive it.
    return Subscription([this] {
        --m_updateCount;
        userGroupsDidChange();
    });
}

void KTLibraryTree::writeUserGroups()
{
    m_needsWriting = true;
    userGroupsDidChange();
}

void KTLibraryTree::userGroupsDidChange()
{
    // The count is tested first, so that during an update the flag stays set for its end.
    // Otherwise the flag is cleared as it is read, and an update without changes writes nothing.
    if (m_updateCount > 0 || !std::exchange(m_needsWriting, false))
        return;
    const auto change = changing("groups");
    UserDefaults::standard().set(m_defaultsKey, m_userGroups->propertyListRepresentation()[KTGroupKey::ChildGroups]);
}

void KTLibraryTree::insertGroup(const KTGroup::Ptr& group, const KTGroup::Ptr& parent, std::optional<qsizetype> index)
{
    KTGroup& holder = parent ? *parent : *m_userGroups;
    const qsizetype count = holder.childGroups().size();
    // At the top level the caller's index counts the root, but the holder does not contain it:
    // index 1 becomes 0, and 0 is clamped to 0 as well.
    holder.insertChildGroup(group, index ? std::clamp<qsizetype>(*index - (parent ? 0 : 1), 0, count) : count);
}

void KTLibraryTree::moveGroups(const KTGroup::List& moved, const KTGroup::Ptr& parent, std::optional<qsizetype> index)
{
    const Subscription update = beginUpdate();
    for (const auto& group : moved) {
        // Removing a group ahead of the gap shifts the gap down by one. Moving A and B out of A B
        // C D to gap 3 lowers it to 2, then to 1, and the result is C A B D.
        if (index && parentOf(*group) == parent && indexOf(group) < *index)
            --*index;
        group->setParentGroup(nullptr);
    }
    // Without this, gap 0 would send the first two groups to indexes 0 and 1, which insertGroup
    // both turns into 0, and the second would land before the first.
    if (index && !parent)
        index = std::max<qsizetype>(*index, 1);
    for (const auto& group : moved)
        insertGroup(group, parent, index ? std::optional((*index)++) : std::nullopt);
}

void KTLibraryTree::removeGroups(const KTGroup::List& removed)
{
    const Subscription update = beginUpdate();
    for (const auto& group : removed) {
        if (!group->isReadOnly())
            std::ranges::for_each(group->assets(), unregister);
        group->setParentGroup(nullptr);
        group->invalidate();
    }
}

void KTLibraryTree::takeAssets(const KTGroup::Assets& assets, const KTGroup::Ptr& group)
{
    const Subscription update = beginUpdate();
    for (const auto& asset : assets)
        takeAsset(asset, *group);
}

void KTLibraryTree::deleteAssets(const KTGroup::Assets& assets, const KTGroup::Ptr& group)
{
    const Subscription update = beginUpdate();
    // An asset that only a smart or read-only group lists was not taken, and so stays registered.
    for (const auto& asset : assets) {
        if (takeAsset(asset, *group))
            unregister(asset);
    }
}

} // namespace kestrune
