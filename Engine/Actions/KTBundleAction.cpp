/*
 * Builds a bundle's action from the bundle, a saved definition or an archive, and carries it
 * through showing its view and preparing its run. The definition dictionary holds what is saved,
 * while the bundle, behind its own mutex, and the loaded view are kept outside it. Archived
 * entries pass through the loader before an instance of the bundle's class is made, and a failure
 * there yields a placeholder instead. The view is loaded on first request and dropped on closing.
 * Before a run, either the panel or the evaluation of variables supplies the run-time parameters.
 */
#include "Engine/Actions/KTBundleAction.h"

#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/Archive.h"
#include "Platform/System/MainThread.h"

#include <QScopedValueRollback>

namespace kestrune {

KT_REGISTER_ACTION(KTBundleAction, KTAction)
KT_REGISTER_ARCHIVED_TYPE(KTBundleAction)

namespace {

/// A blank action of the bundle's class, provided that the bundle may be loaded.
std::shared_ptr<KTBundleAction> blankActionOfBundle(const std::shared_ptr<Bundle>& bundle, Error* error)
{
    KTActionLoader& loader = KTActionLoader::sharedActionLoader();
    // The loader is asked before the class is looked up, so a bundle that it turns down gets no
    // further. This exit leaves `error` as the caller passed it.
    if (!bundle || !loader.shouldLoadActionWithIdentifier(bundle->identifier()))
        return nullptr;
    const ClassInfo* actionClass = loader.classForActionWithBundle(*bundle, error);
    // A class that does not derive from KTBundleAction fails the cast, and ends as null like a
    // class that was not found.
    return actionClass && actionClass->create ? std::dynamic_pointer_cast<KTBundleAction>(actionClass->create())
                                              : nullptr;
}

} // namespace

// Creation

void KTBundleAction::initWithBundle(const std::shared_ptr<Bundle>& bundle)
{
    const auto built
        = bundle ? KTActionLoader::sharedActionLoader().definitionForActionWithBundle(*bundle) : std::nullopt;
    // Without a bundle, or a definition built from it, the action stays as it was.
    if (!built)
        return;
    _setDefinition(*built);
    generateUUIDs();
    setBundle(bundle);
    _setIsDeprecated((*built)[KTActionKey::Deprecated].toBool());
}

void KTBundleAction::initWithDefinition(const Dictionary& entries, bool fromArchive)
{
    KTAction::initWithDefinition(entries, fromArchive);
    // They belong to a run of the action that the entries came from.
    setRuntimeParameters(std::nullopt);

    // A bundle that is already set wins over the lookup; `copy` relies on this to keep the same
    // bundle.
    if (!bundle() && !entries.isEmpty())
        setBundle(KTActionLoader::sharedActionLoader().bundleForActionWithPropertyList(entries));
    // Replaces a path that came with the entries by that of the bundle actually in use.
    if (const auto own = bundle())
        setBundlePath(own->path());

    // `setParameters` stores a deep copy, which ends the sharing of the nested dictionary with the
    // source of the entries. In `copy` that source is the original action's own definition.
    if (const auto shared = entries[KTActionKey::Parameters].asDictionary())
        setParameters(*shared);
    setParameterProperties(entries[KTActionKey::ParameterProperties].toDictionary().deepCopy());
    updateParameterProperties();
}

std::shared_ptr<KTAction> KTBundleAction::copy() const
{
    const auto copy = std::static_pointer_cast<KTBundleAction>(createBlankInstance());
    // Set before `initWithDefinition`, which would otherwise search for a bundle by the entries.
    copy->setBundle(bundle());
    copy->initWithDefinition(definition(), false);
    copy->setRunner(runner());
    copyStateTo(*copy);
    return copy;
}

void KTBundleAction::loadPropertyList(const Dictionary& propertyList)
{
    // Taken before `addEntries`, which puts the loaded parameters in place of the present ones as
    // a whole. With {a: 1, b: 2} present and {b: 3} loaded, the merge gives {a: 1, b: 3}; without
    // this copy, a would be lost.
    Dictionary merged = definition()[KTActionKey::Parameters].toDictionary().copy();
    definition().addEntries(propertyList);
    if (const auto loaded = propertyList[KTActionKey::Parameters].asDictionary()) {
        merged.addEntries(*loaded);
        setParameters(merged);
    }
}

Value KTBundleAction::archivedState() const
{
    // The run-time parameters are removed from a copy, so archiving an action leaves those of the
    // live one in place.
    Dictionary archived = definition().copy();
    archived.remove(KTActionKey::RuntimeParameters);
    storeSelectedTypes(archived);
    // `fromArchivedState` reads the first object of this array, so the two must change together.
    return Array { archived };
}

Value KTBundleAction::fromArchivedState(const Value& state)
{
    const std::optional<Dictionary> archived = state.toArray().firstObject().asDictionary();
    if (!archived)
        return {};
    return MainThread::evaluate([&]() -> Value {
        // An archive may come from another program: its path leads only where a document's would.
        Error error;
        const auto bundle = KTActionLoader::sharedActionLoader().bundleForActionWithPropertyList(*archived, &error);
        // The lookup can find nothing and give no reason; the placeholder then still has an error
        // that names the action.
        if (!bundle && !error)
            error = KTActionLoadingError(KTActionNotFoundError, (*archived)[KTActionKey::Name].toString());
        const auto action = blankActionOfBundle(bundle, &error);
        if (!action)
            return KTPlaceholderAction::create(*archived, error);
        action->_setDefinition(archived->deepCopy());
        action->setBundle(bundle);
        // The counterpart of `storeSelectedTypes` in `archivedState`, called once the archived
        // definition is in place.
        action->restoreSelectedTypes();
        return action;
    });
}

// The bundle

std::shared_ptr<Bundle> KTBundleAction::bundle() const
{
    const std::lock_guard lock(m_bundleMutex);
    return m_bundle;
}

void KTBundleAction::setBundle(std::shared_ptr<Bundle> bundle)
{
    const std::lock_guard lock(m_bundleMutex);
    // After the swap the parameter holds the previous bundle, and it is destroyed after the lock
    // is released. A bundle's destruction therefore never runs under the mutex.
    m_bundle.swap(bundle);
}

void KTBundleAction::setBundlePath(const QString& path)
{
    definition().set(KTActionKey::BundlePath, path);
}

void KTBundleAction::setBundleIdentifier(const std::optional<QString>& identifier)
{
    definition().set(KTActionKey::BundleIdentifier, identifier.value_or("unknown.identifier"));
}

QString KTBundleAction::name() const
{
    // The comment is added only when the definition has a name entry. A name of "Copy Files" with
    // the comment "nightly" shows as "Copy Files (nightly)".
    const bool showsComment = definition().containsKey(KTActionKey::Name) && !comment().isEmpty();
    return showsComment ? formatString("%@ (%@)", KTAction::name(), comment()) : KTAction::name();
}

QString KTBundleAction::version() const
{
    const std::optional<QString> saved = definition()[KTActionKey::ActionVersion].asString();
    return saved ? *saved : bundleVersion();
}

QString KTBundleAction::savedVersion() const
{
    const QString plain = version();
    // An empty version stays empty even when there are variables, so the prefix never stands
    // alone.
    return !plain.isEmpty() && containsVariables() ? KTVariablesVersionPrefix + plain : plain;
}

QString KTBundleAction::bundleVersion() const
{
    Dictionary own = definition();
    // A bundle version in the definition takes precedence; the bundle's info dictionary is read
    // only when there is none.
    if (const auto source = bundle(); source && !own.containsKey(KTActionKey::BundleVersion))
        own.set(KTActionKey::BundleVersion, source->infoDictionary()[KTActionKey::BundleVersion]);
    return own[KTActionKey::BundleVersion].toString();
}

QString KTBundleAction::iconPath() const
{
    const auto installed
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(bundleIdentifier());
    // The registered action may be this very object, and asking it for its icon would then recurse
    // without end.
    const QString path = installed && installed.get() != this ? installed->iconPath() : QString();
    return path.isEmpty() ? _KTKestruneFrameworkBundle()->pathForImageResource("ActionLarge") : path;
}

// The view

QString KTBundleAction::nibPath() const
{
    const auto own = bundle();
    if (!own)
        return {};
    return own->pathForResource(own->infoValue("NSMainNibFile").asString().value_or("main"), "nib");
}

std::unique_ptr<KTActionSettingsView> KTBundleAction::createView()
{
    const QString path = nibPath();
    return path.isEmpty() ? nullptr : KTActionViews::current()->loadView(*this, path);
}

void KTBundleAction::_postLoadView(QWidget& view, KTViewScripts& scripts)
{
    KTActionViews::current()->postLoadView(*this, view, scripts);
}

QWidget* KTBundleAction::view() const
{
    // A control that is being wired may ask the action something that needs the view.
    if (!m_view && !m_isLoadingView) {
        // Loading on first request changes nothing that a caller could tell.
        auto& self = const_cast<KTBundleAction&>(*this);
        // While the flag is set, a nested `view()` call answers null instead of starting a second
        // load. The rollback clears it however the load ends, so after a failed load the next
        // request tries again.
        const QScopedValueRollback loading(self.m_isLoadingView, true);
        self.setView(self.createView());
    }
    return _view();
}

QWidget* KTBundleAction::_view() const
{
    return m_view ? m_view->widget() : nullptr;
}

void KTBundleAction::setView(std::unique_ptr<KTActionSettingsView> view)
{
    m_view = std::move(view);
}

KTActionBox* KTBundleAction::enclosingActionView() const
{
    return m_view ? m_view->enclosingActionView() : nullptr;
}

void KTBundleAction::_updateParameters()
{
    if (KTActionBox* box = enclosingActionView()) {
        box->updateParameters();
        KTAction::_updateParameters();
    }
}

void KTBundleAction::_closed()
{
    setView(nullptr);
    KTAction::_closed();
}

void KTBundleAction::setDisabled(bool disabled)
{
    if (isDisabled() == disabled)
        return;
    definition().set(KTActionKey::Disabled, disabled);
    // The disabled state doubles as the collapsed one: disabling folds the box, and enabling opens
    // it.
    if (KTActionBox* box = enclosingActionView())
        box->setCollapsed(disabled);
    if (isViewLoaded())
        _reset();
    if (KTActionBox* box = enclosingActionView())
        box->updateForEnabledStateChange();
    KTAction::setDisabled(disabled);
}

// Running

bool KTBundleAction::prepareToRun()
{
    // What the user confirms in the panel is final: no variable is put in its place.
    if (showWhenRun())
        return runActionPanel();
    // If an override returns nothing, the run still goes ahead with whatever `runtimeParameters`
    // finds or makes.
    if (const std::optional<Dictionary> evaluated = createRuntimeParameters())
        setRuntimeParameters(evaluated);
    return true;
}

bool KTBundleAction::runActionPanel()
{
    const KTActionViews::PanelResult result = KTActionViews::current()->runActionPanel(*this);
    if (result == KTActionViews::PanelResult::Cancel) {
        // Cancelling passes an empty error, so the run ends as stopped. A missing display is
        // reported as the action's failure instead.
        setHasBeenRun(true);
        stopRunnerWithError({});
    } else if (result == KTActionViews::PanelResult::Unavailable) {
        finishRunningWithError(KTErrorWithMessage(KTLocalized(
            "The action is set to be shown when the workflow runs, but there is no display to show it on.")));
    }
    // On false the end has already been reported above, so the action must not be started.
    return result == KTActionViews::PanelResult::Continue;
}

} // namespace kestrune
