/*
 * Keeps a tree of named groups and the assets in them. Parents own their children, and children
 * point back weakly. Methods that alter the stored content first take change scopes from
 * changingContent, which cover the group and its ancestors, and hold them while they work. A
 * group's own assets are kept as a list, a set of pointers and a count per identifier, and these
 * three must change together. Storing recurses through propertyListRepresentation, and load
 * rebuilds the tree from the top down.
 */
#include "Application/KTGroup.h"

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Format.h"
#include "Platform/Predicates/TextComparison.h"

namespace kestrune {
namespace {

constexpr char StoredFormKey[] = "propertyListRepresentation";

/// Made once: a change of content is announced for every asset that the library files, and to each ancestor.
const QString& storedFormKey()
{
    static const QString key = StoredFormKey;
    return key;
}

Image folderIcon(KTImageSize size)
{
    return KTImageRegistry::sharedImageRegistry().imageFromSystemNamed("GenericFolderIcon", size);
}

QString bundleIdentifierOf(const KTGroup::Asset& asset)
{
    // Most assets are actions, which need no look-up of the key.
    if (const auto* action = dynamic_cast<const KTAbstractAction*>(asset.get()))
        return action->bundleIdentifier();
    static const QString key = "bundleIdentifier";
    return asset->valueForKey(key).toString();
}

} // namespace

KTGroup::KTGroup(const QString& name)
    : KTGroup(name, folderIcon(KTImageSize::Small), folderIcon(KTImageSize::Large)) { }

KTGroup::KTGroup(const QString& name, const Image& smallIcon, const Image& largeIcon)
    : m_name(name)
    , m_smallIcon(smallIcon)
    , m_largeIcon(largeIcon)
{
}

void KTGroup::setName(const QString& name)
{
    change(m_name, name);
}

void KTGroup::setIsExpanded(bool isExpanded)
{
    change(m_isExpanded, isExpanded);
}

void KTGroup::setAssetSortDescriptors(const QList<SortDescriptor>& descriptors)
{
    change(m_assetSortDescriptors, descriptors);
}

// The caller keeps the result in a local variable until its change is done. There is one scope for
// the group and one for each ancestor: a group at depth 3 gives 4, which just fills the inline
// room of ChangeScopes.
KTGroup::ChangeScopes KTGroup::changingContent() const
{
    ChangeScopes scopes;
    scopes.emplace_back(changing(storedFormKey()));
    for (Ptr group = parentGroup(); group; group = group->parentGroup())
        scopes.emplace_back(group->changing(storedFormKey()));
    return scopes;
}

// The stored form

Dictionary KTGroup::storedTree() const
{
    Array children;
    // Each child writes its own form through the virtual method, so a subclass in the tree keeps
    // its own keys. Assets are not written here; the user groups add their IDs under Children.
    for (const Ptr& child : m_childGroups)
        children.append(child->propertyListRepresentation());
    return {
        { KTGroupKey::ClassName, className() },
        { KTGroupKey::Name, m_name },
        { KTGroupKey::ChildGroups, nilIfEmpty(children) },
        { KTGroupKey::IsExpanded, m_isExpanded ? Value(true) : Value() },
    };
}

Dictionary KTGroup::propertyListRepresentation() const
{
    Dictionary form = storedTree();
    form.set(KTGroupKey::ReadOnly, m_isReadOnly);
    return form;
}

void KTGroup::load(const Dictionary& form)
{
    m_isReadOnly = false;
    for (const Value& child : form[KTGroupKey::ChildGroups].toArray())
        addChildGroup(createWithPropertyListRepresentation<KTGroup>(child.toDictionary()));
    // Assigned directly, not through setIsExpanded, so that reading a form does not announce this
    // as a change.
    m_isExpanded = form[KTGroupKey::IsExpanded].toBool();
}

// The tree

KTGroup::List KTGroup::lineage()
{
    // Works in turns with ancestors, one level up at a time. With A above B above C, the lineage
    // of C is that of B, which is A and B, followed by C.
    return ancestors() << sharedFrom(this);
}

KTGroup::List KTGroup::ancestors()
{
    const Ptr parent = parentGroup();
    return parent ? parent->lineage() : List();
}

qsizetype KTGroup::depth() const
{
    qsizetype depth = 0;
    for (Ptr group = parentGroup(); group; group = group->parentGroup())
        ++depth;
    return depth;
}

// Walks upwards and puts each index in front of those found so far. For the second child of the
// topmost group's first child, the path grows from 1 to 0, 1 and ends as 0, 0, 1.
KTIndexPath KTGroup::indexPath() const
{
    KTIndexPath path;
    const KTGroup* group = this;
    for (Ptr parent = parentGroup(); parent; parent = parent->parentGroup()) {
        const auto& siblings = parent->m_childGroups;
        path.prepend(std::ranges::find(siblings, group, &Ptr::get) - siblings.begin());
        group = parent.get();
    }
    path.prepend(0);
    return path;
}

void KTGroup::setParentGroup(const Ptr& parent)
{
    // The old parent may hold the only reference.
    const Ptr self = sharedFrom(this);
    // Removal has to come first, because removeChildGroup clears the link to the parent and would
    // wipe out one just set. If the old and the new parent are the same, the group moves to the
    // end of the children.
    if (const Ptr old = parentGroup())
        old->removeChildGroup(self);
    if (parent)
        parent->addChildGroup(self);
}

KTGroup::Ptr KTGroup::firstChildGroupWithDisplayName(const QString& name) const
{
    const auto child = std::ranges::find(m_childGroups, name, &KTGroup::name);
    return child == m_childGroups.end() ? nullptr : *child;
}

void KTGroup::insertChildGroup(const Ptr& group, qsizetype index)
{
    if (m_childGroups.contains(group))
        return assertionFailure("We already have this object");
    const auto scopes = changingContent();
    // The link is weak because the parent already owns the child; a strong one would make a cycle
    // that keeps both alive.
    group->m_parent = weakFrom(this);
    m_childGroups.insert(index, group);
}

void KTGroup::removeChildGroup(const Ptr& group)
{
    const auto scopes = changingContent();
    // Taken from the list last: the caller may name the group by its entry in the list, which holds it alone.
    const qsizetype index = m_childGroups.indexOf(group);
    if (index < 0)
        return;
    group->m_parent.reset();
    m_childGroups.removeAt(index);
}

void KTGroup::setChildGroups(List groups)
{
    const auto scopes = changingContent();
    // The old links are cleared before the new ones are set, so a child that is in both lists ends
    // up with its parent.
    for (const Ptr& child : std::as_const(m_childGroups))
        child->m_parent.reset();
    m_childGroups = std::move(groups);
    for (const Ptr& child : std::as_const(m_childGroups))
        child->m_parent = weakFrom(this);
}

void KTGroup::invalidate()
{
    // This copy keeps the children alive once the group has let go of them, so that they can be
    // taken apart in turn.
    const List children = m_childGroups;
    setChildGroups({});
    for (const Ptr& child : children)
        child->invalidate();
}

// The assets

KTGroup::Assets KTGroup::deepAssetsOf(const List& groups)
{
    Assets all;
    for (const Ptr& group : groups)
        all += group->assets() + deepAssetsOf(group->m_childGroups);

    // Several groups may list the same asset. It keeps its first place: lists of a, b and b, c
    // give a, b, c. Sameness is that of the object, not of its identifier.
    Assets distinct;
    QSet<const Object*> seen;
    for (const Asset& asset : std::as_const(all)) {
        if (!seen.contains(asset.get())) {
            seen.insert(asset.get());
            distinct.append(asset);
        }
    }
    return distinct;
}

bool KTGroup::containsAssetWithIdentifier(const QString& bundleIdentifier) const
{
    // Assets without an identifier are counted under the empty string too, so that key must not be
    // taken for a match.
    return !bundleIdentifier.isEmpty() && m_countsByIdentifier.value(bundleIdentifier) > 0;
}

void KTGroup::insertAsset(const Asset& asset, qsizetype index)
{
    if (m_assetSet.contains(asset.get()))
        return assertionFailure("It's already here!");
    const auto scopes = changingContent();
    m_assets.insert(index, asset);
    m_assetSet.insert(asset.get());
    // A count, not a flag, since two assets may share an identifier. With two the count is 2, and
    // removing one leaves 1, so the identifier is still held.
    ++m_countsByIdentifier[bundleIdentifierOf(asset)];
}

// The identifier must be the one that bundleIdentifierOf gives for the asset, because removeAsset
// counts down under that one.
bool KTGroup::addAssetUnlessIdentifierIsHeld(const Asset& asset, const QString& bundleIdentifier)
{
    // An empty identifier tells nothing apart, so here the asset itself is looked for.
    if (bundleIdentifier.isEmpty()) {
        if (containsAsset(asset))
            return false;
        addAsset(asset);
        return true;
    }
    // Counted before the change is announced, so that no observer can move the table under the reference.
    int& count = m_countsByIdentifier[bundleIdentifier];
    // The number decides, not whether the key is there: removeAsset can leave an entry at 0, and
    // the look-up above makes one for a new key.
    if (count > 0)
        return false;
    count = 1;
    const auto scopes = changingContent();
    m_assets.append(asset);
    m_assetSet.insert(asset.get());
    return true;
}

void KTGroup::removeAsset(const Asset& asset)
{
    // Its own list, which a subclass that works out its assets does not answer from.
    if (!m_assetSet.contains(asset.get()))
        return;
    const auto scopes = changingContent();
    // Taken from the list last, as a child group is.
    m_assetSet.remove(asset.get());
    // The identifier is asked for again, so it must not have changed since the asset was added, or
    // the wrong count goes down.
    --m_countsByIdentifier[bundleIdentifierOf(asset)];
    m_assets.removeOne(asset);
}

void KTGroup::setAssets(const Assets& assets)
{
    // The same assets in the same order are no change, and nothing is announced.
    if (assets == m_assets)
        return;
    const auto scopes = changingContent();
    m_assets.clear();
    m_assetSet.clear();
    m_countsByIdentifier.clear();
    for (const Asset& asset : assets) {
        if (!m_assetSet.contains(asset.get())) {
            m_assets.append(asset);
            m_assetSet.insert(asset.get());
            ++m_countsByIdentifier[bundleIdentifierOf(asset)];
        }
    }
}

void KTGroup::removeAllAssets()
{
    setAssets({});
}

// Copies

KTGroup::Ptr KTGroup::emptyCopy() const
{
    return std::make_shared<KTGroup>();
}

KTGroup::Ptr KTGroup::copy() const
{
    const Ptr copy = emptyCopy();
    copy->m_name = m_name;
    copy->m_smallIcon = m_smallIcon;
    copy->m_largeIcon = m_largeIcon;
    // Goes through setAssets so that the copy's set and counts are built as well. It hands over
    // the group's own list, not what a subclass works out in assets.
    copy->setAssets(m_assets);
    copy->m_assetSortDescriptors = m_assetSortDescriptors;
    copy->m_type = m_type;
    copy->m_useSmallIcon = m_useSmallIcon;
    copy->m_isReadOnly = m_isReadOnly;
    copySettingsInto(*copy);
    return copy;
}

// Orders

int KTGroup::compare(const KTGroup& other) const
{
    return m_name.compare(other.m_name);
}

namespace {

int compareWithTypeLast(const KTGroup& group, const KTGroup& other, const char* lastType)
{
    // Gives 1 if only the first group has the last type, -1 if only the other has, and 0 if both
    // or neither do, which leaves it to the names.
    const int order = int(group.type() == lastType) - int(other.type() == lastType);
    return order != 0 ? order : compareLocalizedIgnoringCase(group.name(), other.name());
}

} // namespace

int KTGroup::localizedCaseInsensitiveCompareForActionCategories(const KTGroup& other) const
{
    return compareWithTypeLast(*this, other, KTOtherGroupType);
}

int KTGroup::localizedCaseInsensitiveCompareForVariableCategories(const KTGroup& other) const
{
    return compareWithTypeLast(*this, other, KTTemplatesGroupType);
}

// Description

QString KTGroup::description() const
{
    QString text;
    describeInto(text, 0);
    return text;
}

void KTGroup::describeInto(QString& text, int depth) const
{
    const QString indent(2 * depth, u' ');
    text += formatString("%@<%@:%@>\n", indent, className(), m_name);
    text += formatString("%@Objects:\n", indent);
    // Asset lines carry the indent twice: 4 spaces at depth 1, and none at depth 0.
    for (const Asset& asset : assets())
        text += formatString("%@%@<%@ %@>\n", indent, indent, asset->className(), asset->valueForKey("UUID"));
    text += formatString("%@Children:\n", indent);
    for (const Ptr& child : m_childGroups)
        child->describeInto(text, depth + 1);
}

Value KTGroup::valueForKey(const QString& key) const
{
    // Answers for the key that changingContent announces, so an observer can read the whole new
    // form by it.
    if (key == StoredFormKey)
        return propertyListRepresentation();
    return key == KTGroupKey::Name ? Value(m_name) : Value();
}

} // namespace kestrune
