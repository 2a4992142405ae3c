/*
 * Holds the place of an action that failed to load and swaps the real one in once it loads. The
 * entry as read and a separate working definition are kept side by side; currentEntry() merges
 * them, and saving, copying and reloading all start from that merge. Running it only reports the
 * loading error.
 */
#include "Engine/Actions/KTPlaceholderAction.h"

#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/Security/Quarantine.h"

namespace kestrune {

KT_REGISTER_ACTION(KTPlaceholderAction, KTBundleAction)

std::shared_ptr<KTPlaceholderAction> KTPlaceholderAction::create(const Dictionary& entry, const Error& loadingError)
{
    auto placeholder = std::make_shared<KTPlaceholderAction>();
    placeholder->setLoadingError(loadingError);
    placeholder->setActionDictionary(entry);
    // A deep copy of its own, so that edits to the definition leave the entry as read untouched.
    placeholder->_setDefinition(entry.deepCopy());
    placeholder->restoreSelectedTypes();
    // An identifier in the entry is kept, so the action stays the same one when the document is
    // saved again.
    if (placeholder->UUID().isEmpty())
        placeholder->generateUUIDs();
    return placeholder;
}

std::shared_ptr<KTAction> KTPlaceholderAction::copy() const
{
    const auto copy = create(currentEntry(), m_loadingError);
    // create() has taken over the identifiers of this placeholder, and two actions must not share
    // them.
    copy->generateUUIDs();
    return copy;
}

Dictionary KTPlaceholderAction::currentEntry() const
{
    static const QStringList editableKeys { KTActionKey::Comment, KTActionKey::Disabled, KTActionKey::IgnoresInput,
        KTActionKey::Location, KTActionKey::IsViewVisible };

    // The definition also gathers keys merely by being in a workflow, which the missing action never had.
    Dictionary entry;
    // The definition's value wins, and the value as read fills in where the definition has none. A
    // key in both lists is simply set twice to the same value.
    for (const QString& key : m_actionDictionary.keys() + editableKeys)
        entry.set(key, definition().value(key, m_actionDictionary[key]).deepCopy());
    return entry;
}

void KTPlaceholderAction::writeToDictionary(Dictionary target)
{
    target.addEntries(currentEntry());
}

std::unique_ptr<KTActionSettingsView> KTPlaceholderAction::createView()
{
    return KTActionViews::current()->createPlaceholderView(*this);
}

Value KTPlaceholderAction::runWithInput(const Value&, Error* error)
{
    // Without a loading error the action counts as not found; a description in the error's details
    // replaces the general message.
    const qint64 code = m_loadingError ? m_loadingError.code() : qint64(KTActionNotFoundError);
    const Value message = m_loadingError.details().value(ErrorKey::Description,
        KTLocalized("The action \\U201C%@\\U201D could not be loaded because it could not be located.", name()));
    reportError(error,
        Error(KTErrorDomain, code,
            Dictionary { { "OSAScriptErrorMessage", message }, { "OSAScriptErrorNumber", code } }));
    return {};
}

KTPlaceholderAction::Remedy KTPlaceholderAction::remedy() const
{
    switch (m_loadingError.code()) {
    case KTAwaitingApprovalError:
        return Remedy::Load;
    case KTUnidentifiedDeveloperError:
        return Remedy::LoadAfterApproval;
    // Every other code offers no remedy, and reloadAction() then records no approval but still
    // tries to load.
    default:
        return Remedy::None;
    }
}

std::shared_ptr<KTAction> KTPlaceholderAction::reloadAction(Error* error)
{
    // The workflow may hold the only reference to the placeholder.
    const auto self = sharedFrom(this);
    KTActionLoader& loader = KTActionLoader::sharedActionLoader();
    const Dictionary entry = currentEntry();

    // Approval ends all checking, so a bundle that was refused as tampered with or as malware never gets it.
    if (const auto bundle = loader.bundleToApproveForActionWithPropertyList(entry); bundle && remedy() != Remedy::None)
        setUserApprovedQuarantineFlag(bundle->path());
    // The workflow is not touched until the load has succeeded, so a failure leaves the
    // placeholder where it was.
    auto action = loader.actionWithPropertyList(entry, error);
    if (!action)
        return nullptr;

    action->setDisabled(false);
    const auto owner = workflow();
    // The index is taken before the removal and reused after it: in A, placeholder, B it is 1, the
    // removal leaves A, B, and inserting at 1 gives A, action, B. Without an owner the action is
    // only returned.
    if (const qsizetype index = owner ? owner->indexOfAction(this) : -1; index >= 0) {
        owner->removeAction(self);
        owner->insertAction(action, index);
    }
    return action;
}

void KTPlaceholderAction::setUserApprovedQuarantineFlag(const QString& bundlePath)
{
    Quarantine::approve(bundlePath);
}

} // namespace kestrune
