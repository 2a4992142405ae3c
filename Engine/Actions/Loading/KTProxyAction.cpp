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

namespace {

/// Leads to the real action, so that its keys can be observed through the proxy.
constexpr char realActionKey[] = "realAction";

/// The keys that a proxy has beyond those of every action, with their keys in the cache.
const QHash<QString, QString>& ownKeys()
{
    static const QHash<QString, QString> keys { { "iconName", KTInfoKey::IconName },
        { "iconPath", KTCachingKey::IconPath }, { "copyrightString", KTInfoKey::Copyright },
        { "replacementActions", KTActionKey::ReplacementActions }, { "deprecatedNumber", KTActionKey::Deprecated },
        { "useCountNumber", KTActionKey::UseCount } };
    return keys;
}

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

KTProxyAction::KTProxyAction(
    std::weak_ptr<const KTCacheLocationEntry> cacheLocationEntry, const QString& bundleIdentifier)
    : m_bundleIdentifier(bundleIdentifier)
    , m_cacheLocationEntry(std::move(cacheLocationEntry))
{
    requireParameter(!m_cacheLocationEntry.expired(), "cacheLocationEntry");
    requireParameter(!bundleIdentifier.isEmpty(), "bundleID");
}

KTProxyAction::KTProxyAction(const Dictionary& cacheDictionary)
    : m_bundleIdentifier(cacheDictionary[KTActionKey::BundleIdentifier].toString())
    , m_cacheDictionary(cacheDictionary)
{
}

KTProxyAction::KTProxyAction(std::shared_ptr<KTAction> action) : m_realAction(std::move(action)) { }

std::shared_ptr<KTAction> KTProxyAction::realAction()
{
    return requireRealAction();
}

std::shared_ptr<KTAction> KTProxyAction::requireRealAction() const
{
    Error error;
    if (const auto action = fault(&error))
        return action;
    if (!error)
        throw Exception(KTFaultFailedException, {});
    throw Exception(KTFaultFailedException, error.description(), { { ErrorKey::UnderlyingError, error } });
}

std::shared_ptr<KTAction> KTProxyAction::fault(Error* error) const
{
    if (m_realAction)
        return m_realAction;
    m_realAction = loadRealAction(error);
    if (m_realAction) {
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
    if (const auto action = fault())
        return action->_definitionForPasteboard();

    const auto actionBundle = bundle();
    const Dictionary nameOnly { { KTActionKey::Name, name() }, { KTActionKey::BundleIdentifier, m_bundleIdentifier },
        { KTActionKey::BundlePath, bundlePath() } };
    if (!actionBundle)
        return nameOnly;
    return KTActionLoader::sharedActionLoader().definitionForActionWithBundle(*actionBundle).value_or(nameOnly);
}

Value KTProxyAction::cachedValue(const QString& key) const
{
    Value value = m_cacheDictionary[key];
    if (const auto entry = value.isNil() ? m_cacheLocationEntry.lock() : nullptr) {
        value = entry->valueForKeyForActionWithBundleIdentifier(key, m_bundleIdentifier);
        m_cacheDictionary.set(key, value.isNil() ? Value::null() : value);
    }
    return value.isNull() ? Value() : value;
}

QString KTProxyAction::name() const
{
    return cachedValue(KTInfoKey::Name).toString();
}

QString KTProxyAction::bundlePath() const
{
    return cachedValue(KTCachingKey::BundlePath).toString();
}

QString KTProxyAction::version() const
{
    return cachedValue(KTInfoKey::ShortVersion).toString();
}

QString KTProxyAction::bundleVersion() const
{
    return cachedValue(KTActionKey::BundleVersion).toString();
}

QStringList KTProxyAction::categories() const
{
    return cachedValue(KTActionKey::Category).toStringList();
}

QStringList KTProxyAction::applications() const
{
    return cachedValue(KTInfoKey::Application).toStringList();
}

QStringList KTProxyAction::unlocalizedApplications() const
{
    return cachedValue(KTActionKey::UnlocalizedApplications).toStringList();
}

QStringList KTProxyAction::keywords() const
{
    return cachedValue(KTActionKey::Keywords).toStringList();
}

Dictionary KTProxyAction::parameters() const
{
    return cachedValue(KTInfoKey::DefaultParameters).toDictionary();
}

Array KTProxyAction::requiredResources() const
{
    return cachedValue(KTActionKey::RequiredResources).toArray();
}

Dictionary KTProxyAction::warningDictionary() const
{
    return cachedValue(KTCachingKey::Warning).toDictionary();
}

std::optional<Dictionary> KTProxyAction::acceptsDictionary() const
{
    return cachedValue(KTActionKey::Accepts).asDictionary();
}

std::optional<Dictionary> KTProxyAction::providesDictionary() const
{
    return cachedValue(KTActionKey::Provides).asDictionary();
}

Dictionary KTProxyAction::descriptionDictionary() const
{
    return cachedValue(KTInfoKey::Description).toDictionary();
}

QString KTProxyAction::copyrightString() const
{
    return cachedValue(KTInfoKey::Copyright).toString();
}

bool KTProxyAction::isDeprecated() const
{
    return cachedValue(KTActionKey::Deprecated).toBool();
}

QStringList KTProxyAction::replacementActions() const
{
    return cachedValue(KTActionKey::ReplacementActions).toStringList();
}

bool KTProxyAction::isGenericAction() const
{
    return cachedValue(KTActionKey::GenericAction).toBool();
}

QString KTProxyAction::iconName() const
{
    return cachedValue(KTInfoKey::IconName).toStringList().value(0);
}

QString KTProxyAction::iconPath() const
{
    return cachedValue(KTCachingKey::IconPath).toString();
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

qint64 KTProxyAction::useCount() const
{
    return KTActionRegistry::sharedActionRegistry().useCountForActionWithBundleIdentifier(m_bundleIdentifier);
}

Image KTProxyAction::icon() const
{
    if (const Image image = imageAtPath(iconPath(), KTImageSize::Small))
        return image;
    return KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed("ActionLarge", "tiff", KTImageSize::Small);
}

Image KTProxyAction::largeIcon() const
{
    return imageAtPath(iconPath(), KTImageSize::Large);
}

Value KTProxyAction::valueForKey(const QString& key) const
{
    if (handlesKey(key))
        return KTAbstractAction::valueForKey(key);
    if (ownKeys().contains(key))
        return cachedValue(ownKeys()[key]);
    return key == realActionKey ? Value(requireRealAction()) : requireRealAction()->valueForKey(key);
}

bool KTProxyAction::setValueForKey(const QString& key, const Value& value)
{
    return isKeyOfRealAction(key) && requireRealAction()->setValueForKey(key, value);
}

QList<KeyPath> KTProxyAction::keyPathsAffecting(const QString& key) const
{
    if (key == u"*" || !isKeyOfRealAction(key))
        return KTAbstractAction::keyPathsAffecting(key);
    return { KeyPath(realActionKey + ("." + key)) };
}

} // namespace kestrune
