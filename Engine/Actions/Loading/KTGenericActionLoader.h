#pragma once

#include "Engine/Actions/KTAbstractAction.h"

namespace kestrune {

class Bundle;
class Image;
class KTApplicationDefinition;

/// Makes each application's own versions of the generic actions (find, filter and get selected items) that its
/// definition declares: first a `KTAppDefinitionProxyAction` for the library to list, and, once that is used, the real
/// action, made from the generic bundle and given the application. It keeps nothing. Main thread only.
///
/// An application's version is known by the generic bundle's identifier, a point and the application's name, such as
/// "com.vantrel.Kestrune.FindItems.Mail"; its definition keeps the generic identifier under
/// "KTGenericBundleIdentifier".
class KTGenericActionLoader {
public:
    static constexpr char GetSelectedItemsIdentifier[] = "com.vantrel.Kestrune.GetSelectedItems";
    static constexpr char FindItemsIdentifier[] = "com.vantrel.Kestrune.FindItems";
    static constexpr char FilterItemsIdentifier[] = "com.vantrel.Kestrune.FilterItems";

    static KTGenericActionLoader& sharedGenericActionLoader();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    /// The proxies of the actions that the definition declares, in its order. Empty when it declares none.
    KTAbstractActionList actionsFromApplicationDefinition(const std::shared_ptr<KTApplicationDefinition>& definition);
    KTAbstractActionList actionsFromQuenmarApplicationDefinition(
        const std::shared_ptr<KTApplicationDefinition>& definition);
    KTAbstractActionList actionsFromBrisalApplicationDefinition(
        const std::shared_ptr<KTApplicationDefinition>& definition);

    /// The generic bundle identifier that a key of the older or of the newer form names, or the empty string.
    static QString genericActionBundleIdentiferForBrisalKey(const QString& key);
    static QString genericActionBundleIdentiferForQuenmarKey(const QString& key);
    /// Whether the application's version of the generic action can run without input.
    static bool optionalKeyValueForGenericActionBundleIdentifier(const QString& identifier);
    /// The installed generic bundle, or else the one at its place among the system's actions. Null for an identifier
    /// that names no generic action.
    static std::shared_ptr<Bundle> genericActionBundleForIdentifier(const QString& identifier);

    /// What the proxy answers from: the name, identifiers, applications, keywords, types and description.
    std::optional<Dictionary> cachingDictionaryForDefinedActionWithGenericActionBundleIdentifier(
        const QString& identifier, const KTApplicationDefinition& definition);
    /// "Find %@ Items" and its siblings, with the application's name. Empty outside the three.
    QString nameForDefinedActionWithGenericActionBundleIdentifier(
        const QString& identifier, const KTApplicationDefinition& definition);
    /// The keywords that the definition gives the action, in either form.
    Value keywordsForDefinedActionWithGenericActionBundleIdentifier(
        const QString& identifier, const KTApplicationDefinition& definition);
    /// Each name as the bundle's Info.plist translates it, and "Unknown" for an empty one. Nothing for a value that
    /// is neither a text nor a list.
    static std::optional<Array> localizedApplicationNamesForValue(const Value& value, const Bundle* bundle);

    /// The application's icon, by its definition's icon name, a picture in the definition, or its names.
    Image actionIconForDefinition(const KTApplicationDefinition& definition, bool large);
    void setupGenericActionIconsWithDefinition(KTAction& action, const KTApplicationDefinition& definition);

    /// The real action for the application. Null when the bundle's class cannot be made, or the application lacks a
    /// resource that the action requires.
    std::shared_ptr<KTAction> definedActionWithGenericActionBundle(
        const std::shared_ptr<Bundle>& bundle, const std::shared_ptr<KTApplicationDefinition>& definition);

private:
    KTGenericActionLoader() = default;
};

} // namespace kestrune
