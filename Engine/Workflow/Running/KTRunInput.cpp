/*
 * Fits data to the action that is about to receive it: by type when a run starts or starts over,
 * and by container when an action is given its data whole. Nil input, an action that takes none
 * and an action with a generic input type skip the type conversion.
 */
#include "Engine/Workflow/Running/KTRunInput.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Conversion/KTConverter.h"

namespace kestrune {
namespace {

bool needsConversion(const Value& input, const KTAction& action)
{
    return !input.isNil() && KTTakesInput(action) && !action.hasGenericInputType();
}

} // namespace

bool KTTakesInput(const KTAction& action)
{
    return action.acceptsInput() && !action.ignoresInput();
}

Value KTFitToContainer(const Value& input, const KTAction& action)
{
    const auto point = action.inputConnectionPoints().value(0);
    QString container = point ? Value(point->typeDictionary())[KTTypeKey::Container].toString() : QString();
    // The point of an action that takes anything shows the container of the action before. That must not cost it all
    // but the first of the items which a loop has collected.
    if (action.hasGenericInputType() && container != KTListContainer) {
        container = action.acceptsContainer();
        if (container.isEmpty())
            return input;
    }
    return KTConverter::convertValueToContainerType(input, container);
}

std::optional<Value> KTConvertWorkflowInput(const Value& input, const QString& headerType, const KTAction& action)
{
    if (!needsConversion(input, action))
        return input;

    KTConverter& converter = KTConverter::sharedConverter();
    std::optional<Value> firstResult;
    for (const QString& type : action._acceptsTypes()) {
        const Value result = headerType.isEmpty() ? converter.convertValue(input, type)
                                                  : converter.convertValue(input, headerType, type);
        // Equality means that the input already suits this type, which beats a conversion found
        // earlier: if the first type yields a converted value and the second leaves the input as
        // it is, the input is returned.
        if (result == input)
            return result;
        if (!firstResult && !result.isNil())
            firstResult = result;
    }
    return firstResult;
}

std::optional<Value> KTConvertLoopInput(const Value& input, const KTAction& action)
{
    // With no types listed the loop below would find nothing and the caller would stop the run, so
    // the input passes as it is.
    const QStringList types = action._acceptsTypes();
    if (!needsConversion(input, action) || types.isEmpty())
        return input;

    for (const QString& type : types) {
        if (const Value result = KTConverter::sharedConverter().convertValue(input, type); !result.isNil())
            return result;
    }
    return std::nullopt;
}

} // namespace kestrune
