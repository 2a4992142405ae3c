#include "Application/KTSmartGroup.h"

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Library/KTCategories.h"

namespace kestrune {
namespace {

constexpr char PredicateKey[] = "predicate";
constexpr char ItemLimitKey[] = "itemLimit";
constexpr char SortDescriptorsKey[] = "assetSortDescriptors";

Image smartFolderIcon(KTImageSize size)
{
    return KTImageRegistry::sharedImageRegistry().imageFromSystemNamed("SmartFolderIcon", size);
}

/// An action as criteria see it: its categories are the names of the groups the library files it under, whether its
/// Info.plist names them by their constants or by older names, so that "Category is Text" finds what the group
/// "Text" lists, and "Category is Other" what "Other" lists. The English name counts as well as the shown one, for
/// criteria saved in another language.
class ActionAsListed : public Object {
public:
    explicit ActionAsListed(KTGroup::Asset action) : m_action(std::move(action)) { }

    Value valueForKey(const QString& key) const override
    {
        if (key != u"categories")
            return m_action->valueForKey(key);
        QStringList names;
        QStringList values = m_action->valueForKey(key).toStringList();
        // The library files an action that names no category under "Other".
        if (values.isEmpty())
            values.append(QString());
        for (const QString& value : std::as_const(values)) {
            const KTCategory& category = KTCategory::named(value);
            for (const QString& name : { category.displayName(), QString(category.type) }) {
                if (!names.contains(name))
                    names.append(name);
            }
        }
        return Array(names);
    }

private:
    KTGroup::Asset m_action;
};

} // namespace

KTSmartGroup::KTSmartGroup(const QString& name)
    : KTGroup(name, smartFolderIcon(KTImageSize::Small), smartFolderIcon(KTImageSize::Large))
{
}

void KTSmartGroup::copySettingsInto(KTGroup& copy) const
{
    auto& smart = static_cast<KTSmartGroup&>(copy);
    smart.m_predicate = m_predicate;
    smart.m_itemLimit = m_itemLimit;
    smart.m_hasItemLimit = m_hasItemLimit;
}

void KTSmartGroup::takeSettingsOf(const KTSmartGroup& other)
{
    setName(other.name());
    setPredicate(other.m_predicate);
    setItemLimit(other.m_itemLimit);
    setHasItemLimit(other.m_hasItemLimit);
    setAssetSortDescriptors(other.assetSortDescriptors());
}

KTGroup::Assets KTSmartGroup::assets() const
{
    const auto actions = KTActionRegistry::sharedActionRegistry().regularActions();
    Assets assets(actions.begin(), actions.end());
    if (m_predicate) {
        assets.removeIf(
            [&](const Asset& asset) { return !m_predicate->evaluate(std::make_shared<ActionAsListed>(asset)); });
    }
    assets = SortDescriptor::sorted(assets, assetSortDescriptors());
    return m_hasItemLimit ? assets.mid(0, m_itemLimit) : assets;
}

bool KTSmartGroup::containsAsset(const Asset& asset) const
{
    return asset && assets().contains(asset);
}

bool KTSmartGroup::containsAssetWithIdentifier(const QString& bundleIdentifier) const
{
    if (bundleIdentifier.isEmpty())
        return false;
    return std::ranges::any_of(assets(), [&](const Asset& asset) {
        const auto* action = dynamic_cast<const KTAbstractAction*>(asset.get());
        return action && action->bundleIdentifier() == bundleIdentifier;
    });
}

Dictionary KTSmartGroup::propertyListRepresentation() const
{
    Dictionary form { { KTGroupKey::ClassName, className() }, { KTGroupKey::Name, name() } };
    if (const auto data = m_predicate ? m_predicate->archive() : std::nullopt)
        form.set(PredicateKey, *data);
    if (m_hasItemLimit)
        form.set(ItemLimitKey, m_itemLimit);
    if (!assetSortDescriptors().isEmpty())
        form.set(SortDescriptorsKey, SortDescriptor::archive(assetSortDescriptors()));
    return form;
}

// Criteria or an order that cannot be read count as none.
void KTSmartGroup::load(const Dictionary& form)
{
    m_predicate = Predicate::unarchive(form[PredicateKey].toData());
    m_hasItemLimit = !form[ItemLimitKey].isNil();
    if (m_hasItemLimit)
        setItemLimit(form[ItemLimitKey].toInteger());
    if (const auto descriptors = SortDescriptor::unarchive(form[SortDescriptorsKey].toData()))
        setAssetSortDescriptors(*descriptors);
}

} // namespace kestrune
