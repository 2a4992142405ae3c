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
{
    for (const QString& identifier : identifiersOfType(KTActionType::Regular))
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
    const auto isStored = [this](const QString& identifier) { return m_storedActions.contains(identifier); };
    if (!std::all_of(m_regularActions.keyBegin(), m_regularActions.keyEnd(), isStored))
        return "Cache format is not correct.";
    return {};
}

QStringList KTValidatedCacheLocationEntry::identifiersOfType(KTActionType type) const
{
    QStringList identifiers
        = m_stored[KTCacheLocationKey::Identifiers][identifierOfActionType(type)].value().toStringList();
    identifiers.removeAll(QString());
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
    return m_storedActions.value(identifier)[key].value();
}

KTCacheLocationEntry::Proxies KTValidatedCacheLocationEntry::_generateActionsForActionType(KTActionType type)
{
    Proxies actions;
    for (const QString& identifier : identifiersOfType(type)) {
        actions.append(type == KTActionType::Regular ? actionWithBundleIdentifier(identifier)
                                                     : std::make_shared<KTProxyAction>(weakFrom(this), identifier));
    }
    return actions;
}

} // namespace kestrune
