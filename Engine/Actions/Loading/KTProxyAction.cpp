/*
 * Answers for an action out of its cached values and loads the action itself only when a caller
 * needs what those cannot give. The getters for cached values go through cached(), which reads a
 * kept dictionary, or else asks the weakly held cache entry and notes each answer in m_lookUps.
 * Loading goes through fault(), which keeps the action in m_realAction from then on. valueForKey,
 * setValueForKey and keyPathsAffecting choose between the two paths by key. A lock guards
 * m_lookUps but not m_realAction, so loading must stay on one thread.
 */
#include "Engine/Actions/Loading/KTProxyAction.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Loading/KTActionInfoKeys.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Bundle.h"

namespace kestrune {

// The values index the table in nameOf(), so they must run from zero without gaps, and UseCount
// must stay last for the size check there.
enum class KTProxyAction::CachedKey : quint8 {
    Name,
    BundlePath,
    ShortVersion,
    BundleVersion,
    Category,
    Application,
    UnlocalizedApplications,
    Keywords,
    DefaultParameters,
    RequiredResources,
    Warning,
    Accepts,
    Provides,
    Description,
    Copyright,
    Deprecated,
    ReplacementActions,
    GenericAction,
    IconName,
    IconPath,
    UseCount,
};

namespace {

using CachedKey = KTProxyAction::CachedKey;

/// The names of the `CachedKey`s in the cache, made once: a look-up then neither converts nor allocates a key.
const QString& nameOf(CachedKey key)
{
    // The order must be that of CachedKey. The assertion below compares only the number of names:
    // with two of them swapped the code would still compile, and each key would read the other's
    // value.
    static const QString names[] = { KTInfoKey::Name, KTCachingKey::BundlePath, KTInfoKey::ShortVersion,
        KTActionKey::BundleVersion, KTActionKey::Category, KTInfoKey::Application, KTActionKey::UnlocalizedApplications,
        KTActionKey::Keywords, KTInfoKey::DefaultParameters, KTActionKey::RequiredResources, KTCachingKey::Warning,
        KTActionKey::Accepts, KTActionKey::Provides, KTInfoKey::Description, KTInfoKey::Copyright,
        KTActionKey::Deprecated, KTActionKey::ReplacementActions, KTActionKey::GenericAction, KTInfoKey::IconName,
        KTCachingKey::IconPath, KTActionKey::UseCount };
    static_assert(std::size(names) == size_t(CachedKey::UseCount) + 1);
    return names[size_t(key)];
}

/// Leads to the real action, so that its keys can be observed through the proxy.
constexpr char realActionKey[] = "realAction";

/// The keys that a proxy has beyond those of every action, with their keys in the cache.
const QHash<QString, CachedKey>& ownKeys()
{
    static const QHash<QString, CachedKey> keys { { "iconName", CachedKey::IconName },
        { "iconPath", CachedKey::IconPath }, { "copyrightString", CachedKey::Copyright },
        { "replacementActions", CachedKey::ReplacementActions }, { "deprecatedNumber", CachedKey::Deprecated },
        { "useCountNumber", CachedKey::UseCount } };
    return keys;
}

// True for a key that only the loaded action can answer. The key realAction is left out, or
// keyPathsAffecting would turn it into realAction.realAction.
bool isKeyOfRealAction(const QString& key)
{
    return !KTAbstractAction::handlesKey(key) && !ownKeys().contains(key) && key != realActionKey;
}

Image imageAtPath(const QString& path, KTImageSize size)
{
    return path.isEmpty() ? Image()
                          : KTImageRegistry::sharedImageRegistry().imageForURL(QUrl::fromLocalFile(path), size);
}

} // namespace

KTProxyAction::KTProxyAction(std::weak_ptr<const KTCacheLocationEntry> cacheLocationEntry,
    const QString& bundleIdentifier, qsizetype storedAction)
    : m_bundleIdentifier(bundleIdentifier)
    , m_cacheLocationEntry(std::move(cacheLocationEntry))
    , m_storedAction(storedAction)
{
    // The parameter has been moved from, so the member is tested. The entry may still go away
    // later, and cached() then answers with empty values.
    requireParameter(!m_cacheLocationEntry.expired(), "cacheLocationEntry");
    requireParameter(!bundleIdentifier.isEmpty(), "bundleID");
}

// m_storedAction stays at -1, which is never passed on, because cached() answers from the
// dictionary before it gets to an entry.
KTProxyAction::KTProxyAction(const Dictionary& cacheDictionary)
    : m_bundleIdentifier(cacheDictionary[KTActionKey::BundleIdentifier].toString())
    , m_cacheDictionary(cacheDictionary)
{
}

// With neither an entry nor a dictionary, cached() finds the weak pointer empty and returns empty
// values, while fault() returns the given action at once.
KTProxyAction::KTProxyAction(std::shared_ptr<KTAction> action) : m_realAction(std::move(action)) { }

std::shared_ptr<KTAction> KTProxyAction::realAction()
{
    return requireRealAction();
}

std::shared_ptr<KTAction> KTProxyAction::requireRealAction() const
{
    Error error;
    if (auto action = fault(&error))
        return action;
    // The load can fail without an error being filled in; there is then no description or
    // underlying error to pass on.
    if (!error)
        throw Exception(KTFaultFailedException, {});
    throw Exception(KTFaultFailedException, error.description(), { { ErrorKey::UnderlyingError, error } });
}

// A failed load leaves m_realAction null, so the next call tries again. After a success the loader
// is not asked any more.
std::shared_ptr<KTAction> KTProxyAction::fault(Error* error) const
{
    if (m_realAction)
        return m_realAction;
    m_realAction = loadRealAction(error);
    if (m_realAction) {
        // These two belong to the proxy and not to the bundle that was loaded, so the new action
        // has to be given them here.
        m_realAction->setConversionLabel(conversionLabel());
        m_realAction->setConversionPath(conversionPath());
    }
    return m_realAction;
}

std::shared_ptr<KTAction> KTProxyAction::loadRealAction(Error* error) const
{
    return KTActionLoader::sharedActionLoader().actionWithURL(QUrl::fromLocalFile(bundlePath()), error);
}

Dictionary KTProxyAction::_definitionForPasteboard() const
{
    // This calls fault() and not requireRealAction(), since a failed load must lead to the
    // fallbacks below and not to an exception.
    if (const auto action = fault())
        return action->_definitionForPasteboard();

    const auto actionBundle = bundle();
    const Dictionary nameOnly { { KTActionKey::Name, name() }, { KTActionKey::BundleIdentifier, m_bundleIdentifier },
        { KTActionKey::BundlePath, bundlePath() } };
    if (!actionBundle)
        return nameOnly;
    return KTActionLoader::sharedActionLoader().definitionForActionWithBundle(*actionBundle).value_or(nameOnly);
}

Dictionary KTProxyAction::cacheDictionary() const
{
    if (m_cacheDictionary)
        return *m_cacheDictionary;
    Dictionary lookedUp;
    const std::lock_guard lock(lookUpsLock());
    for (const LookUp& lookUp : m_lookUps) {
        // A list of strings becomes an array, so an empty list shows as an empty array and not as
        // null.
        const auto* strings = std::get_if<QStringList>(&lookUp.value);
        const Value value = strings ? Value(Array(*strings)) : std::get<Value>(lookUp.value);
        lookedUp.set(nameOf(lookUp.key), value.isNil() ? Value::null() : value);
    }
    return lookedUp;
}

std::mutex& KTProxyAction::lookUpsLock() const
{
    // Proxies side by side in memory differ by one after the division and so get neighbouring
    // locks, say 5 and 6. Those that share a lock only wait for each other: the code here never
    // takes a second lock while it holds one.
    static std::mutex locks[16];
    return locks[reinterpret_cast<quintptr>(this) / sizeof(KTProxyAction) % std::size(locks)];
}

template <class Result> Result KTProxyAction::cached(CachedKey key) const
{
    const auto convert = [](const Value& value) -> Result {
        // A null stands for a value known to be absent. It becomes nil, so that callers see
        // absence in one form only.
        if constexpr (std::is_same_v<Result, QStringList>)
            return value.toStringList();
        else
            return value.isNull() ? Value() : value;
    };
    if (m_cacheDictionary)
        return convert((*m_cacheDictionary)[nameOf(key)]);

    // Call this with the lock held and copy the result before letting go, as an append by another
    // thread can move the list's storage. std::get throws when the key was noted as the other
    // type, so a key must keep to either cachedValue or cachedStrings.
    const auto known = [&]() -> const Result* {
        const auto found = std::ranges::find(m_lookUps, key, &LookUp::key);
        return found == m_lookUps.end() ? nullptr : &std::get<Result>(found->value);
    };
    {
        const std::lock_guard lock(lookUpsLock());
        if (const Result* value = known())
            return *value;
    }
    // The shared pointer keeps the entry alive during the read. The empty result for an expired
    // entry is not noted in the list.
    const auto entry = m_cacheLocationEntry.lock();
    if (!entry)
        return {};

    // Read without the lock; of two threads that both read a value, the first to note it wins.
    Result read;
    if constexpr (std::is_same_v<Result, QStringList>)
        read = entry->stringsForKeyForStoredAction(nameOf(key), m_storedAction);
    else
        read = convert(entry->valueForKeyForStoredAction(nameOf(key), m_storedAction));
    // Another thread may have noted the key since the first search. Its value is then returned and
    // this one dropped, which keeps each key in the list at most once.
    const std::lock_guard lock(lookUpsLock());
    if (const Result* value = known())
        return *value;
    m_lookUps.append({ key, read });
    return read;
}

QString KTProxyAction::name() const
{
    return cachedValue(CachedKey::Name).toString();
}

QString KTProxyAction::bundlePath() const
{
    return cachedValue(CachedKey::BundlePath).toString();
}

QString KTProxyAction::version() const
{
    return cachedValue(CachedKey::ShortVersion).toString();
}

QString KTProxyAction::bundleVersion() const
{
    return cachedValue(CachedKey::BundleVersion).toString();
}

QStringList KTProxyAction::categories() const
{
    return cachedStrings(CachedKey::Category);
}

QStringList KTProxyAction::applications() const
{
    return cachedStrings(CachedKey::Application);
}

QStringList KTProxyAction::unlocalizedApplications() const
{
    return cachedStrings(CachedKey::UnlocalizedApplications);
}

QStringList KTProxyAction::keywords() const
{
    return cachedStrings(CachedKey::Keywords);
}

Dictionary KTProxyAction::parameters() const
{
    return cachedValue(CachedKey::DefaultParameters).toDictionary();
}

Array KTProxyAction::requiredResources() const
{
    return cachedValue(CachedKey::RequiredResources).toArray();
}

Dictionary KTProxyAction::warningDictionary() const
{
    return cachedValue(CachedKey::Warning).toDictionary();
}

std::optional<Dictionary> KTProxyAction::acceptsDictionary() const
{
    return cachedValue(CachedKey::Accepts).asDictionary();
}

std::optional<Dictionary> KTProxyAction::providesDictionary() const
{
    return cachedValue(CachedKey::Provides).asDictionary();
}

Dictionary KTProxyAction::descriptionDictionary() const
{
    return cachedValue(CachedKey::Description).toDictionary();
}

QString KTProxyAction::copyrightString() const
{
    return cachedValue(CachedKey::Copyright).toString();
}

bool KTProxyAction::isDeprecated() const
{
    return cachedValue(CachedKey::Deprecated).toBool();
}

QStringList KTProxyAction::replacementActions() const
{
    // This must not use cachedStrings: valueForKey reads the same key with cachedValue, and
    // std::get would throw for whichever came second.
    return cachedValue(CachedKey::ReplacementActions).toStringList();
}

bool KTProxyAction::isGenericAction() const
{
    return cachedValue(CachedKey::GenericAction).toBool();
}

QString KTProxyAction::iconName() const
{
    // The value is read as a list, of which the first name counts; an empty list gives an empty
    // string.
    return cachedValue(CachedKey::IconName).toStringList().value(0);
}

QString KTProxyAction::iconPath() const
{
    return cachedValue(CachedKey::IconPath).toString();
}

std::shared_ptr<Bundle> KTProxyAction::bundle() const
{
    const QString path = bundlePath();
    return path.isEmpty() ? nullptr : Bundle::atPath(path);
}

QDateTime KTProxyAction::dateAdded() const
{
    return KTActionRegistry::sharedActionRegistry().dateAddedForActionWithBundleIdentifier(m_bundleIdentifier);
}

// The count comes from the registry, whereas the key useCountNumber is answered from the cached
// value.
qint64 KTProxyAction::useCount() const
{
    return KTActionRegistry::sharedActionRegistry().useCountForActionWithBundleIdentifier(m_bundleIdentifier);
}

Image KTProxyAction::icon() const
{
    if (Image image = imageAtPath(iconPath(), KTImageSize::Small))
        return image;
    return KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed("ActionLarge", "tiff", KTImageSize::Small);
}

// Unlike icon(), this has no framework image to fall back on, so a proxy without an icon path
// gives an empty image.
Image KTProxyAction::largeIcon() const
{
    return imageAtPath(iconPath(), KTImageSize::Large);
}

Value KTProxyAction::valueForKey(const QString& key) const
{
    // The tests go from cheap to costly: only a key that neither the base class nor ownKeys() has
    // loads the action, and a failed load then throws.
    if (handlesKey(key))
        return KTAbstractAction::valueForKey(key);
    if (ownKeys().contains(key))
        return cachedValue(ownKeys()[key]);
    return key == realActionKey ? Value(requireRealAction()) : requireRealAction()->valueForKey(key);
}

bool KTProxyAction::setValueForKey(const QString& key, const Value& value)
{
    // The key is tested first, so setting one of the proxy's own keys returns false without
    // loading anything.
    return isKeyOfRealAction(key) && requireRealAction()->setValueForKey(key, value);
}

QList<KeyPath> KTProxyAction::keyPathsAffecting(const QString& key) const
{
    if (key == u"*" || !isKeyOfRealAction(key))
        return KTAbstractAction::keyPathsAffecting(key);
    // A key foo gives the path realAction.foo, and following it through valueForKey loads the
    // action.
    return { KeyPath(realActionKey + ("." + key)) };
}

} // namespace kestrune
