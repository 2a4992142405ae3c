/*
 * Works out which actions are repeated for each item of a list and gathers what they give. The
 * chain is found first, then the input is split, and a loop is made only if both leave something
 * to repeat. Outputs pile up per action and reach the actions in `saveOutput`, which replaces the
 * output each had from its last turn, so everything must be collected before it is called.
 */
#include "Engine/Workflow/Running/KTItemLoop.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTRunInput.h"
#include "Platform/Scripting/Descriptor.h"

namespace kestrune {
namespace {

bool takesSingleItems(const KTAction& action)
{
    return action.acceptsContainer() == KTSingleContainer;
}

// An action that takes single items joins only if it shares an application with the one before it.
// Any other joins if its input or its output type is generic.
bool joinsLoop(const KTAction& action, const KTAction& previous)
{
    if (!KTTakesInput(action))
        return false;
    if (takesSingleItems(action))
        return containsAnyOf(Array(action.applications()), Array(previous.applications()));
    return action.hasGenericInputType() || action.hasGenericOutputType();
}

QList<Value> itemsOfList(const Value& list)
{
    if (const auto descriptor = list.as<Descriptor>(); descriptor && descriptor->isList())
        return Array(descriptor->items()).items();
    return list.toArray().items();
}

Value listOf(const QList<Value>& items)
{
    QList<Descriptor> descriptors;
    for (const Value& item : items) {
        const auto descriptor = item.as<Descriptor>();
        // One item that is not a descriptor turns the whole result into a plain array, because a
        // list descriptor can hold nothing else.
        if (!descriptor)
            return Array(items);
        descriptors.append(*descriptor);
    }
    return items.isEmpty() ? Value(Array()) : Value(Descriptor::list(descriptors));
}

} // namespace

std::unique_ptr<KTItemLoop> KTItemLoop::startingWithAction(
    const std::shared_ptr<KTAction>& action, const KTWorkflow& workflow, const Value& input)
{
    const Actions actions = loopActionsStartingWithAction(action, workflow);
    const QList<Value> items = actions.isEmpty() ? QList<Value>() : itemsOfList(input);
    // With no item or just one there is nothing to repeat, and null leaves the action to a plain
    // run.
    if (items.size() < 2)
        return nullptr;
    auto loop = std::make_unique<KTItemLoop>(actions, items);
    loop->m_data = input;
    return loop;
}

KTItemLoop::Actions KTItemLoop::loopActionsStartingWithAction(
    const std::shared_ptr<KTAction>& action, const KTWorkflow& workflow)
{
    if (!takesSingleItems(*action) || workflow.indexOfAction(action.get()) < 0)
        return {};

    Actions chain { action };
    // Each candidate is compared with the last action that joined, not with the first, so A and C
    // can share a chain through B without having an application in common.
    while (const auto next = workflow.nextEnabledActionAfterIndex(workflow.indexOfAction(chain.last().get()))) {
        if (!joinsLoop(*next, *chain.last()))
            break;
        chain.append(next);
    }
    // Tested before the last action is dropped. A chain of A and a pass-through G shrinks to A
    // alone and still loops, whereas an A that nothing joined gives an empty chain.
    if (chain.size() == 1)
        return {};
    // One that only passes data on is better given all of it at once.
    if (chain.last()->hasGenericInputType() && chain.last()->hasGenericOutputType())
        chain.removeLast();
    return chain;
}

KTItemLoop::KTItemLoop(Actions actions, QList<Value> items) : m_actions(std::move(actions)), m_items(std::move(items))
{
}

void KTItemLoop::collectOutputOf(const std::shared_ptr<KTAction>& action)
{
    // The lookup makes an entry even when the output is nil. `saveOutput` then gives that action
    // an empty array, and a nil value only to an action that never got this far.
    appendOutput(m_outputs[action.get()], action->output());
}

void KTItemLoop::collectOutputs(const QHash<const KTAction*, QList<Value>>& outputs)
{
    // Items are added in the order of the calls, so turns that ran elsewhere must be handed over
    // in the order of their items.
    for (auto entry = outputs.begin(); entry != outputs.end(); ++entry)
        m_outputs[entry.key()].append(entry.value());
}

// Turns that give [a, b], nil and c leave [a, b, c].
void KTItemLoop::appendOutput(QList<Value>& outputs, const Value& output)
{
    // The items of each turn's list join one list, so that what follows the loop gets every item as the items it is.
    if (const auto descriptor = output.as<Descriptor>(); output.isArray() || (descriptor && descriptor->isList()))
        outputs.append(itemsOfList(output));
    else if (!output.isNil())
        outputs.append(output);
}

void KTItemLoop::saveOutput() const
{
    for (const auto& action : m_actions)
        action->setOutput(m_outputs.contains(action.get()) ? listOf(m_outputs[action.get()]) : Value());
}

} // namespace kestrune
