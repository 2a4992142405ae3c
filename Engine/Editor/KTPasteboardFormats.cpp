/*
 * Carries actions, variables and errors over the pasteboard. Actions travel as a property list
 * that holds their definitions and a workflow UUID, while variables and errors share one pair of
 * archive helpers, which differ per format only in the pasteboard type and the object types named
 * for decoding. Readers take from the decoded data the elements of the kind they want and skip the
 * others.
 */
#include "Engine/Editor/KTPasteboardFormats.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/Objects/Archive.h"

namespace kestrune {

namespace {

constexpr char ActionsKey[] = "Actions";
constexpr char WorkflowUUIDKey[] = "Workflow UUID";

bool writeArchive(QMimeData& pasteboard, const QString& type, const Array& elements)
{
    const auto data = Archive::encode(elements);
    if (data)
        Pasteboard::setData(pasteboard, type, *data);
    return data.has_value();
}

// An archive that cannot be decoded is replaced by a null value before the conversion, so callers
// can loop over the result without checking for failure.
Array readArchive(const QMimeData& pasteboard, const QString& type, const QStringList& objectTypes)
{
    return Archive::decodeOnly(objectTypes, Pasteboard::data(pasteboard, type)).value_or(Value()).toArray();
}

/// An action in the details would be loaded by whoever read the error.
Error withTextsOnly(const Error& error)
{
    return { error.domain(), error.code(), error.description(), error.failureReason(), error.recoverySuggestion() };
}

} // namespace

std::optional<KTPasteboardActions> KTPasteboardActions::fromActions(
    const QList<std::shared_ptr<KTAction>>& actions, const QString& workflowUUID)
{
    Array definitions;
    for (const auto& action : actions) {
        action->_updateParameters();
        const Dictionary definition = action->_definitionForPasteboard();
        // All or nothing: if the second of three actions has no definition, the result is empty,
        // and the third is not even brought up to date.
        if (definition.isEmpty())
            return std::nullopt;
        definitions.append(definition);
    }
    return KTPasteboardActions { definitions, workflowUUID };
}

std::optional<KTPasteboardActions> KTPasteboardActions::read(const QMimeData& pasteboard)
{
    const Value list = Pasteboard::propertyList(pasteboard, KTActionsPboardType);
    const auto definitions = list[ActionsKey].asArray();
    // Only a missing list, or a value that is no list, ends here. An empty list still gives a
    // result, with no definitions in it.
    if (!definitions)
        return std::nullopt;
    return KTPasteboardActions { *definitions, list[WorkflowUUIDKey].toString() };
}

bool KTPasteboardActions::write(QMimeData& pasteboard) const
{
    return Pasteboard::setPropertyList(pasteboard, KTActionsPboardType,
        Dictionary { { ActionsKey, definitions }, { WorkflowUUIDKey, nilIfEmpty(workflowUUID) } });
}

bool KTPasteboardVariables::write(QMimeData& pasteboard, const Array& elements)
{
    return writeArchive(pasteboard, KTVariablesPboardType, elements);
}

Array KTPasteboardVariables::readElements(const QMimeData& pasteboard)
{
    // A kind of object that is to come back from `write` has to be named here.
    return readArchive(pasteboard, KTVariablesPboardType, { "KTVariable", "AttributedText", "Descriptor", "Image" });
}

QList<std::shared_ptr<KTVariable>> KTPasteboardVariables::read(const QMimeData& pasteboard)
{
    QList<std::shared_ptr<KTVariable>> variables;
    for (const Value& element : readElements(pasteboard)) {
        // Drops the strings of a token field: text, variable, text gives one variable.
        if (auto variable = element.as<KTVariable>())
            variables.append(std::move(variable));
    }
    return variables;
}

bool KTPasteboardErrors::write(QMimeData& pasteboard, const QList<Error>& errors)
{
    Array elements;
    for (const Error& error : errors)
        elements.append(withTextsOnly(error));
    return writeArchive(pasteboard, KTActionErrorsPboardType, elements);
}

QList<Error> KTPasteboardErrors::read(const QMimeData& pasteboard)
{
    QList<Error> errors;
    for (const Value& element : readArchive(pasteboard, KTActionErrorsPboardType, { Error::boxedName })) {
        if (const auto error = element.as<Error>())
            errors.append(*error);
    }
    return errors;
}

} // namespace kestrune
