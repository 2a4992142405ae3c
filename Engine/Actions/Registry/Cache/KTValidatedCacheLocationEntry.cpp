#include "Engine/Actions/Registry/Cache/KTValidatedCacheLocationEntry.h"

#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/Objects/Format.h"

namespace kestrune {

std::shared_ptr<KTValidatedCacheLocationEntry> KTValidatedCacheLocationEntry::create(
    const QString& locationPath, const BinaryPropertyList::Node& stored, Error* error)
{
    const std::shared_ptr<KTValidatedCacheLocationEntry> entry(new KTValidatedCacheLocationEntry(locationPath, stored));
    if (const QString reason = entry->reasonForBeingStale(); !reason.isEmpty()) {
        reportError(error, KTError(KTGeneralError, reason));
        return nullptr;
    }
    return entry;
}

KTValidatedCacheLocationEntry::KTValidatedCacheLocationEntry(
    const QString& locationPath, const BinaryPropertyList::Node& stored)
    : KTCacheLocationEntry(locationPath)
    , m_stored(stored)
    , m_storedActions(stored[KTCacheLocationKey::Actions].entries())
    , m_regularIdentifiers(identifiersOfType(KTActionType::Regular))
{
    m_regularActions.reserve(m_regularIdentifiers.list.size());
    for (const QString& identifier : std::as_const(m_regularIdentifiers.list))
        m_regularActions.insert(identifier, nullptr);
}

QString KTValidatedCacheLocationEntry::reasonForBeingStale() const
{
    for (const auto& [key, current] : modificationDates()) {
        const Value recorded = m_stored[key].value();
        if (!recorded.isNumber())
            return formatString("Modification date key %@ not found.", key);
        if (recorded != current)
            return formatString("Location %@ has been modified.", locationPath());
    }
    if (!m_regularIdentifiers.areAllStored)
        return "Cache format is not correct.";
    return {};
}

KTValidatedCacheLocationEntry::Identifiers KTValidatedCacheLocationEntry::identifiersOfType(KTActionType type) const
{
    Identifiers identifiers {
        m_stored[KTCacheLocationKey::Identifiers][identifierOfActionType(type)].value().toStringList()
    };
    identifiers.list.removeAll(QString());
    // Thousands of identifiers are then held once, by the keys of the stored actions.
    for (QString& identifier : identifiers.list) {
        const auto stored = m_storedActions.constFind(identifier);
        if (stored == m_storedActions.cend())
            identifiers.areAllStored = false;
        else
            identifier = stored.key();
    }
    return identifiers;
}

std::shared_ptr<KTProxyAction> KTValidatedCacheLocationEntry::actionWithBundleIdentifier(const QString& identifier)
{
    const auto action = m_regularActions.find(identifier);
    if (action == m_regularActions.end())
        return nullptr;
    if (!*action)
        *action = std::make_shared<KTProxyAction>(weakFrom(this), identifier);
    return *action;
}

Value KTValidatedCacheLocationEntry::valueForKeyForActionWithBundleIdentifier(
    const QString& key, const QString& identifier) const
{
    const auto stored = m_storedActions.constFind(identifier);
    return stored == m_storedActions.cend() ? Value() : (*stored)[key].value(m_scalars);
}

QStringList KTValidatedCacheLocationEntry::stringsForKeyForActionWithBundleIdentifier(
    const QString& key, const QString& identifier) const
{
    const QStringList strings = valueForKeyForActionWithBundleIdentifier(key, identifier).toStringList();
    if (strings.isEmpty())
        return strings;
    const std::lock_guard lock(m_stringListsLock);
    if (const auto known = m_stringLists.constFind(strings); known != m_stringLists.cend())
        return *known;
    m_stringLists.insert(strings);
    return strings;
}

KTCacheLocationEntry::Proxies KTValidatedCacheLocationEntry::_generateActionsForActionType(KTActionType type)
{
    const QStringList identifiers
        = type == KTActionType::Regular ? m_regularIdentifiers.list : identifiersOfType(type).list;
    Proxies actions;
    actions.reserve(identifiers.size());
    for (const QString& identifier : identifiers) {
        actions.append(type == KTActionType::Regular ? actionWithBundleIdentifier(identifier)
                                                     : std::make_shared<KTProxyAction>(weakFrom(this), identifier));
    }
    return actions;
}

} // namespace kestrune
