/*
 * Builds the group trees from which actions and variables are offered, and keeps them up to date.
 * Actions pass from the registry through organizeActions into two holder groups, one by category
 * and one by application, each built on first use; the holder that suits the current style lends
 * its children to the actions tree as root groups. Variables are grouped anew from their own
 * registry at each update. Two notifications drive later changes: an added action is filed into
 * the holders that exist, and a changed filter drops both.
 */
#include "Engine/Library/KTLibrary.h"

#include "Application/KTActionsUserGroup.h"
#include "Application/KTSmartGroup.h"
#include "Application/KTVariablesUserGroup.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Actions/Registry/KTActionMetadataStore.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Library/KTCategories.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Predicates/DateComparisons.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {
namespace {

using Style = KTLibrary::OrganizationStyle;

KTGroup::Ptr createCategoryGroup(const KTCategory& category)
{
    auto group = std::make_shared<KTGroup>(
        category.displayName(), category.icon(KTImageSize::Small), category.icon(KTImageSize::Large));
    // The group is shown under a translated name; the type stays the same in every language.
    group->setType(category.type);
    return group;
}

KTGroup::Ptr createApplicationGroup(const QString& name, const KTAbstractAction& action)
{
    const KTCategory& other = KTCategory::named({});
    // Actions without an application are filed under this name, and their group should look the
    // same in both styles.
    if (name == other.displayName())
        return createCategoryGroup(other);

    // The icon is looked up by the untranslated name, found at the same position in the parallel
    // list. If the action does not list the name, indexOf gives -1, value() an empty string, and
    // the group gets the icon of the Other category.
    const QString application = action.unlocalizedApplications().value(action.applications().indexOf(name));
    const auto icon = [&](KTImageSize size) {
        const Image own = application.isEmpty()
            ? Image()
            : KTImageRegistry::sharedImageRegistry().iconForApplicationName(application, size);
        return own ? own : other.icon(size);
    };
    return std::make_shared<KTGroup>(name, icon(KTImageSize::Small), icon(KTImageSize::Large));
}

KTGroup::Ptr createHolder(const QString& name, Style style)
{
    auto holder = std::make_shared<KTGroup>(name, Image(), Image());
    // Filled first and sorted afterwards, since the groups only come into being as the actions are
    // filed.
    KTLibrary::organizeActions(KTLibrary::actions(), style, *holder);
    KTGroup::List groups = holder->childGroups();
    std::ranges::sort(groups, [](const auto& group, const auto& other) {
        return group->localizedCaseInsensitiveCompareForActionCategories(*other) < 0;
    });
    holder->setChildGroups(groups);
    return holder;
}

/// An import may replace an action, which the library must then no longer offer.
void fileInPlaceOfEarlier(const std::shared_ptr<KTAbstractAction>& action, Style style, KTGroup& holder)
{
    for (const auto& group : holder.childGroups()) {
        // An action can be in several groups, so the search goes through all of them. It compares
        // identifiers because the replaced action is a different object.
        for (const KTGroup::Asset& asset : group->assets()) {
            if (asset->valueForKey("bundleIdentifier") == action->bundleIdentifier())
                group->removeAsset(asset);
        }
    }
    // Has to follow the removal: organizeActions adds nothing to a group that already holds the
    // identifier, so the earlier action would keep its place.
    KTLibrary::organizeActions({ action }, style, holder);
}

KTGroup::Ptr createDefaultGroup(const QString& name, const Predicate& criterion, const QString& sortKey)
{
    const auto group = std::make_shared<KTSmartGroup>(name);
    group->setPredicate(Predicate::anyOf({ criterion }));
    group->setHasItemLimit(true);
    // Assets that are equal under the given key are put in order by name.
    group->setAssetSortDescriptors({ { sortKey, false }, SortDescriptor::alphabetical("name") });
    return group;
}

KTGroup::List createActionGroups()
{
    const Array stored = UserDefaults::standard().value(KTLibraryActionGroups).toArray();
    // An empty stored list counts the same as none at all: both give the two default groups.
    if (stored.isEmpty()) {
        return {
            createDefaultGroup(KTLocalized("Most Used"),
                Predicate::compare("useCount", PredicateOperator::GreaterOrEqual, 1), "useCount"),
            createDefaultGroup(KTLocalized("Recently Added"),
                Predicate::custom("dateAdded", DateComparisons::withinLastDays, 14), "dateAdded"),
        };
    }

    KTGroup::List groups;
    for (const Value& form : stored) {
        const auto group = KTActionsUserGroup::groupWithPropertyListRepresentation(form.toDictionary());
        // Nothing works out an action's relevance any more, so such a group would stay empty.
        const auto* smart = dynamic_cast<const KTSmartGroup*>(group.get());
        // Ordinary groups have no predicate and are kept, as are smart groups without one.
        const auto predicate = smart ? smart->predicate() : std::nullopt;
        if (!predicate || !predicate->usesKeyPath("relevance"))
            groups.append(group);
    }
    return groups;
}

void removeFromTree(const KTGroup::Ptr& group, const KTGroup::Asset& asset)
{
    group->removeAsset(asset);
    // Goes down through all levels, because the asset may be filed in more than one group.
    for (const KTGroup::Ptr& child : group->childGroups())
        removeFromTree(child, asset);
}

KTGroup::List createVariableGroups()
{
    KTGroup::List groups;
    // There are no default groups here: with nothing stored the list is empty.
    for (const Value& form : UserDefaults::standard().value(KTLibraryVariableGroups).toArray())
        groups.append(KTGroup::createWithPropertyListRepresentation<KTVariablesUserGroup>(form.toDictionary()));
    return groups;
}

} // namespace

namespace {

KTLibrary* library = nullptr;

} // namespace

void KTLibrary::resetSharedForTesting()
{
    // Only the pointer is forgotten. References handed out before stay valid, and the next call of
    // sharedLibrary builds a new library.
    library = nullptr;
}

KTLibrary& KTLibrary::sharedLibrary()
{
    if (!library) {
        // The pointer is set before fill() runs, so code that asks for the shared library during
        // the filling gets this one. Filling it in the constructor would make such a call start
        // building a second.
        library = new KTLibrary(Unfilled {});
        library->fill();
        // Whoever hears of the filter may ask for the library too.
        if (const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForMainBundle())
            KTActionRegistry::sharedActionRegistry().setApplicationDefinitionAsActionFilter(definition);
    }
    return *library;
}

KTLibrary::KTLibrary() : KTLibrary(Unfilled {})
{
    // For a library of one's own, which no call of sharedLibrary returns; it can therefore be
    // filled at once.
    fill();
}

KTLibrary::KTLibrary(Unfilled)
    : m_organizationStyle(Style(UserDefaults::standard().value(KTLibraryOrganizationStyle).toInteger()))
{
}

void KTLibrary::fill()
{
    // Comes before the observers are set up, so actions announced while loading are not filed one
    // by one. The holders are built later and find them in the registry.
    KTActionRegistry::sharedActionRegistry().loadDefinitionFileActions();
    m_additionObservation = NotificationCenter::observe(KTActionRegistryDidAddActionNotification,
        [this](const Notification& notification) { registryDidAddAction(notification.object); });
    m_filterObservation = NotificationCenter::observe(
        KTActionRegistryDidChangeFilteringNotification, [this](const Notification&) { registryDidChangeFiltering(); });
}

KTLibraryTree& KTLibrary::actionsLibrary()
{
    if (!m_actionsLibrary) {
        // The member is set before the update, which returns at once while there is no tree.
        m_actionsLibrary = std::make_shared<KTLibraryTree>(KTLibraryActionGroups, createActionGroups());
        updateActionsRoot();
    }
    return *m_actionsLibrary;
}

KTLibraryTree& KTLibrary::variablesLibrary()
{
    if (!m_variablesLibrary) {
        m_variablesLibrary = std::make_shared<KTLibraryTree>(KTLibraryVariableGroups, createVariableGroups());
        updateVariablesRoot();
    }
    return *m_variablesLibrary;
}

// The tree is taken as it is, without filling its root groups. After null, the next call of
// actionsLibrary builds a new one.
void KTLibrary::setActionsLibrary(std::shared_ptr<KTLibraryTree> tree)
{
    m_actionsLibrary = std::move(tree);
}

void KTLibrary::setVariablesLibrary(std::shared_ptr<KTLibraryTree> tree)
{
    m_variablesLibrary = std::move(tree);
}

void KTLibrary::updateActionsRoot()
{
    // Nothing to do before the tree is first asked for, as actionsLibrary fills it on creation.
    // This also avoids building a holder that nobody has looked at.
    if (!m_actionsLibrary)
        return;
    KTGroup::List groups;
    if (m_organizationStyle == Style::ByCategory)
        groups = categoriesGroup()->childGroups();
    else if (m_organizationStyle == Style::ByApplication)
        groups = applicationsGroup()->childGroups();
    // The tree gets the very groups that the holder owns, not copies, so an action filed in the
    // holder is in the tree's group too.
    m_actionsLibrary->setRootGroups(groups);
}

void KTLibrary::updateVariablesRoot()
{
    if (!m_variablesLibrary)
        return;
    auto& registry = KTVariablesRegistry::sharedVariablesRegistry();
    QList<KTVariableGrouping> groupings;
    // While actions are filtered, the groupings by category are left out and only those by
    // application remain.
    if (!KTActionRegistry::sharedActionRegistry().isFilteringActions())
        groupings = registry.variablesByCategory();

    KTGroup::List groups;
    for (const KTVariableGrouping& grouping : groupings + registry.variablesByApplication()) {
        // New group objects on each update, so pointers to the earlier root groups no longer lead
        // to what the tree shows.
        groups.append(std::make_shared<KTGroup>(grouping.name, grouping.smallIcon, grouping.largeIcon));
        groups.last()->setType(grouping.type);
        for (const auto& variable : grouping.variables)
            groups.last()->addAsset(variable);
    }
    m_variablesLibrary->setRootGroups(groups);
}

void KTLibrary::setOrganizationStyle(OrganizationStyle style)
{
    // exchange returns the old style, so choosing the current one again neither writes the setting
    // nor rebuilds the root.
    if (std::exchange(m_organizationStyle, style) == style)
        return;
    UserDefaults::standard().set(KTLibraryOrganizationStyle, qint64(style));
    // The holder of the former style is kept, so switching back does not organize the actions
    // again.
    updateActionsRoot();
}

KTAbstractActionList KTLibrary::actions()
{
    KTAbstractActionList actions = KTActionRegistry::sharedActionRegistry().regularActions();
    // Works on a local list, so the registry keeps its deprecated actions and only the library
    // stops offering them.
    actions.removeIf(std::mem_fn(&KTAbstractAction::isDeprecated));
    return actions;
}

const KTGroup::Ptr& KTLibrary::categoriesGroup()
{
    // Built on first use and kept until the filter changes or another holder is set.
    if (!m_categoriesGroup)
        m_categoriesGroup = createHolder("By Category", Style::ByCategory);
    return m_categoriesGroup;
}

const KTGroup::Ptr& KTLibrary::applicationsGroup()
{
    if (!m_applicationsGroup)
        m_applicationsGroup = createHolder(_KTKestruneFrameworkString("Library", "Library"), Style::ByApplication);
    return m_applicationsGroup;
}

// After null, the holder is built anew from the registry the next time it is needed: at once if
// this style is showing in a tree, otherwise on the next request.
void KTLibrary::setCategoriesGroup(const KTGroup::Ptr& holder)
{
    m_categoriesGroup = holder;
    updateActionsRoot();
}

void KTLibrary::setApplicationsGroup(const KTGroup::Ptr& holder)
{
    m_applicationsGroup = holder;
    updateActionsRoot();
}

KTGroup::Assets KTLibrary::actionsForApplication(const QString& name)
{
    // Looks in the groups by application whatever the current style, building them if need be. The
    // name is the one displayed; an unknown one gives an empty list.
    const KTGroup::Ptr group = applicationsGroup()->firstChildGroupWithDisplayName(name);
    return group ? group->assets() : KTGroup::Assets();
}

void KTLibrary::removeAction(const std::shared_ptr<KTAbstractAction>& action)
{
    // Not used again, but it has to live until the function returns, so that the update spans all
    // the removals.
    const Subscription update = m_actionsLibrary ? m_actionsLibrary->beginUpdate() : Subscription();
    if (m_actionsLibrary) {
        for (const auto& group : m_actionsLibrary->groups())
            removeFromTree(group, action);
    }
    // The groups of the other style are not in the tree, and come back with it.
    for (const KTGroup::Ptr& holder : { m_categoriesGroup, m_applicationsGroup }) {
        // A holder that was not asked for yet is null and has nothing to remove.
        if (holder)
            removeFromTree(holder, action);
    }
}

// The path supplies just the date. It goes to each regular action that is still a plain
// KTProxyAction and has no date yet, whichever path that action came from.
void KTLibrary::setDatesForNewActionsInPath(const QString& path)
{
    const QDateTime modified = QFileInfo(path).lastModified().toUTC();
    // A path that does not exist has no valid time, and then no date is stored.
    if (!modified.isValid())
        return;
    auto& registry = KTActionRegistry::sharedActionRegistry();
    KTActionMetadataStore& store = registry.actionMetadataCache();
    constexpr const char* key = KTActionMetadataStore::DateAddedKey;
    for (const auto& action : registry.regularActions()) {
        // Asking the action itself would record the date on which the caches first saw its bundle.
        if (typeid(*action) != typeid(KTProxyAction)
            || store.valueForKeyForActionWithBundleIdentifier(key, action->bundleIdentifier()).isNumber())
            continue;
        store.setValueForKeyForActionWithBundleIdentifier(
            double(modified.toMSecsSinceEpoch()) / 1000, key, action->bundleIdentifier());
    }
}

// Files each action under all of its categories or applications. Groups already in the holder are
// used again, so this serves both to fill an empty holder and to add one action to a full one.
void KTLibrary::organizeActions(const KTAbstractActionList& actions, OrganizationStyle style, KTGroup& holder)
{
    const bool isByCategory = style == Style::ByCategory;
    QHash<QString, KTGroup::Ptr> groupsByValue;
    const auto groupFor = [&](const QString& value, const KTAbstractAction& action) {
        // A reference into the hash, so whatever is found or created below is remembered and the
        // holder is searched once for each different value.
        KTGroup::Ptr& group = groupsByValue[value];
        // Different values can mean one category: after "KTCategoryMusic" has created the Music
        // group, "Audio" is new to the hash but finds that group by its display name.
        if (!group)
            group
                = holder.firstChildGroupWithDisplayName(isByCategory ? KTCategory::named(value).displayName() : value);
        if (!group) {
            // The first action filed under an application also decides the icon, as the
            // untranslated name is taken from it.
            group
                = isByCategory ? createCategoryGroup(KTCategory::named(value)) : createApplicationGroup(value, action);
            holder.addChildGroup(group);
        }
        return group;
    };

    for (const auto& action : actions) {
        QStringList values = isByCategory ? action->categories() : action->applications();
        // An action that names nothing goes under the name of the Other category, which
        // createApplicationGroup recognises.
        if (values.isEmpty())
            values.append(KTCategory::named({}).displayName());
        const QString identifier = action->bundleIdentifier();
        for (const QString& value : std::as_const(values)) {
            // Two values of one action may lead to the same group, such as "Audio" and "Music";
            // the check of the identifier then keeps the action from appearing twice.
            const auto group = groupFor(value, *action);
            // The identifier alone decides for an installed action, which saves a look-up in large groups.
            group->addAssetUnlessIdentifierIsHeld(action, identifier);
        }
    }
}

void KTLibrary::registryDidAddAction(const Value& announcement)
{
    const auto added = announcement["KTAction"].as<KTAbstractAction>();
    // The announced action is not filed itself. The registry is asked which regular action now has
    // its identifier, and if there is none the library stays unchanged.
    const auto action = added
        ? KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(added->bundleIdentifier())
        : nullptr;
    if (!action)
        return;
    // Only holders that exist need the action; one built later gets it from the registry.
    if (m_applicationsGroup)
        fileInPlaceOfEarlier(action, Style::ByApplication, *m_applicationsGroup);
    if (m_categoriesGroup)
        fileInPlaceOfEarlier(action, Style::ByCategory, *m_categoriesGroup);
    updateActionsRoot();
}

void KTLibrary::registryDidChangeFiltering()
{
    // Both must go before the update, which would otherwise show the old groups again. The holder
    // of the current style is rebuilt there if a tree exists, the other when it is next asked for.
    m_applicationsGroup.reset();
    m_categoriesGroup.reset();
    updateActionsRoot();
    updateVariablesRoot();
}

} // namespace kestrune
