// The kind of a KTWorkflow, and what the kind's header asks about the chain.

#include "Engine/Workflow/KTWorkflow.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflowPresenter.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

namespace {

/// The kind's name goes into the sentence before it is looked up, so that each kind can have a translation that fits
/// its grammar. The marks around the name are then taken out.
template <class... Arguments> QString sentenceAboutKind(const QString& format, const Arguments&... arguments)
{
    // The filled-in sentence is itself the key for the lookup, so a change to its wording also
    // changes which translation is found. A name marked as %1$[X]@ or %[X]@ comes out as X.
    return _KTKestruneFrameworkString({}, formatString(format, arguments...)).remove("%1$[").remove("%[").remove("]@");
}

} // namespace

std::shared_ptr<KTWorkflowPersonality> KTWorkflow::_workflowPersonality() const
{
    return m_metaData ? m_metaData->personality() : nullptr;
}

void KTWorkflow::_setWorkflowMetaData(std::shared_ptr<KTWorkflowMetaData> metaData)
{
    // Setting the same object again sends no change notice.
    if (metaData == m_metaData)
        return;
    // The token spans the assignment, so the change is announced around it.
    const auto change = changing("workflowMetaData");
    m_metaData = std::move(metaData);
}

void KTWorkflow::_setWorkflowPersonality(const std::shared_ptr<KTWorkflowPersonality>& personality)
{
    if (personality == _workflowPersonality())
        return;

    // The header is cleared while the old metadata is still in place, and updated only once the
    // new is set.
    tellController(&KTWorkflowPresenter::_clearHeaderView);
    // The values of the old kind are handed to the new one, so switching kinds does not start from
    // nothing. The save name is carried over separately below.
    const auto metaData = KTWorkflowMetaData::workflowMetaDataForPersonality(
        personality, m_metaData ? m_metaData->metaData() : Dictionary());
    if (metaData && m_metaData)
        metaData->setDocumentSaveName(m_metaData->documentSaveName());
    _setWorkflowMetaData(metaData);
    tellController(&KTWorkflowPresenter::_updateHeaderView);
}

void KTWorkflow::metaDataDidChange()
{
    // The header may offer another type now, which a pass-through action at the top hands on.
    evaluateConnections(Range::notFound, Range::notFound);
    setHasUnsavedChanges(true);
    // The header's type can travel down through pass-through actions, so each action is told, not
    // just the first.
    for (const auto& action : actions())
        tellController(&KTWorkflowPresenter::actionDidChangeInputType, action);
}

// A kind without a type name gives no warning, as the sentences are built around that name.
std::optional<Dictionary> KTWorkflow::_warningMessageDictOnRun() const
{
    const auto personality = _workflowPersonality();
    if (!personality || personality->unlocalizedWorkflowType().isEmpty())
        return std::nullopt;

    const QString kind = personality->unlocalizedWorkflowType();
    const auto testAction
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(_suggestedTestingActionBundleID());
    // The second argument puts a fresh %@ in quotation marks where the action's name belongs. The
    // lookup therefore does not depend on which action is suggested, and the name is filled in
    // afterwards.
    const QString suggestion
        = sentenceAboutKind("To test this %@ within Kestrune, add the %@ action to the beginning of your workflow. "
                            "Remove or disable the action before running the workflow outside of Kestrune.",
            kind, "\\U201C%@\\U201D");
    return Dictionary {
        { ErrorKey::Description, sentenceAboutKind("This %@ will not receive input when run inside Kestrune.", kind) },
        { ErrorKey::RecoverySuggestion, formatString(suggestion, testAction ? testAction->name() : QString()) },
    };
}

// Picks an action that can stand in for the header's input: one for text, one for files. For other
// types the identifier is empty and there is nothing to suggest.
QString KTWorkflow::_suggestedTestingActionBundleID() const
{
    const QString type = _headerInputType();
    if (type == TypeId::CocoaString)
        return "com.vantrel.GetSpecifiedText";
    // The path type is compared by itself, alongside the types that conform to a file system item.
    if (type == TypeId::CocoaPath || TypeIdentifiers::conformsTo(type, TypeId::Item))
        return "com.vantrel.Kestrune.SpecifiedFiles";
    return {};
}

QString KTWorkflow::_headerInputType() const
{
    return m_metaData ? m_metaData->headerInputType() : QString();
}

// Only the first enabled action is considered. If it ignores its input or cannot take one, the
// result is null, even if a later action could.
std::shared_ptr<KTAction> KTWorkflow::_firstActionToConnectToHeaderView() const
{
    const auto first = std::ranges::find_if_not(m_actions, &KTAction::isDisabled);
    if (first == m_actions.end())
        return nullptr;
    const auto& action = *first;
    return (action->acceptsInput() || action->_isPassThroughAction()) && !action->ignoresInput() ? action : nullptr;
}

bool KTWorkflow::_shouldShowWorkflowHeaderOutputConnection() const
{
    const QString headerType = _headerInputType();
    const auto action = _firstActionToConnectToHeaderView();
    if (headerType.isEmpty() || !action)
        return false;
    // A pass-through action takes whatever type the header offers, so no conversion has to be
    // found.
    if (action->_isPassThroughAction())
        return true;

    const QString selectedType = action->selectedInputType();
    // This connector serves only to choose among the conversion paths and is never added to the
    // workflow.
    const auto connector = std::make_shared<KTActionConnector>();
    // A type selected on the action narrows the search to that one. Otherwise each type it accepts
    // may be the goal.
    connector->setConversions(KTConverter::sharedConverter().conversionPathsFromInputType(
        headerType, selectedType.isEmpty() ? action->_acceptsTypes() : QStringList { selectedType }));
    return connector->selectedConversion() != nullptr;
}

std::shared_ptr<KTAction> KTWorkflow::_lastActionProvidingOutput() const
{
    // Walks back from the end. The index is lowered before each read, so the walk begins at the
    // last action and ends at the null before the first, which an empty workflow reaches at once.
    for (qsizetype index = m_actions.size(); auto action = m_actions[--index];) {
        if (action->isDisabled())
            continue;
        // This test comes before the one for ignored input, because an action that ignores its
        // input can still provide output of its own.
        if (!action->_isPassThroughAction() && action->providesOutput())
            return action;
        // Nothing from further up gets past an action that ignores its input. With a text action
        // followed by a pass-through one, the text action is found, but if the second ignores its
        // input the result is null.
        if (action->ignoresInput())
            break;
    }
    return nullptr;
}

QStringList KTWorkflow::_workflowOutputTypeNames() const
{
    if (const auto action = _lastActionProvidingOutput()) {
        const QStringList types = action->_providesTypes();
        const QString selectedType = action->selectedOutputType();
        // A selected type counts only while the action still provides it. If it does not, the full
        // list is returned.
        return types.contains(selectedType) ? QStringList { selectedType } : types;
    }

    // Reached when no action provides output. The header's type then comes out at the end only if
    // each action is disabled or passes its input on, which also holds for an empty workflow.
    const auto handsInputOn = [](const auto& action) {
        return action->isDisabled() || (action->_isPassThroughAction() && !action->ignoresInput());
    };
    const QString headerType = _headerInputType();
    return !headerType.isEmpty() && std::ranges::all_of(m_actions, handsInputOn) ? QStringList { headerType }
                                                                                 : QStringList();
}

} // namespace kestrune
