#include "Bundles/Actions/Support/OutputType.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/MainThread.h"

namespace kestrune {
namespace {

/// The type also holds after the actions that follow and only hand their input on.
void evaluateConnectorsAfter(KTWorkflow& workflow, std::shared_ptr<KTAction> action)
{
    do {
        const auto point = action->outputConnectionPoints().value(0);
        if (const auto connector = point ? point->connector() : nullptr)
            workflow.evaluateConnectionForActionConnector(connector);
        action = workflow.nextEnabledActionAfterIndex(workflow.indexOfAction(action.get()));
    } while (action && action->hasGenericOutputType());
}

} // namespace

std::optional<Dictionary> OutputType::providesDictionary(const std::optional<Dictionary>& declared) const
{
    const std::lock_guard lock(m_mutex);
    return m_announced ? m_announced : declared;
}

void OutputType::announce(KTAction& action, const QString& type)
{
    if (type.isEmpty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_announced = Dictionary { { KTTypeKey::Types, Array { type } }, { KTTypeKey::Container, KTListContainer } };
    }
    MainThread::run([&] {
        // Until now the point has stood for whatever came before the action.
        for (const auto& point : action.outputConnectionPoints())
            point->setRuntimeTypeDictionary(std::nullopt);
        if (const auto workflow = action.workflow())
            evaluateConnectorsAfter(*workflow, sharedFrom(&action));
    });
}

} // namespace kestrune
