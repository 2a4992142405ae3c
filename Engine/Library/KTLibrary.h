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

    KTLibraryTree& actionsLibrary();
    KTLibraryTree& variablesLibrary();

    OrganizationStyle organizationStyle() const { return m_organizationStyle; }
    void setOrganizationStyle(OrganizationStyle style);

    /// The registry's regular actions that are not deprecated.
    static KTAbstractActionList actions();
    /// Each holds the groups of one organization style.
    const KTGroup::Ptr& categoriesGroup();
    const KTGroup::Ptr& applicationsGroup();
    KTGroup::Assets actionsForApplication(const QString& name);
    /// Takes the action out of the top-level groups.
    void removeAction(const std::shared_ptr<KTAbstractAction>& action);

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
    Subscription m_additionObservation;
    Subscription m_filterObservation;
};

} // namespace kestrune
