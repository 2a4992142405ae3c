#pragma once

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Library/KTLibraryTree.h"

namespace kestrune {

// User defaults.
inline constexpr char KTLibraryOrganizationStyle[] = "KTLibraryOrganizationStyle";
inline constexpr char KTLibraryActionGroups[] = "KTLibraryActionGroups";
inline constexpr char KTLibraryVariableGroups[] = "KTLibraryVariableGroups";

/// What the user browses: the installed actions and the variables, each as a tree of groups. A tree is built when it is
/// first asked for, and follows the registries from then on. No bundle is loaded for it, but those of custom actions.
///
/// Main thread only.
class KTLibrary {
public:
    /// The numbers are stored. Any other leaves the root without children.
    enum class OrganizationStyle : qint64 { ByCategory = 0, ByApplication = 1 };

    /// Made on first use, and filled only once it can be found: filling it may ask for it again.
    static KTLibrary& sharedLibrary();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();
    /// Reads the user's groups afresh. A program uses the shared one.
    KTLibrary();

    /// Built on first use. Whoever holds a tree may keep it past its replacement.
    KTLibraryTree& actionsLibrary();
    KTLibraryTree& variablesLibrary();
    /// Null drops the tree: the next use builds it afresh, with the user's groups as the defaults now hold them.
    void setActionsLibrary(std::shared_ptr<KTLibraryTree> tree);
    void setVariablesLibrary(std::shared_ptr<KTLibraryTree> tree);

    OrganizationStyle organizationStyle() const { return m_organizationStyle; }
    void setOrganizationStyle(OrganizationStyle style);

    /// The registry's regular actions that are not deprecated.
    static KTAbstractActionList actions();
    /// Each holds the groups of one organization style, and is built on first use.
    const KTGroup::Ptr& categoriesGroup();
    const KTGroup::Ptr& applicationsGroup();
    /// Null builds the holder afresh on its next use. The action tree's root then lists the holder of its style.
    void setCategoriesGroup(const KTGroup::Ptr& holder);
    void setApplicationsGroup(const KTGroup::Ptr& holder);
    KTGroup::Assets actionsForApplication(const QString& name);
    /// Takes the action out of every group that lists it, at any depth, and out of the holders.
    void removeAction(const std::shared_ptr<KTAbstractAction>& action);

    /// A list for the host to keep; the library itself puts nothing into it.
    KTAbstractActionList& mostRelevantActions() { return m_mostRelevantActions; }

    /// Gives the installed actions whose date of addition is not remembered yet the date of the file or folder, in
    /// place of the date on which the caches first see their bundles: for an installer's folder of new actions, for
    /// instance.
    static void setDatesForNewActionsInPath(const QString& path);

    /// Files the actions under children of the group, making those that are missing.
    static void organizeActions(const KTAbstractActionList& actions, OrganizationStyle style, KTGroup& holder);

private:
    struct Unfilled { };
    explicit KTLibrary(Unfilled);
    void fill();

    void updateActionsRoot();
    void updateVariablesRoot();
    void registryDidAddAction(const Value& announcement);
    void registryDidChangeFiltering();

    OrganizationStyle m_organizationStyle;
    KTGroup::Ptr m_categoriesGroup;
    KTGroup::Ptr m_applicationsGroup;
    std::shared_ptr<KTLibraryTree> m_actionsLibrary;
    std::shared_ptr<KTLibraryTree> m_variablesLibrary;
    KTAbstractActionList m_mostRelevantActions;
    Subscription m_additionObservation;
    Subscription m_filterObservation;
};

} // namespace kestrune
