/*
 * Serves a location's actions from the cache file, and checks a stored action's bundle only when
 * that action is looked up or a whole list is needed. A stored action is known throughout by its
 * place, its index in m_storedActions; -1 stands for an action that has none, such as one read
 * from disk. A check moves a place from Unchecked to Current or Changed, and a changed bundle is
 * read again if it still exists. If the folder itself has changed, takeFolderChange lists it once,
 * and that listing then replaces the file's identifiers as the source of the lists. m_hasChanges
 * records that the file no longer matches, which makes writing build a new dictionary.
 */
#include "Engine/Actions/Registry/Cache/KTValidatedCacheLocationEntry.h"

#include "Engine/Actions/Loading/KTActionInfoKeys.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/Objects/Format.h"

#include <QFileInfo>
#include <QSet>

namespace kestrune {

// Null, with the reason in the error, if the stored data cannot be used. A folder that merely
// changed is no such reason: its unchanged bundles are still served from the file, and just the
// new ones are read.
std::shared_ptr<KTValidatedCacheLocationEntry> KTValidatedCacheLocationEntry::create(
    const QString& locationPath, const BinaryPropertyList::Node& stored, Error* error)
{
    std::shared_ptr<KTValidatedCacheLocationEntry> entry(new KTValidatedCacheLocationEntry(locationPath, stored));
    QString reason;
    switch (entry->freshness(reason)) {
    case Freshness::Current:
        break;
    case Freshness::FolderChanged:
        entry->takeFolderChange();
        break;
    case Freshness::Stale:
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
        // The size before the push is the index that the new action will get. Places stay valid
        // because nothing is added to or removed from m_storedActions after this loop.
        m_placesByKeyReference.emplace_back(entry.keyReference, qsizetype(m_storedActions.size()));
        m_storedActions.push_back({ *entry.key, entry.valueReference });
    });
    // identifiersOfType searches this list by halves, so it must be sorted before the first call
    // below. The stored actions must be complete by then too, since placeOfIdentifier builds its
    // table from them just once.
    std::ranges::sort(m_placesByKeyReference);
    m_regularIdentifiers = identifiersOfType(KTActionType::Regular);
    for (const auto& [identifier, place] : std::as_const(m_regularIdentifiers.list)) {
        if (place >= 0)
            m_storedActions[size_t(place)].isRegular = true;
    }
}

KTValidatedCacheLocationEntry::Freshness KTValidatedCacheLocationEntry::freshness(QString& reason) const
{
    bool hasFolderChanged = false;
    for (const auto& [key, current] : modificationDates()) {
        // A date that the file lacks makes the entry stale even if the folder is missing now as
        // well. A folder that has a recorded date but is gone counts as changed.
        const Value recorded = m_stored[key].value();
        if (!recorded.isNumber()) {
            reason = formatString("Modification date key %@ not found.", key);
            return Freshness::Stale;
        }
        // The loop goes on after a difference, because a missing key further on must still win as
        // stale. Any difference counts, also a date that moved back.
        hasFolderChanged |= recorded != current;
    }
    // Covers the regular type alone. For the other types an identifier without a stored dictionary
    // is accepted, and currentActionsOfType deals with it.
    if (!m_regularIdentifiers.areAllStored) {
        reason = "Cache format is not correct.";
        return Freshness::Stale;
    }

    // Few bundles give no action, and one of them that was mended must be listed: they are checked at once.
    m_stored[KTCacheLocationKey::Rejected].visitEntries([&](const BinaryPropertyList::Node::EntryReferences& entry) {
        // The visit cannot be broken off, so the test of the reason comes first and spares the
        // stamps of the remaining bundles once one has changed. A bundle that was deleted has a
        // different stamp too.
        if (reason.isEmpty() && entry.key
            && m_stored.at(entry.valueReference).value(m_scalars) != Value(bundleStamp(*entry.key)))
            reason = formatString("Action %@ has been modified.", *entry.key);
    });
    if (!reason.isEmpty())
        return Freshness::Stale;
    return hasFolderChanged ? Freshness::FolderChanged : Freshness::Current;
}

void KTValidatedCacheLocationEntry::takeFolderChange()
{
    // Taken before the folder is read, so that a change during the reading shows at the next start.
    m_currentDates = modificationDates();
    // Known bundles are recognized by path, not by identifier, so that the listing below can tell
    // them from new ones without opening them.
    QHash<QString, qsizetype> placesByPath;
    placesByPath.reserve(qsizetype(m_storedActions.size()));
    for (qsizetype place = 0; place < qsizetype(m_storedActions.size()); ++place)
        placesByPath.insert(valueForKeyForStoredAction(KTCachingKey::BundlePath, place).toString(), place);
    const Dictionary storedRejected = m_stored[KTCacheLocationKey::Rejected].value().toDictionary();

    std::vector<bool> isListed(m_storedActions.size());
    m_listing.emplace();
    for (const KTActionType type : KTActionTypes) {
        for (const QString& path : bundlesOfType(kestruneDirectoryPath(), type)) {
            // A known bundle keeps its place and is not stamped here; isCurrent does that when the
            // action is wanted.
            if (const qsizetype place = placesByPath.value(path, -1); place >= 0) {
                isListed[size_t(place)] = true;
                (*m_listing)[size_t(type)].append({ path, place });
                continue;
            }
            const QString stamp = bundleStamp(path);
            // A path that the file lists as rejected under the same stamp is not read again. Null
            // then means rejected in both cases, and the bundle is recorded below.
            const auto action = storedRejected[path] == Value(stamp) ? nullptr : readBundle(path, stamp);
            if (!action) {
                m_rejected.set(path, stamp);
                continue;
            }
            m_addedByPath.insert(path, action);
            // The first in the order of the listing answers look-ups, as it also wins in the
            // lists.
            if (type == KTActionType::Regular && !m_addedByIdentifier.contains(action->bundleIdentifier()))
                m_addedByIdentifier.insert(action->bundleIdentifier(), action);
            (*m_listing)[size_t(type)].append({ path, -1 });
        }
    }
    // A stored action whose bundle is no longer in the folder becomes Changed with nothing reread,
    // so it drops out of lists and look-ups. If the bundle was only renamed, its new path was read
    // above, and a look-up finds it among the added ones.
    for (size_t place = 0; place < m_storedActions.size(); ++place) {
        if (!isListed[place])
            m_storedActions[place].state = StoredAction::State::Changed;
    }
    m_hasChanges = true;
}

qsizetype KTValidatedCacheLocationEntry::placeOfIdentifier(const QString& identifier) const
{
    // Built at the first need, which may be within the constructor. An unknown identifier gives
    // -1.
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
        // A single identifier without a stored action makes this false for the whole list.
        identifiers.areAllStored &= place >= 0;
    };
    const QList<quint64> members = list.memberReferences();
    // Without references to its members, the list is read as plain strings and each one is looked
    // up by its text.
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
        // The search gives the first reference that is not smaller, so equality must be tested.
        // With the pairs (5, 0) and (7, 2), member 7 gives place 2 without its text being decoded,
        // while member 6 also lands on (7, 2) and must be refused.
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
    // An identifier stored under another type has a place as well, but must not be answered as a
    // regular action.
    if (!action.isRegular)
        return nullptr;
    // Made once and kept, so that look-ups and listings share one proxy. It refers back weakly:
    // the entry owns the proxy, and a strong reference would keep both alive forever.
    if (!action.proxy)
        action.proxy = std::make_shared<KTProxyAction>(weakFrom(this), action.identifier, place);
    return action.proxy;
}

// Tries the stored action, then the same bundle read again, then bundles new in the folder, and
// last the rereads known by their new identifiers. Only the bundle stored under this identifier is
// checked on the way.
std::shared_ptr<KTProxyAction> KTValidatedCacheLocationEntry::actionWithBundleIdentifier(const QString& identifier)
{
    const qsizetype place = placeOfIdentifier(identifier);
    if (place >= 0 && isCurrent(place))
        return regularActionAt(place);
    if (place >= 0) {
        const auto& reread = m_storedActions[size_t(place)].reread;
        // The bundle may have a new identifier by now. If it went from "a" to "b", a look-up of
        // "a" must not return it.
        if (reread && reread->bundleIdentifier() == identifier && m_storedActions[size_t(place)].isRegular)
            return reread;
    }
    if (const auto added = m_addedByIdentifier.value(identifier))
        return added;
    // A bundle whose identifier was changed in place is found once every bundle has been checked, which a listing
    // does, and a look-up that no location answers: checking them all at each look-up of an action of another
    // location would cost a run as much as a listing.
    return m_rereadByIdentifier.value(identifier);
}

std::shared_ptr<KTProxyAction> KTValidatedCacheLocationEntry::actionWithBundleIdentifierCheckingEveryBundle(
    const QString& identifier)
{
    // Fills m_rereadByIdentifier, which the look-up consults last. The check does its work once,
    // so repeated look-ups that fail do not stamp the bundles again.
    checkEveryAction();
    return actionWithBundleIdentifier(identifier);
}

bool KTValidatedCacheLocationEntry::isCurrent(qsizetype place)
{
    StoredAction& action = m_storedActions[size_t(place)];
    // The outcome is kept, so a bundle is stamped at most once here in the entry's life, and a
    // later edit shows at the next start.
    if (action.state == StoredAction::State::Unchecked) {
        const QString path = valueForKeyForStoredAction(KTCachingKey::BundlePath, place).toString();
        const QString stamp = path.isEmpty() ? QString() : bundleStamp(path);
        // Without a stored path there is nothing to compare or to read again, so the action counts
        // as changed and gives no proxy.
        if (!path.isEmpty() && valueForKeyForStoredAction(KTCacheLocationKey::BundleStamp, place) == Value(stamp)) {
            action.state = StoredAction::State::Current;
        } else {
            action.state = StoredAction::State::Changed;
            m_hasChanges = true;
            // One that is gone has changed its folder too, unless it was a link to a bundle elsewhere.
            if (!path.isEmpty() && QFileInfo::exists(path) && !(action.reread = readBundle(path, stamp)))
                m_rejected.set(path, stamp);
        }
    }
    return action.state == StoredAction::State::Current;
}

void KTValidatedCacheLocationEntry::checkEveryAction()
{
    // The flag is set before the work begins, because currentActionsOfType below calls this method
    // again and must return from it at once instead of recursing.
    if (std::exchange(m_hasCheckedEveryAction, true))
        return;
    for (qsizetype place = 0; place < qsizetype(m_storedActions.size()); ++place)
        isCurrent(place);
    // If nothing changed, the stored identifiers still hold, and making the proxies of every
    // regular action would be wasted.
    if (!m_hasChanges)
        return;
    // Place -1 marks the actions that were read from disk. The others are found through
    // placeOfIdentifier and need no entry here.
    for (const auto& [action, place] : currentActionsOfType(KTActionType::Regular)) {
        if (place < 0)
            m_rereadByIdentifier.insert(action->bundleIdentifier(), action);
    }
}

// Gives each action with its place, or with -1 if it was read from disk. Everything is checked
// first, since whether duplicates must be looked for depends on m_hasChanges.
QList<std::pair<std::shared_ptr<KTProxyAction>, qsizetype>> KTValidatedCacheLocationEntry::currentActionsOfType(
    KTActionType type)
{
    checkEveryAction();
    const bool isRegular = type == KTActionType::Regular;
    const Identifiers identifiers = isRegular ? m_regularIdentifiers : identifiersOfType(type);
    QList<std::pair<std::shared_ptr<KTProxyAction>, qsizetype>> actions;
    actions.reserve(identifiers.list.size());
    QSet<QString> taken;
    const auto add = [&](const std::shared_ptr<KTProxyAction>& action, qsizetype place) {
        if (!action)
            return;
        // As in a folder that is read, the first action of an identifier wins. The file's own are all different.
        if (m_hasChanges) {
            const qsizetype count = taken.size();
            // QSet does not report whether the value was new, so an unchanged size tells that the
            // identifier was taken already.
            if (taken.insert(action->bundleIdentifier()); taken.size() == count)
                return;
        }
        actions.append({ action, place });
    };
    const auto addStored = [&](qsizetype place) {
        // A changed action is replaced by its reread in the same position, which keeps the order
        // of precedence; if there is none, add ignores the null.
        if (!isCurrent(place))
            add(m_storedActions[size_t(place)].reread, -1);
        else if (isRegular)
            add(regularActionAt(place), place);
        else
            add(std::make_shared<KTProxyAction>(weakFrom(this), m_storedActions[size_t(place)].identifier, place),
                place);
    };
    // The folder's own order applies here, with known and new bundles mixed, because the
    // identifiers in the file say nothing of the new ones.
    if (m_listing) {
        for (const auto& [path, place] : (*m_listing)[size_t(type)]) {
            if (place >= 0)
                addStored(place);
            else
                add(m_addedByPath.value(path), -1);
        }
        return actions;
    }
    // An identifier of another type than regular may lack a stored action. Its proxy gets place
    // -1, for which valueForKeyForStoredAction answers nil.
    for (const auto& [identifier, place] : identifiers.list) {
        if (place >= 0)
            addStored(place);
        else if (isRegular)
            add(regularActionAt(place), place);
        else
            add(std::make_shared<KTProxyAction>(weakFrom(this), identifier, place), place);
    }
    return actions;
}

Dictionary KTValidatedCacheLocationEntry::propertyListRepresentation()
{
    // With no change found, the stored dictionary is returned as it is, old dates included.
    if (!m_hasChanges)
        return m_stored.value().toDictionary();

    // An action not checked yet is written as the file has it: the next start checks it. No proxy is made for that.
    Dictionary identifiersByType;
    Dictionary actions;
    for (const KTActionType type : KTActionTypes) {
        Array identifiers;
        // The dictionary comes as a function, so that it is decoded or built only for an
        // identifier not yet taken. The actions of all types share one dictionary, so the first
        // type that has an identifier keeps it.
        const auto add = [&](const QString& identifier, const auto& dictionary) {
            if (!identifier.isEmpty() && !actions.containsKey(identifier)) {
                identifiers.append(identifier);
                actions.set(identifier, dictionary());
            }
        };
        const auto addRead = [&](const std::shared_ptr<KTProxyAction>& action) {
            if (action)
                add(action->bundleIdentifier(), [&] { return Value(action->cacheDictionary()); });
        };
        const auto addStored = [&](qsizetype place) {
            const StoredAction& action = m_storedActions[size_t(place)];
            // A changed action without a reread is left out, which is how a removed bundle
            // disappears from the file.
            if (action.state == StoredAction::State::Changed)
                addRead(action.reread);
            else
                add(action.identifier, [&] { return m_stored.at(action.reference).value(); });
        };
        if (m_listing) {
            for (const auto& [path, place] : (*m_listing)[size_t(type)])
                place >= 0 ? addStored(place) : addRead(m_addedByPath.value(path));
        } else {
            const Identifiers stored = type == KTActionType::Regular ? m_regularIdentifiers : identifiersOfType(type);
            for (const auto& [identifier, place] : stored.list) {
                // An identifier without a stored action is dropped, so that what is listed and
                // what is stored agree in the new file.
                if (place >= 0)
                    addStored(place);
            }
        }
        identifiersByType.set(identifierOfActionType(type), identifiers);
    }

    // The stored rejections can be carried over, because freshness matched the stamp of each
    // before the entry was accepted. Those found since are added to them.
    Dictionary rejected = m_stored[KTCacheLocationKey::Rejected].value().toDictionary();
    rejected.addEntries(m_rejected);
    Dictionary written { { KTCacheLocationKey::Identifiers, identifiersByType },
        { KTCacheLocationKey::Actions, actions } };
    if (!rejected.isEmpty())
        written.set(KTCacheLocationKey::Rejected, rejected);
    // The recorded dates go in first and are replaced below by those taken before the folder was
    // listed, if it was. Dates taken now would hide a bundle added in the meantime.
    for (const char* key : { KTCacheLocationKey::RootDate, KTCacheLocationKey::KestruneDate })
        written.set(key, m_stored[key].value());
    for (const auto& [key, date] : m_currentDates)
        written.set(key, date);
    return written;
}

Value KTValidatedCacheLocationEntry::valueForKeyForStoredAction(const QString& key, qsizetype storedAction) const
{
    // Turns away the place -1 of a proxy without a stored action. Beyond this, only the action's
    // reference is read, which does not change after construction, unlike its state and proxy.
    if (storedAction < 0 || size_t(storedAction) >= m_storedActions.size())
        return {};
    const auto node = m_stored.at(m_storedActions[size_t(storedAction)].reference);
    return node.entry(key, m_scalars).value(m_scalars);
}

QStringList KTValidatedCacheLocationEntry::stringsForKeyForStoredAction(
    const QString& key, qsizetype storedAction) const
{
    // The same bounds as for a single value, with an empty list as the answer outside them.
    if (storedAction < 0 || size_t(storedAction) >= m_storedActions.size())
        return {};
    const auto node = m_stored.at(m_storedActions[size_t(storedAction)].reference);
    return node.entry(key, m_scalars).strings(m_scalars);
}

KTCacheLocationEntry::Proxies KTValidatedCacheLocationEntry::_generateActionsForActionType(KTActionType type)
{
    checkEveryAction();
    Proxies actions;
    // The places are dropped, as callers need just the proxies. The base class keeps this list, so
    // the proxies of the other types, which currentActionsOfType makes anew at each call, stay the
    // same for its callers.
    for (const auto& action : currentActionsOfType(type))
        actions.append(action.first);
    return actions;
}

} // namespace kestrune
