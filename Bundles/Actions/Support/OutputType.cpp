#include "Bundles/Actions/Support/OutputType.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/MainThread.h"

namespace kestrune {
namespace {

void evaluateConnectorAfter(KTWorkflow& workflow, const KTAction& action)
{
    const auto point = action.outputConnectionPoints().value(0);
    if (const auto connector = point ? point->connector() : nullptr)
        workflow.evaluateConnectionForActionConnector(connector);
}

/// The type also holds for the actions that follow and only hand their input on.
void spreadOutputType(KTWorkflow& workflow, std::shared_ptr<KTAction> source)
{
    while (const auto next = workflow.nextEnabledActionAfterIndex(workflow.indexOfAction(source.get()))) {
        if (next->hasGenericInputType())
            workflow.displayInheritedTypesForAction(next, source);
        evaluateConnectorAfter(workflow, *source);
        if (!next->hasGenericInputType() || !next->hasGenericOutputType())
            return;
        source = next;
    }
}

} // namespace

void announceOutputType(KTAction& action, const QString& type)
{
    MainThread::run([&] {
        const auto workflow = action.workflow();
        const auto point = action.outputConnectionPoints().value(0);
        if (!workflow || !point || type.isEmpty())
            return;
        point->setRuntimeTypeDictionary(
            Dictionary { { KTTypeKey::Types, Array { type } }, { KTTypeKey::Container, KTListContainer } });
        point->setUTIType(type);
        spreadOutputType(*workflow, sharedFrom(&action));
    });
}

} // namespace kestrune
