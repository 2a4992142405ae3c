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
{
    const QHash<QString, BinaryPropertyList::Node> actions = m_stored[KTCacheLocationKey::Actions].entries();
    m_storedActions.reserve(actions.size());
    for (auto action = actions.cbegin(); action != actions.cend(); ++action)
        m_storedActions.insert(action.key(), { action.value() });
    m_regularIdentifiers = identifiersOfType(KTActionType::Regular);
    for (const QString& identifier : std::as_const(m_regularIdentifiers.list)) {
        if (const auto action = m_storedActions.find(identifier); action != m_storedActions.end())
            action->isRegular = true;
    }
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
    const auto action = m_storedActions.find(identifier);
    if (action == m_storedActions.end() || !action->isRegular)
        return nullptr;
    if (!action->proxy)
        action->proxy = std::make_shared<KTProxyAction>(weakFrom(this), action.key());
    return action->proxy;
}

Value KTValidatedCacheLocationEntry::valueForKeyForActionWithBundleIdentifier(
    const QString& key, const QString& identifier) const
{
    const auto stored = m_storedActions.constFind(identifier);
    return stored == m_storedActions.cend() ? Value() : stored->node.entry(key, m_scalars).value(m_scalars);
}

QStringList KTValidatedCacheLocationEntry::stringsForKeyForActionWithBundleIdentifier(
    const QString& key, const QString& identifier) const
{
    const auto stored = m_storedActions.constFind(identifier);
    return stored == m_storedActions.cend() ? QStringList() : stored->node.entry(key, m_scalars).strings(m_scalars);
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
