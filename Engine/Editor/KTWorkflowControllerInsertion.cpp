// How a KTWorkflowController inserts actions: the sheets that come first, and actions made of pasteboard definitions.

#include "Engine/Editor/KTWorkflowController.h"

#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTActionSecAssess.h"
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {

namespace {

using ActionRef = KTWorkflowController::ActionRef;

/// What an action's bundle has to say before the action is added.
struct Warning {
    // Declared level 2 is critical and level 1 is not; `of` accepts no other level.
    bool isCritical = false;
    QString message;
    /// The bundle identifier of an action to put in front; may be empty.
    QString suggestedAction;
    // The default button. It adds the action and, when a suggestion is named and can be copied,
    // puts the suggested one in front of it.
    QString applyButton;
    // Adds the action without the suggested one, so the sheet shows this button only when there is
    // a suggestion.
    QString ignoreButton;

    /// Nothing unless the bundle declares a complete one.
    static std::optional<Warning> of(const KTAction& action)
    {
        const Dictionary declared = action.warningDictionary();
        const qint64 level = declared["Level"].toInteger();
        const auto message = declared["Message"].asString();
        const auto apply = declared["ApplyButton"].asString();
        const auto ignore = declared["IgnoreButton"].asString();
        // Either of the two levels will do, but the message and both button titles must be there.
        // The suggested action is not checked, since a warning can stand without one.
        if ((level != 1 && level != 2) || !message || !apply || !ignore)
            return std::nullopt;
        return Warning { level == 2, *message, declared["Action"].toString(), *apply, *ignore };
    }
};

// Looks up only what the registry lists as a regular action. The result is shared, so callers work
// on a copy of its real action.
std::shared_ptr<KTAbstractAction> installedAction(const QString& bundleIdentifier)
{
    return KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(bundleIdentifier);
}

/// Null when the action is not installed or does not load.
ActionRef copyOfInstalledAction(const QString& bundleIdentifier)
{
    ActionRef copy;
    // Both loading the real action and copying it may throw. The exception is logged and `copy`
    // stays null, which callers treat like an action that is not installed.
    if (const auto installed = installedAction(bundleIdentifier))
        logExceptions([&] { copy = installed->realAction()->copy(); });
    return copy;
}

/// A new version of a generic action for the application that its parameter "fromApplication" names, as the library
/// would give it. Null when that application has no definition, or the generic bundle is missing.
ActionRef newDefinedAction(const Dictionary& definition)
{
    // An empty application name skips the lookup. Without an application definition the generic
    // bundle is not looked for either, and the result is null.
    const QString application = definition[KTActionKey::Parameters]["fromApplication"].toString();
    const auto applicationDefinition = application.isEmpty()
        ? nullptr
        : KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName(application);
    // A definition without a separate generic identifier is taken to carry it as its ordinary
    // bundle identifier.
    const QString generic
        = definition.value(KTActionKey::GenericBundleIdentifier, definition[KTActionKey::BundleIdentifier]).toString();
    const auto bundle
        = applicationDefinition ? KTGenericActionLoader::genericActionBundleForIdentifier(generic) : nullptr;
    return bundle ? KTGenericActionLoader::sharedGenericActionLoader().definedActionWithGenericActionBundle(
               bundle, applicationDefinition)
                  : nullptr;
}

/// The loader also finds bundles that are not installed, and generic actions whose application is not known.
ActionRef newActionForDefinition(const Dictionary& definition)
{
    const bool isGeneric = definition[KTActionKey::GenericAction].toBool();
    // The installed action, or a newly defined generic one, comes first. The loader is asked only
    // when that gives null, and its result is copied too, so that the caller has an action of its
    // own to change.
    if (auto action = isGeneric ? newDefinedAction(definition)
                                : copyOfInstalledAction(definition[KTActionKey::BundleIdentifier].toString()))
        return action;
    const ActionRef loaded = KTActionLoader::sharedActionLoader().actionWithPropertyList(definition);
    return loaded ? loaded->copy() : nullptr;
}

/// Adds the definition's variables to the workflow, and makes the parameters refer to them as they are known there.
void adoptParameters(KTWorkflowController& controller, KTAction& action, const Dictionary& definition)
{
    // These are local values, rewritten once for each variable and handed to the action only after
    // the loop, so the action never holds a mix of old and new identifiers.
    Value parameters = definition[KTActionKey::Parameters];
    Value properties = definition[KTActionKey::ParameterProperties];
    const Array variables = definition[KTActionKey::VariablePropertyLists].toArray();
    // Pairs each identifier in the definition with the one the variable has in this workflow. In
    // the parameters only the variable form of the identifier is replaced, while in the parameter
    // properties the bare identifier is.
    for (const auto& [oldUUID, newUUID] : controller.workflowShouldAddVariablesWithPropertyLists(variables)) {
        parameters
            = _replaceOccurrencesOfString(parameters, addVariableForm(oldUUID), addVariableForm(newUUID.toString()));
        properties = _replaceOccurrencesOfString(properties, oldUUID, newUUID.toString());
    }
    // The properties are merged into those the action has, whereas the parameters replace the
    // action's own entirely.
    action.parameterProperties().addEntries(properties.toDictionary());
    action.setParameters(parameters.toDictionary());
}

// Turns one definition into an action that is not yet in the workflow, though its variables may
// already have been added there. A refused bundle gives a placeholder that carries the definition
// and the refusal; null means that the definition is to be left out.
ActionRef actionFromDefinition(KTWorkflowController& controller, const Dictionary& definition)
{
    if (definition[KTActionKey::BundleIdentifier].toString().isEmpty())
        return nullptr;
    Error refusal;
    // There are three outcomes: a bundle, no bundle but a reason in `refusal`, or neither. The
    // last gives no action at all, because a placeholder would have nothing to tell.
    const auto bundle = KTActionLoader::sharedActionLoader().bundleForActionWithPropertyList(definition, &refusal);
    if (!bundle && !refusal)
        return nullptr;

    const QString name = definition[KTActionKey::Name].toString();
    // The assessment comes before newActionForDefinition, so a refused bundle gets no further than
    // a placeholder. When there is no bundle the left side is already true, and bundle->path() is
    // not reached.
    if (!bundle || !KTActionSecAssess::secAssessAction(name, QUrl::fromLocalFile(bundle->path()), &refusal)) {
        // The same definition can be pasted again and again.
        Dictionary entry = definition;
        // A copy of the definition gets new identifiers for the action, its input and its output.
        // The rest of the definition stays as it was in the placeholder.
        for (const QString& key : { KTActionKey::UUID, KTActionKey::InputUUID, KTActionKey::OutputUUID })
            entry.set(key, createUUID());
        return KTPlaceholderAction::create(entry, refusal);
    }

    ActionRef action = newActionForDefinition(definition);
    if (!action)
        return nullptr;
    // Without a dictionary of parameters the action keeps those it came with, and the definition's
    // variables are not added to the workflow.
    if (definition[KTActionKey::Parameters].isDictionary())
        adoptParameters(controller, *action, definition);
    if (const auto comment = definition[KTActionKey::Comment].asString())
        action->setComment(*comment);
    return action;
}

} // namespace

// Holding shift skips the warnings but not the refusal of deprecated actions.
void KTWorkflowController::_insertActions(const Actions& actions, qsizetype index)
{
    _insertActions(actions, index, !isShiftHeld(), true);
}

// Sorts the actions into those inserted at once, those refused as deprecated and those that wait
// for a warning sheet. With a window, the waiting ones go in from _warningAlertDidEnd, after this
// call has returned.
void KTWorkflowController::_insertActions(
    const Actions& actions, qsizetype index, bool displaysWarnings, bool refusesDeprecatedActions)
{
    if (actions.isEmpty() || !m_workflow)
        return;
    // An index equal to the number of actions is valid and appends.
    if (index < 0 || index > m_workflow->actions().size())
        return assertionFailure(formatString("Index %d is off the end of the actions array", index));
    // Inserting may reach the delegate, which is allowed to release the controller; this reference
    // keeps it alive until the method returns.
    const auto self = sharedFrom(this);
    // With no window there is nowhere to show a sheet, so all the actions go in, deprecated ones
    // included.
    if (!window())
        return m_workflow->insertActions(actions, index);

    Actions inserted, refused, warned;
    ActionRef previous = m_workflow->actions().value(index - 1);
    for (const ActionRef& action : actions) {
        // Once one action has to wait, those after it wait as well, or they would overtake it.
        // Given A, W and B at index 2, where only W warns, A goes in at 2 while W and B wait for
        // index 3.
        if (refusesDeprecatedActions && action->isDeprecated())
            refused.append(action);
        else if (displaysWarnings && (!warned.isEmpty() || _shouldDisplayWarningForAction(action, previous)))
            warned.append(action);
        else
            inserted.append(action);
        // This may be an action that was just refused and will not stand there, which is why
        // _displayWarningsForActions judges the first waiting action again.
        previous = action;
    }

    m_workflow->insertActions(inserted, index);
    for (const ActionRef& action : refused)
        _showDeprecatedSheetForAction(action);
    if (!warned.isEmpty())
        _displayWarningsForActions(warned, index + inserted.size());
}

// Appends a fresh copy of an installed action. Null when there is no workflow or no copy could be
// made.
ActionRef KTWorkflowController::_addActionWithBundleIdentifier(const QString& bundleIdentifier)
{
    ActionRef action = m_workflow ? copyOfInstalledAction(bundleIdentifier) : nullptr;
    if (action)
        _insertAction(action, m_workflow->actions().size());
    return action;
}

// True means that at least one definition became an action. Some or all of them may still be
// refused as deprecated, or be waiting for a sheet.
bool KTWorkflowController::workflowShouldAddActionsWithDefinitions(const Array& definitions, Index index)
{
    if (!m_workflow || !m_workflowView || !m_workflowView->_isEditable())
        return false;

    Actions actions;
    for (const Value& definition : definitions) {
        // Each definition has its own guard, so one that throws is logged and skipped while the
        // others are still added. The deep copy keeps the new action from sharing nested values
        // with the caller's array.
        logExceptions([&] {
            if (auto action = actionFromDefinition(*this, definition.toDictionary().deepCopy()))
                actions.append(std::move(action));
        });
    }
    _insertActions(actions, index.value_or(m_workflow->actions().size()));
    return !actions.isEmpty();
}

// The sheets

bool KTWorkflowController::isShiftHeld() const
{
    return window() && window()->modifierKeys().testFlag(Qt::ShiftModifier);
}

// A warning that suggests another action is needed only when that action is installed and is not
// already the one directly before. A warning without a suggestion is always needed, unless
// warnings are suppressed in the user defaults.
bool KTWorkflowController::_shouldDisplayWarningForAction(const ActionRef& action, const ActionRef& previous) const
{
    if (!requireParameter(action != nullptr, "action") || !window())
        return false;
    const auto warning = Warning::of(*action);
    if (!warning || UserDefaults::standard().value(KTSuppressWarningForDestructiveActions).toBool())
        return false;

    const QString& suggestion = warning->suggestedAction;
    return suggestion.isEmpty()
        || (installedAction(suggestion) && (!previous || previous->bundleIdentifier() != suggestion));
}

// Shows the sheet for the first of the actions, with the rest held until it is answered. The list
// must not be empty.
void KTWorkflowController::_displayWarningsForActions(const Actions& actions, qsizetype index)
{
    // The action that was to come before it may have been refused, and the one that does come before be the suggested.
    const auto warning = _shouldDisplayWarningForAction(actions.first(), m_workflow->actions().value(index - 1))
        ? Warning::of(*actions.first())
        : std::nullopt;
    // The first action no longer needs its sheet, so the list is sorted again. That pass judges it
    // by the same neighbour and inserts it, so the waiting list gets shorter each time and this
    // cannot go round forever.
    if (!warning)
        return _insertActions(actions, index, true, true);

    const KTAlert alert {
        .message = warning->message,
        .informativeText = KTLocalized("Hold the shift key when adding an action to avoid this warning sheet."),
        .defaultButton = warning->applyButton,
        .alternateButton = KTLocalized("Cancel"),
        .otherButton = warning->suggestedAction.isEmpty() ? QString() : warning->ignoreButton,
        .style = warning->isCritical ? KTAlert::Style::Critical : KTAlert::Style::Informational,
        .showsSuppressionButton = true,
    };
    // The sheet may outlive the controller or its binding to this workflow, so both are held
    // weakly and checked when the answer comes.
    window()->beginAlert(
        alert, [weakSelf = weakFrom(this), bound = std::weak_ptr(m_workflow), actions, index](KTAlert::Answer answer) {
            // The checkbox is stored whatever button was pressed, Cancel included, and even if the
            // controller has gone by then.
            UserDefaults::standard().set(KTSuppressWarningForDestructiveActions, answer.isSuppressionChecked);
            if (const auto self = weakSelf.lock(); self && self->isBoundTo(bound))
                self->_warningAlertDidEnd(answer, actions, index);
        });
}

void KTWorkflowController::_warningAlertDidEnd(KTAlert::Answer answer, const Actions& actions, qsizetype index)
{
    // Cancel drops the action and also all those that were waiting behind it.
    if (answer.button == KTAlert::Button::Alternate)
        return;
    // Another sheet may have come first, and changed the workflow.
    index = std::min(index, m_workflow->actions().size());

    Actions inserted { actions.first() };
    const auto warning = Warning::of(*actions.first());
    // The other button leaves the suggested action out. If no copy of it can be made, the accepted
    // action goes in alone.
    if (warning && answer.button == KTAlert::Button::Default) {
        if (auto suggested = copyOfInstalledAction(warning->suggestedAction))
            inserted.prepend(std::move(suggested));
    }

    // Each of the rest is judged by what will stand before it, so the first by the action just accepted: a warning
    // that suggests the action which stood there before cannot be skipped for it.
    Actions deferred = actions.sliced(1);
    ActionRef previous = inserted.last();
    // Takes from the front until one needs a sheet of its own; that one and all after it stay
    // deferred, in order.
    while (!deferred.isEmpty() && !_shouldDisplayWarningForAction(deferred.first(), previous)) {
        previous = deferred.takeFirst();
        inserted.append(previous);
    }
    m_workflow->insertActions(inserted, index);
    if (deferred.isEmpty())
        return;

    // The next sheet comes up once this one has closed.
    MainThread::post([weakSelf = weakFrom(this), bound = std::weak_ptr(m_workflow), deferred,
                         next = index + inserted.size(), displaysWarnings = !isShiftHeld()] {
        // Whether shift was held is read when this is posted, not when it runs. The place may have
        // moved: with two inserted at 4 the next is 6, but if only 5 actions are left by then, 5
        // is used.
        if (const auto self = weakSelf.lock(); self && self->isBoundTo(bound))
            self->_insertActions(deferred, std::min(next, self->m_workflow->actions().size()), displaysWarnings, true);
    });
}

// Only informs: the caller has already left the action out, so the sheet has one button and no
// answer to handle.
void KTWorkflowController::_showDeprecatedSheetForAction(const ActionRef& action)
{
    QString text = KTLocalized(
        "The action \\U201C%@\\U201D is deprecated and will not be added to the workflow.", action->name());
    if (const QString advice = action->deprecatedReplacementActionsStringAsHTML(false); !advice.isEmpty())
        text += u' ' + advice;
    window()->beginAlert({ .message = KTLocalized("Warning"),
                             .informativeText = text,
                             .defaultButton = KTLocalized("OK"),
                             .style = KTAlert::Style::Informational },
        {});
}

} // namespace kestrune
