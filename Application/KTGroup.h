#pragma once

#include "Platform/Predicates/SortDescriptor.h"
#include "Platform/System/Image.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

namespace kestrune {

/// The types that code looks for.
inline constexpr char KTLibraryGroupType[] = "Library";
inline constexpr char KTOtherGroupType[] = "Other";
/// The variables' group that sorts last.
inline constexpr char KTTemplatesGroupType[] = "Templates";

/// The keys of a group's stored form.
namespace KTGroupKey {
inline constexpr char ClassName[] = "className";
inline constexpr char Name[] = "name";
inline constexpr char ChildGroups[] = "childGroups";
inline constexpr char Children[] = "children";
inline constexpr char ReadOnly[] = "readOnly";
inline constexpr char IsExpanded[] = "isExpanded";
} // namespace KTGroupKey

/// A group's place in its tree: its top-level ancestor's index among the top-level groups, then the index among its
/// parent's children of each group down to it.
using KTIndexPath = QList<qsizetype>;

/// A node of one of the library's trees: a named list of actions or variables, its assets, and of further groups.
///
/// Made with `std::make_shared`; a group owns its children. "propertyListRepresentation" can be observed, and changes
/// with everything in and below the group. Main thread only.
class KTGroup : public Object {
public:
    using Ptr = std::shared_ptr<KTGroup>;
    using List = QList<Ptr>;
    using Asset = std::shared_ptr<Object>;
    using Assets = QList<Asset>;

    /// With a folder for its icon.
    explicit KTGroup(const QString& name = {});
    KTGroup(const QString& name, const Image& smallIcon, const Image& largeIcon);

    /// A group of the class asked for, with the icons given, or none.
    template <class Group = KTGroup>
    static std::shared_ptr<Group> groupWithName(
        const QString& name, const Image& smallIcon = {}, const Image& largeIcon = {})
    {
        auto group = std::make_shared<Group>(name);
        group->setSmallIcon(smallIcon);
        group->setLargeIcon(largeIcon);
        return group;
    }

    template <class Group> static std::shared_ptr<Group> createWithPropertyListRepresentation(const Dictionary& form)
    {
        auto group = std::make_shared<Group>(form[KTGroupKey::Name].toString());
        static_cast<KTGroup&>(*group).load(form);
        return group;
    }
    virtual Dictionary propertyListRepresentation() const;

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    /// Not localised.
    const QString& type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    const Image& icon() const { return m_useSmallIcon ? m_smallIcon : m_largeIcon; }
    const Image& smallIcon() const { return m_smallIcon; }
    void setSmallIcon(const Image& icon) { m_smallIcon = icon; }
    const Image& largeIcon() const { return m_largeIcon; }
    void setLargeIcon(const Image& icon) { m_largeIcon = icon; }
    void setUseSmallIcon(bool useSmallIcon) { m_useSmallIcon = useSmallIcon; }
    /// The user cannot put anything into a read-only group.
    bool isReadOnly() const { return m_isReadOnly; }
    void setReadOnly(bool isReadOnly) { m_isReadOnly = isReadOnly; }
    /// Whether the user may edit, move and remove it.
    virtual bool isUserGroup() const { return !m_isReadOnly; }
    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool isExpanded);

    // The tree.

    Ptr parentGroup() const { return m_parent.lock(); }
    /// Takes the group out of its parent's children and appends it to those of the new one. Null only takes it out.
    void setParentGroup(const Ptr& parent);
    const List& childGroups() const { return m_childGroups; }
    qsizetype numberOfChildGroups() const { return m_childGroups.size(); }
    bool isLeafGroup() const { return m_childGroups.isEmpty(); }
    /// From the topmost ancestor down to this group, and the same without this group.
    List lineage();
    List ancestors();
    /// 0 for a group without a parent.
    qsizetype depth() const;
    /// Within its own tree: 0 for the topmost ancestor, then the index of each group below it among its parent's
    /// children. A library tree places its top-level groups among each other (`KTLibraryTree::indexPathOf`).
    KTIndexPath indexPath() const;
    /// -1 for a group that is no child.
    qsizetype indexOfGroup(const Ptr& group) const { return m_childGroups.indexOf(group); }
    Ptr firstChildGroupWithDisplayName(const QString& name) const;

    /// The group becomes the child's parent, though another may go on listing the child.
    void insertChildGroup(const Ptr& group, qsizetype index);
    void addChildGroup(const Ptr& group) { insertChildGroup(group, m_childGroups.size()); }
    void removeChildGroup(const Ptr& group);
    void setChildGroups(List groups);
    /// Takes the whole subtree apart.
    void invalidate();

    // The assets.

    virtual Assets assets() const { return m_assets; }
    /// For a group that works out its assets, of those it works out now.
    qsizetype numberOfAssets() const { return assets().size(); }
    /// Replaces the group's own list. An asset listed twice is kept once.
    void setAssets(const Assets& assets);
    /// Those of this group and of all below it, depth first, each once.
    Assets deepAssets() { return deepAssetsOf({ sharedFrom(this) }); }
    static Assets deepAssetsOf(const List& groups);
    /// Whether the group lists the asset, or one with the bundle identifier, as `assets` does.
    virtual bool containsAsset(const Asset& asset) const { return m_assetSet.contains(asset.get()); }
    virtual bool containsAssetWithIdentifier(const QString& bundleIdentifier) const;
    void insertAsset(const Asset& asset, qsizetype index);
    void addAsset(const Asset& asset) { insertAsset(asset, m_assets.size()); }
    /// Appends the asset, whose bundle identifier is given, unless an asset with that identifier is there already;
    /// answers whether it did. For filing thousands of actions, with a single look-up of the identifier for each.
    bool addAssetUnlessIdentifierIsHeld(const Asset& asset, const QString& bundleIdentifier);
    void removeAsset(const Asset& asset);
    void removeAllAssets();

    /// The order in which the assets are shown. Empty for that of their names.
    const QList<SortDescriptor>& assetSortDescriptors() const { return m_assetSortDescriptors; }
    void setAssetSortDescriptors(const QList<SortDescriptor>& descriptors);

    /// A new group of the same class, with the same name, icons, assets, order, type and flags, but for being expanded.
    /// It is in no tree and has no children: handing it either would move groups out of the tree they are in.
    Ptr copy() const;

    // Orders, each less than, equal to or greater than zero.

    /// By name, as the characters' codes compare.
    int compare(const KTGroup& other) const;
    /// By name, with the group of the type "Other" last.
    int localizedCaseInsensitiveCompareForActionCategories(const KTGroup& other) const;
    /// By name, with the group of the type "Templates" last.
    int localizedCaseInsensitiveCompareForVariableCategories(const KTGroup& other) const;

    /// The group, its assets and all below it, one line each, indented by depth.
    QString description() const override;
    void describeInto(QString& text, int depth) const;
    Value valueForKey(const QString& key) const override;

protected:
    /// Reads all of a stored form but the name.
    virtual void load(const Dictionary& form);
    /// A new group of the same class; `copy` gives it the rest.
    virtual Ptr emptyCopy() const;
    /// What a copy takes besides what all groups have.
    virtual void copySettingsInto(KTGroup&) const { }
    /// What the stored forms of all groups that have children share.
    Dictionary storedTree() const;

    /// Tells the observers of this group and of its ancestors.
    /// Kept inline: the library files thousands of assets, and a tree is rarely deeper than this.
    using ChangeScopes = QVarLengthArray<ChangeScope, 4>;
    ChangeScopes changingContent() const;
    template <class T> void change(T& member, const T& value)
    {
        if (member == value)
            return;
        const auto scopes = changingContent();
        member = value;
    }

private:
    QString m_name;
    QString m_type;
    Image m_smallIcon;
    Image m_largeIcon;
    bool m_useSmallIcon = true;
    bool m_isReadOnly = true;
    bool m_isExpanded = false;
    std::weak_ptr<KTGroup> m_parent;
    List m_childGroups;
    QList<SortDescriptor> m_assetSortDescriptors;

    Assets m_assets;
    // These two keep the filing of thousands of actions linear.
    QSet<const Object*> m_assetSet;
    QHash<QString, int> m_countsByIdentifier;
};

} // namespace kestrune
