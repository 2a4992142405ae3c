#include "Engine/Actions/Registry/Cache/KTValidatedCacheLocationEntry.h"

#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/Objects/Format.h"

namespace kestrune {

std::shared_ptr<KTValidatedCacheLocationEntry> KTValidatedCacheLocationEntry::create(
    const QString& locationPath, const BinaryPropertyList::Node& stored, Error* error)
{
    std::shared_ptr<KTValidatedCacheLocationEntry> entry(new KTValidatedCacheLocationEntry(locationPath, stored));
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
    m_stored[KTCacheLocationKey::Actions].visitEntries([this](const BinaryPropertyList::Node::EntryReferences& entry) {
        if (!entry.key)
            return;
        m_placesByKeyReference.emplace_back(entry.keyReference, qsizetype(m_storedActions.size()));
        m_storedActions.push_back({ *entry.key, entry.valueReference });
    });
    std::ranges::sort(m_placesByKeyReference);
    m_regularIdentifiers = identifiersOfType(KTActionType::Regular);
    for (const auto& [identifier, place] : std::as_const(m_regularIdentifiers.list)) {
        if (place >= 0)
            m_storedActions[size_t(place)].isRegular = true;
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

qsizetype KTValidatedCacheLocationEntry::placeOfIdentifier(const QString& identifier) const
{
    std::call_once(m_placesByIdentifierMade, [this] {
        m_placesByIdentifier.reserve(qsizetype(m_storedActions.size()));
        for (size_t place = 0; place < m_storedActions.size(); ++place)
            m_placesByIdentifier.insert(m_storedActions[place].identifier, qsizetype(place));
    });
    return m_placesByIdentifier.value(identifier, -1);
}

KTValidatedCacheLocationEntry::Identifiers KTValidatedCacheLocationEntry::identifiersOfType(KTActionType type) const
{
    const BinaryPropertyList::Node list = m_stored[KTCacheLocationKey::Identifiers][identifierOfActionType(type)];
    Identifiers identifiers;
    const auto add = [&](const QString& identifier, qsizetype place) {
        if (identifier.isEmpty())
            return;
        identifiers.list.append({ identifier, place });
        identifiers.areAllStored &= place >= 0;
    };
    const QList<quint64> members = list.memberReferences();
    if (members.isEmpty()) {
        for (const QString& identifier : list.value().toStringList())
            add(identifier, placeOfIdentifier(identifier));
        return identifiers;
    }

    identifiers.list.reserve(members.size());
    for (const quint64 member : members) {
        // Thousands of identifiers are then held once, by the stored actions.
        const auto known = std::ranges::lower_bound(
            m_placesByKeyReference, member, {}, [](const auto& entry) { return entry.first; });
        if (known != m_placesByKeyReference.end() && known->first == member) {
            add(m_storedActions[size_t(known->second)].identifier, known->second);
        } else if (const auto text = m_stored.at(member).value().asString()) {
            // A file of another writer may hold the same text twice.
            add(*text, placeOfIdentifier(*text));
        }
    }
    return identifiers;
}

std::shared_ptr<KTProxyAction> KTValidatedCacheLocationEntry::regularActionAt(qsizetype place)
{
    if (place < 0)
        return nullptr;
    StoredAction& action = m_storedActions[size_t(place)];
    if (!action.isRegular)
        return nullptr;
    if (!action.proxy)
        action.proxy = std::make_shared<KTProxyAction>(weakFrom(this), action.identifier, place);
    return action.proxy;
}

std::shared_ptr<KTProxyAction> KTValidatedCacheLocationEntry::actionWithBundleIdentifier(const QString& identifier)
{
    return regularActionAt(placeOfIdentifier(identifier));
}

Value KTValidatedCacheLocationEntry::valueForKeyForStoredAction(const QString& key, qsizetype storedAction) const
{
    if (storedAction < 0 || size_t(storedAction) >= m_storedActions.size())
        return {};
    const auto node = m_stored.at(m_storedActions[size_t(storedAction)].reference);
    return node.entry(key, m_scalars).value(m_scalars);
}

QStringList KTValidatedCacheLocationEntry::stringsForKeyForStoredAction(
    const QString& key, qsizetype storedAction) const
{
    if (storedAction < 0 || size_t(storedAction) >= m_storedActions.size())
        return {};
    const auto node = m_stored.at(m_storedActions[size_t(storedAction)].reference);
    return node.entry(key, m_scalars).strings(m_scalars);
}

KTCacheLocationEntry::Proxies KTValidatedCacheLocationEntry::_generateActionsForActionType(KTActionType type)
{
    const bool isRegular = type == KTActionType::Regular;
    const Identifiers identifiers = isRegular ? m_regularIdentifiers : identifiersOfType(type);
    Proxies actions;
    actions.reserve(identifiers.list.size());
    for (const auto& [identifier, place] : identifiers.list) {
        actions.append(
            isRegular ? regularActionAt(place) : std::make_shared<KTProxyAction>(weakFrom(this), identifier, place));
    }
    return actions;
}

} // namespace kestrune
