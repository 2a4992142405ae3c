#pragma once

#include "Platform/Objects/Error.h"

#include <QHash>

namespace kestrune {

class Bundle;
struct ClassInfo;
class KTAbstractAction;
class KTAction;

/// Turns action bundles, and the entries that documents keep for them, into actions. Main thread only.
///
/// Every road to a bundle's code or scripts leads through `classForActionWithBundle`, which has the bundle assessed.
class KTActionLoader {
public:
    static KTActionLoader& sharedActionLoader();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    /// Rebuilds a saved action. An action can come with an error (-111, -112 or -216), which is then only a warning.
    /// No action always comes with an error.
    std::shared_ptr<KTAction> actionWithPropertyList(const Dictionary& propertyList, Error* error = nullptr);
    std::shared_ptr<KTAction> actionWithURL(const QUrl& url, Error* error = nullptr);
    /// A new action with the bundle's defaults. Null without an error for no bundle, for a blacklisted one, and when
    /// the action's class throws.
    std::shared_ptr<KTAction> actionWithBundle(const std::shared_ptr<Bundle>& bundle, Error* error = nullptr);
    /// The registry's action, which is usually a proxy, or else a new one from a bundle that is open in the process.
    std::shared_ptr<KTAbstractAction> actionWithBundleIdentifier(const QString& identifier, Error* error = nullptr);

    std::shared_ptr<Bundle> bundleForActionWithURL(const QUrl& url, Error* error = nullptr);
    std::shared_ptr<Bundle> bundleForActionWithBundleIdentifier(const QString& identifier);
    /// The installed bundle of the saved identifier, or else one of that identifier to which the saved path leads.
    /// One that lies outside the folders of installed actions must pass the assessment of a downloaded bundle: null
    /// then comes with the assessment's refusal. Null without an error when there is no such bundle.
    std::shared_ptr<Bundle> bundleForActionWithPropertyList(const Dictionary& propertyList, Error* refusal = nullptr);
    /// The same bundle, even when the assessment refuses it: the one that the user is asked to approve.
    std::shared_ptr<Bundle> bundleToApproveForActionWithPropertyList(const Dictionary& propertyList);

    /// Assesses the bundle, loads its code if it has any, and answers its action class. Null comes with an error.
    const ClassInfo* classForActionWithBundle(const Bundle& bundle, Error* error = nullptr);
    /// False, and a line in the log, for an identifier in the user default "KTActionBlacklist".
    bool shouldLoadActionWithIdentifier(const QString& identifier);

    // What a bundle says of itself. None of these loads anything.

    /// A new definition; nothing for a bundle without an Info.plist.
    std::optional<Dictionary> definitionForActionWithBundle(const Bundle& bundle);
    /// What the cache keeps of an action; nothing for a bundle without "KTName".
    std::optional<Dictionary> cachingDictionaryForActionBundle(const Bundle& bundle);
    void generateLocalizedApplicationNamesForDefinition(Dictionary definition, const Bundle& bundle);
    void generateLocalizedCategoryNamesForDefinition(Dictionary definition, const Bundle& bundle);
    void generateLocalizedKeywordsForDefinition(Dictionary definition, const Bundle& bundle);
    /// A picture, or an application whose icon the action borrows.
    QUrl resolvedIconURLForActionBundle(const Bundle& bundle);

    // What an action needs of the computer. None of these loads a proxy's action.

    /// One error for each of the action's required resources that is missing, in their order.
    QList<Error> validationErrorsForActionResourcesWithAction(const KTAbstractAction& action);
    Error validateFileResourcesForAction(const KTAbstractAction& action, const Dictionary& resource);
    Error validateApplicationResourcesForAction(const KTAbstractAction& action, const Dictionary& resource);
    Error validateCreatorResourcesForAction(const KTAbstractAction& action, const Dictionary& resource);
    Error validateActionResourcesForAction(const KTAbstractAction& action, const Dictionary& resource);
    /// An error when the action's warning offers another action that is not installed.
    Error validateWarningActionsForAction(const KTAbstractAction& action);

private:
    KTActionLoader() = default;

    bool isActionAvailable(const QString& identifier);
    std::shared_ptr<Bundle> findBundleForActionWithPropertyList(
        const Dictionary& propertyList, bool isAssessed, Error* refusal);

    /// By identifier, as first seen: nothing for an application that is not installed, and an empty version for one
    /// that does not say.
    QHash<QString, std::optional<QString>> m_applicationVersions;
    /// The actions met so far while one requirement is followed through those of the required actions.
    QHash<QString, bool> m_availableActions;
};

} // namespace kestrune
