/*
 * Finds the bundle for a URL, an identifier or a saved action's property list, and makes an action
 * of its class. `actionWithBundle` takes the bundle through `classForActionWithBundle`, creates
 * the object and only then checks the action that its warning offers. A saved action is sought in
 * the registry first and by its saved path after that. Failures travel through the optional
 * `Error*`, but a null result does not by itself mean that one was set.
 */
#include "Engine/Actions/Loading/KTActionLoader.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/Loading/KTActionInfoKeys.h"
#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Engine/Actions/Loading/KTActionSecAssess.h"
#include "Engine/Actions/Registry/Cache/KTCache.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/BundleCode.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/UserDefaults.h"

#include <QFileInfo>
#include <atomic>
#include <mutex>

// Finding bundles and loading their classes. The other three files of the class have the rest: what a bundle says of
// itself, saved actions, and required resources.

namespace kestrune {

namespace {

// The platform's code is replaced by one of the loader's, with the cause kept beneath it:
// `ExecutableArchitectureMismatch` becomes `KTActionArchitectureError`, whose underlying error is
// the cause. A code outside the table is passed on unchanged.
Error errorForUnloadableCode(const Error& cause, const QString& actionName)
{
    constexpr std::pair<BundleCodeError, KTErrorCode> codes[] = {
        { ExecutableNotLoadable, KTActionExecutableError },
        { ExecutableArchitectureMismatch, KTActionArchitectureError },
        { ExecutableRuntimeMismatch, KTActionIncompatibleError },
        { ExecutableLoadError, KTActionDamagedError },
        { ExecutableLinkError, KTActionNotLoadableError },
    };
    for (const auto& [platformCode, code] : codes) {
        if (cause.code() == platformCode)
            return KTActionLoadingError(code, actionName).withDetail(ErrorKey::UnderlyingError, cause);
    }
    return cause;
}

// Has the same code as a link failure, so the code alone does not tell the two apart; the recovery
// suggestion does.
Error blacklistedError(const QString& actionName)
{
    return KTActionLoadingError(KTActionNotLoadableError, actionName)
        .withDetail(ErrorKey::RecoverySuggestion, KTLocalized("The action has been blacklisted."));
}

// `instantiate` calls `create` and casts the result without a check, so a class without a factory
// and one that is no action must both be turned away here.
bool isActionClass(const ClassInfo* info)
{
    return info && info->create && info->inherits(typeid(KTAction));
}

std::shared_ptr<KTAction> instantiate(
    const ClassInfo& info, const std::shared_ptr<Bundle>& bundle, KTActionLoader& loader)
{
    auto action = std::static_pointer_cast<KTAction>(info.create());
    // A bundle action sets itself up from the bundle. Any other class is given the definition read
    // from the bundle, or an empty one when there is none.
    if (auto* bundleAction = dynamic_cast<KTBundleAction*>(action.get()))
        bundleAction->initWithBundle(bundle);
    else
        action->initWithDefinition(loader.definitionForActionWithBundle(*bundle).value_or(Dictionary()), false);
    return action;
}

/// Whether the bundle lies in one of the folders in which the registry looks for actions, once links are followed.
bool isInActionFolder(const Bundle& bundle)
{
    // Links are followed before the parent is taken, so a link in an action folder that leads to
    // `/tmp/A.action` counts as lying in `/tmp`. Only direct children of an action folder match.
    const QString folder = Files::parent(QFileInfo(bundle.path()).canonicalFilePath());
    for (const KTActionDomain domain : { KTUserActionDomain, KTSystemActionDomain, KTBundleActionDomain }) {
        for (const QUrl& location : KTCache::actionLocationsForDomain(domain)) {
            const QString path = domain == KTBundleActionDomain
                ? Files::join(location.toLocalFile(), "Contents/Library/Kestrune")
                : location.toLocalFile();
            // Qt gives an empty canonical path for a folder that does not exist. Such a folder
            // must not match a bundle whose own path came out empty.
            if (const QString canonical = QFileInfo(path).canonicalFilePath();
                !canonical.isEmpty() && canonical == folder)
                return true;
        }
    }
    return false;
}

/// Where a saved path leads. It is a hint, never a licence: only to a bundle of the saved identifier, and to one that
/// is not installed only as a download would be, once the user has approved it.
struct SavedPathSearch {
    QString savedPath;
    /// The saved identifier, and for an application's version of a generic action also that of the generic bundle.
    QStringList identifiers;
    QString actionName;

    std::shared_ptr<Bundle> find(bool isAssessed, Error* refusal) const
    {
        const QString name = Files::lastComponent(savedPath);
        // The name is appended to the debug and library folders below, so one that is not plain
        // ends the search before any path is tried.
        if (!Files::isPlainName(name))
            return nullptr;

        if (auto bundle = ofSavedAction(KTPathInDebugDirectory(name))) {
            Log::message("Loading debug version of action at path \"%@\"", bundle->path());
            return bundle;
        }
        // A relative path would mean something else in each working directory.
        const QString path = Locations::resolve(savedPath);
        const auto atPath = path.startsWith(u'/') ? ofSavedAction(path) : nullptr;
        // A bundle in an action folder is returned without the assessment made at the end of this
        // search; `classForActionWithBundle` still has its own before loading code. One that lies
        // elsewhere is held back until the library folders have been tried.
        if (atPath && isInActionFolder(*atPath))
            return atPath;
        // A saved `/Old/A.action` is looked for as `Kestrune/A.action`, in the user's library
        // first, then the local and the system one.
        for (const Folder library : { Folder::UserLibrary, Folder::LocalLibrary, Folder::SystemLibrary }) {
            if (auto bundle = ofSavedAction(Locations::path(library, "Kestrune/" + name)))
                return bundle;
        }
        // With `isAssessed` false the bundle is handed out unjudged, so that the user can be asked
        // about it. Otherwise a refusal turns it into null and `refusal` is passed along for the
        // reason.
        if (!atPath || !isAssessed)
            return atPath;
        const QUrl url = QUrl::fromLocalFile(atPath->path());
        return KTActionSecAssess::secAssessAction(actionName, url, refusal, BundleAssessment::Origin::Elsewhere)
            ? atPath
            : nullptr;
    }

    std::shared_ptr<Bundle> ofSavedAction(const QString& path) const
    {
        // The identifier must match too, since a different action may lie under the same file
        // name. The list never holds an empty string, so a bundle without an identifier is not
        // accepted, and with an empty list none is.
        const auto bundle = path.isEmpty() ? nullptr : Bundle::atPath(path);
        return bundle && identifiers.contains(bundle->identifier()) ? bundle : nullptr;
    }
};

} // namespace

namespace {

std::mutex sharedInstanceMutex;
std::atomic<KTActionLoader*> sharedInstance = nullptr;

} // namespace

KTActionLoader& KTActionLoader::sharedActionLoader()
{
    // The usual path takes no lock. The acquire pairs with the store below, so a thread that sees
    // the pointer also sees the finished object.
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    const std::lock_guard lock(sharedInstanceMutex);
    // Asked again under the lock, since another thread may have made the loader after the first
    // look.
    if (!sharedInstance)
        sharedInstance = new KTActionLoader;
    return *sharedInstance;
}

void KTActionLoader::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // The old loader is not deleted, because callers may still hold references to it.
    sharedInstance = nullptr;
}

std::shared_ptr<KTAction> KTActionLoader::actionWithURL(const QUrl& url, Error* error)
{
    // When the lookup fails it has already reported the error, and `actionWithBundle` returns null
    // for the missing bundle without replacing it.
    return actionWithBundle(bundleForActionWithURL(url, error), error);
}

std::shared_ptr<KTAction> KTActionLoader::actionWithBundle(const std::shared_ptr<Bundle>& bundle, Error* error)
{
    // Asked here although `classForActionWithBundle` asks again: a blacklisted bundle ends here
    // without an error, whereas there it is reported as one.
    if (!bundle || !shouldLoadActionWithIdentifier(bundle->identifier()))
        return nullptr;
    const ClassInfo* actionClass = classForActionWithBundle(*bundle, error);
    std::shared_ptr<KTAction> action;
    if (!actionClass || !logExceptions([&] { action = instantiate(*actionClass, bundle, *this); }))
        return nullptr;

    // The warning is read from the action itself, so this can only follow its creation. A failure
    // discards the finished action.
    if (const Error failure = validateWarningActionsForAction(*action)) {
        reportError(error, failure);
        return nullptr;
    }
    return action;
}

std::shared_ptr<KTAbstractAction> KTActionLoader::actionWithBundleIdentifier(const QString& identifier, Error* error)
{
    if (auto action = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier))
        return action;
    // Once a bundle is found its result is final, even null, and "not found" is reported only when
    // there is no bundle either.
    if (const auto bundle = bundleForActionWithBundleIdentifier(identifier))
        return actionWithBundle(bundle, error);
    reportError(error, KTActionLoadingError(KTActionNotFoundError, identifier));
    return nullptr;
}

std::shared_ptr<Bundle> KTActionLoader::bundleForActionWithURL(const QUrl& url, Error* error)
{
    auto bundle = url.isLocalFile() ? Bundle::atPath(url.toLocalFile()) : nullptr;
    if (!bundle) {
        // With no bundle to ask, the action is named after the file: `/Old/A.action` is reported
        // as "A".
        const QString name = Files::removingExtension(Files::lastComponent(url.path()));
        reportError(error, KTActionLoadingError(KTActionNotFoundError, name));
    }
    return bundle;
}

std::shared_ptr<Bundle> KTActionLoader::bundleForActionWithBundleIdentifier(const QString& identifier)
{
    return identifier.isEmpty() ? nullptr : Bundle::withIdentifier(identifier);
}

std::shared_ptr<Bundle> KTActionLoader::bundleForActionWithPropertyList(const Dictionary& propertyList, Error* refusal)
{
    return findBundleForActionWithPropertyList(propertyList, true, refusal);
}

std::shared_ptr<Bundle> KTActionLoader::bundleToApproveForActionWithPropertyList(const Dictionary& propertyList)
{
    return findBundleForActionWithPropertyList(propertyList, false, nullptr);
}

std::shared_ptr<Bundle> KTActionLoader::findBundleForActionWithPropertyList(
    const Dictionary& propertyList, bool isAssessed, Error* refusal)
{
    QStringList identifiers;
    // The order matters, as the registry is asked only for the first identifier: the action's own,
    // or the generic one when its own is missing. The path search accepts either.
    for (const QString& key : { KTActionKey::BundleIdentifier, KTActionKey::GenericBundleIdentifier }) {
        if (const QString identifier = propertyList[key].toString(); !identifier.isEmpty())
            identifiers.append(identifier);
    }
    const auto installed
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifiers.value(0));
    if (auto bundle = installed ? installed->bundle() : nullptr)
        return bundle;
    const SavedPathSearch search { propertyList[KTActionKey::BundlePath].toString(), identifiers,
        propertyList[KTActionKey::Name].toString() };
    return search.find(isAssessed, refusal);
}

const ClassInfo* KTActionLoader::classForActionWithBundle(const Bundle& bundle, Error* error)
{
    const QString name = bundle.infoValue(KTInfoKey::Name).toString();
    const auto refuse = [&](const Error& reason) {
        reportError(error, reason);
        return nullptr;
    };

    // The order is the rule here: blacklist, assessment and links all come before
    // `BundleCode::load`, because loading a library can already run code from it.
    if (!shouldLoadActionWithIdentifier(bundle.identifier()))
        return refuse(blacklistedError(name));
    // The assessment is given `error` itself, so its refusal is not reported a second time.
    if (!KTActionSecAssess::secAssessAction(name, QUrl::fromLocalFile(bundle.path()), error))
        return nullptr;
    // What a link leads to outside the bundle is covered neither by its signature nor by its assessment.
    if (BundleAssessment::hasLinksLeadingOut(bundle))
        return refuse(KTActionLoadingError(KTActionDamagedError, name));
    // A bundle without code skips this step and may still name a class that the program already
    // has.
    if (Error cause; BundleCode::exists(bundle) && !BundleCode::load(bundle, &cause)) {
        Log::message("Could load action at %@: %@", bundle.path(), cause.description());
        return refuse(errorForUnloadableCode(cause, name));
    }

    // The class that the code declares comes first; the name in the Info.plist is looked up only
    // when there is none.
    const ClassInfo* actionClass = BundleCode::principalClass(bundle);
    if (!actionClass)
        actionClass = ClassRegistry::find(bundle.infoValue(KTInfoKey::PrincipalClass).toString());
    return isActionClass(actionClass) ? actionClass : refuse(KTActionLoadingError(KTActionExecutableError, name));
}

bool KTActionLoader::shouldLoadActionWithIdentifier(const QString& identifier)
{
    // An empty identifier is let through without reading the default. The default is read on each
    // other call, so a changed list counts from the next one.
    if (identifier.isEmpty()
        || !UserDefaults::standard().value("KTActionBlacklist").toStringList().contains(identifier))
        return true;
    Log::message("Action with identifier \"%@\" failed to load because it has been blacklisted.", identifier);
    return false;
}

} // namespace kestrune
