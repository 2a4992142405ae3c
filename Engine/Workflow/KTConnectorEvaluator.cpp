/*
 * Carries the type that flows down a chain of actions and settles each connector on the way. For
 * each action, evaluateOutputOf first updates the typed source, then has route find the input that
 * really receives the data, and then asks the converter for paths between the two. The typed
 * source persists between calls, so an action that passes a type on is judged by what came from
 * further up.
 */
#include "Engine/Workflow/KTConnectorEvaluator.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Workflow/KTWorkflow.h"

namespace kestrune {

namespace {

/// The user's choice, or else all that the point declares.
QStringList typesOf(const KTConnectionPoint& point)
{
    const auto action = point.action();
    const QString selected = point.isInputPoint() ? action->selectedInputType() : action->selectedOutputType();
    return selected.isEmpty() ? Value(point.typeDictionary())[KTTypeKey::Types].toStringList()
                              : QStringList { selected };
}

} // namespace

// Walks back over enabled actions whose output is generic until one has a type of its own. The
// source stays null if there is none, or if that action has no output. The workflow is held by
// reference and must outlive the evaluator.
KTConnectorEvaluator::KTConnectorEvaluator(const KTWorkflow& workflow, qsizetype index) : m_workflow(workflow)
{
    auto action = workflow.lastEnabledActionBeforeIndex(index);
    while (action && action->hasGenericOutputType())
        action = workflow.lastEnabledActionBeforeIndex(workflow.indexOfAction(action.get()));
    if (action)
        m_typedSource = action->outputConnectionPoints().value(0);
}

void KTConnectorEvaluator::evaluateOutputOf(const std::shared_ptr<KTAction>& action)
{
    const auto output = action->outputConnectionPoints().value(0);
    // An action without an output resets the source to null, so nothing from above it flows past.
    // A generic one with an output leaves the source alone.
    if (!output || !action->hasGenericOutputType())
        m_typedSource = output;

    const auto connector = output ? output->connector() : nullptr;
    const auto input = connector ? route(connector) : nullptr;
    if (!input)
        return;

    // Whatever flowed here before the edit must have no say in the new conversion.
    if (!m_typedSource)
        showDefaultType(*output);
    const auto source = m_typedSource ? m_typedSource : output;
    const auto target = input->action();
    // Comes before the conversion lookup, which reads the input's types. A target with a generic
    // output passes the types on to that point too.
    if (target->hasGenericInputType())
        inheritTypes(*target, *source);

    connector->setConversions(
        KTConverter::sharedConverter().conversionPathsFromInputTypes(deliveredTypes(action), typesOf(*input)));
    const auto conversion = connector->selectedConversion();
    if (!conversion) {
        showDefaultType(*output);
        showDefaultType(*input);
        return;
    }

    // The source may lie several actions up; it and this output both show the type the conversion
    // starts from. An input that accepts anything shows that same type rather than the catch-all.
    source->setUTIType(conversion->inputType());
    output->setUTIType(conversion->inputType());
    input->setUTIType(conversion->outputType() == KTAnyType ? conversion->inputType() : conversion->outputType());
}

/// Points the connector at the input that gets its data in a run, and answers that input.
std::shared_ptr<KTConnectionPoint> KTConnectorEvaluator::route(
    const std::shared_ptr<KTActionConnector>& connector) const
{
    // Cleared only if the former input still names this connector, since another may have claimed
    // it meanwhile.
    if (const auto former = connector->_runtimePointB(); former && former->runtimeConnector() == connector)
        former->setRuntimeConnector(nullptr);

    auto neighbour = connector->pointB();
    if (neighbour && neighbour->isValid() && !neighbour->action()->isDisabled()) {
        neighbour->setRuntimeConnector(nullptr);
        connector->setRuntimePointB(nullptr);
        return neighbour;
    }

    // With A connected to a disabled B and C enabled after it, the search starts at B and the
    // connector delivers to C. Without a neighbour it starts at the connector's own action.
    const auto from = neighbour ? neighbour : connector->pointA();
    const auto next = m_workflow.nextEnabledActionAfterIndex(m_workflow.indexOfAction(from->action().get()));
    auto input = next ? next->inputConnectionPoints().value(0) : nullptr;
    if (input) {
        connector->setRuntimePointB(input);
        input->setRuntimeConnector(connector);
    } else {
        // An action that takes no input gets a point for the occasion, so that a run still finds its way there.
        connector->setRuntimePointB(neighbour ? KTConnectionPoint::inputConnectionPointWithAction(next) : nullptr);
    }
    // Null here makes the caller stop before any conversion is set.
    return input;
}

QStringList KTConnectorEvaluator::deliveredTypes(const std::shared_ptr<KTAction>& action) const
{
    if (m_typedSource)
        return typesOf(*m_typedSource);

    // The header's type counts only when nothing typed flows from above, the user chose no output
    // type and this action is the one joined to the header. Otherwise the action's first output
    // decides, so it must have one.
    const QString headerType = m_workflow._headerInputType();
    if (!headerType.isEmpty() && action->selectedOutputType().isEmpty()
        && action == m_workflow._firstActionToConnectToHeaderView())
        return { headerType };
    return typesOf(*action->outputConnectionPoints().first());
}

void KTConnectorEvaluator::inheritTypes(const KTAction& action, const KTConnectionPoint& source)
{
    const auto inherit = [&](const std::shared_ptr<KTConnectionPoint>& point) {
        if (!point)
            return;
        point->setRuntimeTypeDictionary(source.typeDictionary());
        point->setUTIType(source.UTIType());
    };
    inherit(action.inputConnectionPoints().value(0));
    if (action.hasGenericOutputType())
        inherit(action.outputConnectionPoints().value(0));
}

void KTConnectorEvaluator::showDefaultType(KTConnectionPoint& point)
{
    point.setRuntimeTypeDictionary(std::nullopt);
    point.generateUTITypes();
}

} // namespace kestrune
