/*
 * Stores a user's group of actions and rebuilds it, and makes new custom actions for it. The
 * stored form holds IDs in place of actions: a UUID for a custom action, a bundle identifier for
 * any other. On loading, each ID goes through actionWithStoredID, which tries a file of that name
 * before it asks the shared registry. Nested groups are stored whole, and their class name decides
 * which type is rebuilt.
 */
#include "Application/KTActionsUserGroup.h"

#include "Application/KTSmartGroup.h"
#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QFileInfo>

namespace kestrune {

KTActionsUserGroup::KTActionsUserGroup(const QString& name) : KTGroup(name)
{
    // KTGroup starts out read-only, and isUserGroup answers from that flag.
    setReadOnly(false);
}

KTGroup::Ptr KTActionsUserGroup::groupWithPropertyListRepresentation(const Dictionary& form)
{
    if (form[KTGroupKey::ClassName] == "KTSmartGroup")
        return createWithPropertyListRepresentation<KTSmartGroup>(form);
    return createWithPropertyListRepresentation<KTActionsUserGroup>(form);
}

std::shared_ptr<KTAction> KTActionsUserGroup::addCustomAction(const Dictionary& definition)
{
    // The UUID is new on each call, so adding one definition twice gives two separate custom
    // actions.
    const Dictionary custom = Dictionary {
        { KTActionKey::BundleIdentifier, definition[KTActionKey::BundleIdentifier] },
        { KTActionKey::UUID, createUUID() },
        { "parameters", definition[KTActionKey::Parameters] },
        { KTActionKey::Comment, nilIfEmpty(definition[KTActionKey::Comment].toString()) },
        { KTActionKey::VariablePropertyLists, nilIfEmpty(definition[KTActionKey::VariablePropertyLists].toArray()) },
        { "ParameterProperties", definition[KTActionKey::ParameterProperties] },
    }.deepCopy();

    auto& registry = KTActionRegistry::sharedActionRegistry();
    auto action = registry.customActionFromCustomActionDictionary(custom.deepCopy());
    // Nothing has been registered or added up to here, so a definition that yields no action
    // leaves no trace.
    if (!action)
        return nullptr;
    action->setCustomAction(true);
    registry.addCustomActionDictionary(custom);
    addAsset(action);
    return action;
}

Dictionary KTActionsUserGroup::propertyListRepresentation() const
{
    Array ids;
    for (const Asset& asset : assets()) {
        if (const auto action = std::dynamic_pointer_cast<KTAbstractAction>(asset))
            ids.append(action->isCustomAction() ? action->realAction()->UUID() : action->bundleIdentifier());
    }
    Dictionary form = storedTree();
    form.set(KTGroupKey::Children, nilIfEmpty(ids));
    return form;
}

void KTActionsUserGroup::load(const Dictionary& form)
{
    for (const Value& child : form[KTGroupKey::ChildGroups].toArray())
        addChildGroup(groupWithPropertyListRepresentation(child.toDictionary()));
    for (const QString& id : form[KTGroupKey::Children].toStringList()) {
        // An ID that finds no action is passed over, and an action found twice is added once. The
        // next stored form is written from the assets, so it lacks both the lost ID and the
        // repeat.
        if (const Asset action = actionWithStoredID(id); action && !containsAsset(action))
            addAsset(action);
    }
    setIsExpanded(form[KTGroupKey::IsExpanded].toBool());
}

/// The ID names the file of a custom action, or else is a bundle identifier.
KTGroup::Asset KTActionsUserGroup::actionWithStoredID(const QString& id) const
{
    auto& registry = KTActionRegistry::sharedActionRegistry();
    const QString path = Files::join(KTAction::customActionsDirectory(), id);
    if (!Files::isPlainName(id) || !QFileInfo::exists(path))
        return registry.regularActionWithBundleIdentifier(id);

    try {
        const auto dictionary = PropertyList::readFile(path).asDictionary();
        // A file that holds no dictionary gives null without a log entry; only an exception is
        // logged.
        const auto action = dictionary ? registry.customActionFromCustomActionDictionary(*dictionary) : nullptr;
        if (action)
            action->setCustomAction(true);
        return action;
    } catch (...) {
        // Ends here so that one unreadable file costs the group one action, and load goes on to
        // the next ID.
        Log::message("Could not load action in group %@ with ID %@: %@", name(), id, currentExceptionReason());
        return nullptr;
    }
}

} // namespace kestrune
