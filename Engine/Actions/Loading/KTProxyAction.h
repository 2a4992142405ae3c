#pragma once

#include "Engine/Actions/KTAbstractAction.h"
#include "Platform/Objects/Error.h"

#include <QVarLengthArray>

#include <mutex>
#include <variant>

namespace kestrune {

class KTCacheLocationEntry;

/// Thrown when a proxy cannot load its action. The loader's error, if any, is its `ErrorKey::UnderlyingError`.
inline constexpr char KTFaultFailedException[] = "KTFaultFailedException";

/// Stands for an installed action that has not been loaded, and answers for it from the action cache.
///
/// It loads the action ("faults") in `realAction`, and when a key that it does not have itself is read, written or
/// observed. What it answers from the cache is safe on any thread; the rest is for the main thread.
class KTProxyAction : public KTAbstractAction {
public:
    /// One of the keys of the caching dictionary that a proxy answers from. Only its own code names them.
    enum class CachedKey : quint8;

    /// For an action in a cache file, from which each value is read when it is first asked for. The place is the one
    /// that the entry keeps the action at, through which the proxy asks it for values.
    KTProxyAction(std::weak_ptr<const KTCacheLocationEntry> cacheLocationEntry, const QString& bundleIdentifier,
        qsizetype storedAction);
    /// Keeps the caching dictionary itself.
    explicit KTProxyAction(const Dictionary& cacheDictionary);
    /// For an action that is loaded already. The proxy then has nothing of its own to answer.
    explicit KTProxyAction(std::shared_ptr<KTAction> action);

    bool isProxy() const override { return true; }
    std::shared_ptr<KTAction> realAction() override;
    /// `realAction` for a caller that wants null and an error in place of the exception.
    std::shared_ptr<KTAction> fault(Error* error = nullptr) const;
    bool isLoaded() const { return m_realAction != nullptr; }
    /// For an action that cannot be loaded, what its bundle says. The workflow that it is dropped into then gets a
    /// placeholder, which gives the reason and lets the user approve a downloaded action.
    Dictionary _definitionForPasteboard() const override;

    /// The caching dictionary that the proxy keeps; for one in a cache file, the values looked up so far, with null for
    /// those that are known to be absent.
    Dictionary cacheDictionary() const;

    QString name() const override;
    QString bundleIdentifier() const override { return m_bundleIdentifier; }
    QString bundlePath() const override;
    std::shared_ptr<Bundle> bundle() const override;
    QString version() const override;
    QString bundleVersion() const override;
    QStringList categories() const override;
    QStringList applications() const override;
    QStringList unlocalizedApplications() const override;
    QStringList keywords() const override;
    Dictionary parameters() const override;
    Array requiredResources() const override;
    Dictionary warningDictionary() const override;
    std::optional<Dictionary> acceptsDictionary() const override;
    std::optional<Dictionary> providesDictionary() const override;
    Dictionary descriptionDictionary() const override;
    QString copyrightString() const override;
    bool isDeprecated() const override;
    QStringList replacementActions() const override;
    bool isGenericAction() const override;
    bool isCustomAction() const override { return false; }
    QDateTime dateAdded() const override;
    qint64 useCount() const override;
    QString iconName() const;
    QString iconPath() const override;
    Image icon() const override;
    Image largeIcon() const override;

    Value valueForKey(const QString& key) const override;
    bool setValueForKey(const QString& key, const Value& value) override;

protected:
    /// Makes the action that the proxy stands for. Called until it has succeeded once.
    virtual std::shared_ptr<KTAction> loadRealAction(Error* error) const;

    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    /// A value that a proxy in a cache file has read from it, as its getter answers it: a list of strings is kept as
    /// one, so that asking again only shares it. Each key is always read as the same one of the two.
    struct LookUp {
        CachedKey key {};
        std::variant<Value, QStringList> value;
    };

    template <class Result> Result cached(CachedKey key) const;
    Value cachedValue(CachedKey key) const { return cached<Value>(key); }
    QStringList cachedStrings(CachedKey key) const { return cached<QStringList>(key); }
    std::shared_ptr<KTAction> requireRealAction() const;

    QString m_bundleIdentifier;
    std::weak_ptr<const KTCacheLocationEntry> m_cacheLocationEntry;
    qsizetype m_storedAction = -1;
    /// Only for a proxy that was given its caching dictionary.
    std::optional<Dictionary> m_cacheDictionary;
    /// Guards `m_lookUps`; proxies share a few locks, since thousands of them each holding one would crowd the cache.
    std::mutex& lookUpsLock() const;

    /// The library asks every proxy for a few of its values, and again when it sorts and searches. A short list in the
    /// proxy itself keeps them together with it, and costs far less than a dictionary for each of thousands of proxies.
    /// Filing reads two of them; a proxy that is asked for more holds its list apart.
    mutable QVarLengthArray<LookUp, 2> m_lookUps;
    mutable std::shared_ptr<KTAction> m_realAction;
};

} // namespace kestrune
