#pragma once

#include "Application/KTGroup.h"

namespace kestrune {

/// One of the library's two trees: the root "Library", and after it the user's own groups. It keeps those in the
/// user defaults, whenever anything in them changes.
///
/// Owned by the library. "groups" can be observed, and tells of every change at any depth. Main thread only.
class KTLibraryTree : public Object {
public:
    KTLibraryTree(QString defaultsKey, KTGroup::List userGroups);

    const KTGroup::Ptr& root() const { return m_root; }
    /// The root, then the user's top-level groups.
    KTGroup::List groups() const { return KTGroup::List { m_root } + m_userGroups->childGroups(); }
    /// Null for a top-level group.
    KTGroup::Ptr parentOf(const KTGroup& group) const;
    /// Among its siblings; the root is at 0.
    qsizetype indexOf(const KTGroup::Ptr& group) const;
    KTIndexPath indexPathOf(const KTGroup::Ptr& group) const;
    /// Null when the path leads nowhere.
    KTGroup::Ptr groupAtIndexPath(const KTIndexPath& path) const;

    void setRootGroups(const KTGroup::List& groups);

    /// All changes until the subscription ends are stored and announced as one.
    Subscription beginUpdate();
    /// Stores the user's groups now, or at the end of the update under way. Each change stores them by itself; this is
    /// for groups made from defaults that another process or a test replaced.
    void writeUserGroups();

    /// A null parent is the top level, where nothing goes before the root. No index is the end.
    void insertGroup(const KTGroup::Ptr& group, const KTGroup::Ptr& parent, std::optional<qsizetype> index = {});
    /// The index is a gap among the children as they are now. The parent must not be or lie in one of the groups.
    void moveGroups(const KTGroup::List& moved, const KTGroup::Ptr& parent, std::optional<qsizetype> index);
    /// Their own custom actions and variables leave the registries too.
    void removeGroups(const KTGroup::List& removed);

    /// Takes the assets out of the group and out of those below it, as far as these can be written.
    void takeAssets(const KTGroup::Assets& assets, const KTGroup::Ptr& group);
    /// The same, and those that were taken leave the registries too.
    void deleteAssets(const KTGroup::Assets& assets, const KTGroup::Ptr& group);

private:
    void userGroupsDidChange();

    const QString m_defaultsKey;
    const KTGroup::Ptr m_root;
    /// Is never shown. Through it one observation covers all of the user's groups.
    const KTGroup::Ptr m_userGroups;
    int m_updateCount = 0;
    bool m_needsWriting = false;
    Subscription m_observation;
};

} // namespace kestrune
