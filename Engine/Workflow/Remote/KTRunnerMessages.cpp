/*
 * Makes errors and outputs fit to be sent between a host and its runner process. Both functions
 * share one recursive walk over arrays and dictionaries, which hands each object it meets to a
 * mapping chosen by the caller and rebuilds the containers around the results.
 */
#include "Engine/Workflow/Remote/KTRunnerMessages.h"

#include "Engine/Core/KTErrors.h"
#include "Platform/Objects/Archive.h"

namespace kestrune::KTRunnerMessage {

namespace {

using ObjectMapping = Value (*)(const Value& object);

Value replacingObjects(const Value& value, ObjectMapping replace, int depth = 0)
{
    // Depth 0 is the outermost value. Anything nested deeper than half the archive's limit becomes
    // nil, which also bounds the recursion.
    if (depth > Archive::maximumDepth / 2)
        return {};
    if (const auto array = value.asArray()) {
        Array result;
        for (const Value& item : *array)
            result.append(replacingObjects(item, replace, depth + 1));
        return result;
    }
    if (const auto dictionary = value.asDictionary()) {
        Dictionary result;
        for (const auto& [key, item] : *dictionary)
            result.set(key, replacingObjects(item, replace, depth + 1));
        return result;
    }
    return value.isObject() ? replace(value) : value;
}

} // namespace

Error portableError(const Error& error)
{
    if (!error)
        return {};
    Dictionary details = error.details().copy();
    // A list under the key is of loading errors.
    if (!details[KTActionErrorKey].isArray())
        details.remove(KTActionErrorKey);
    // A nested error, such as an underlying one, stays an error with its domain and code.
    const Value portable = replacingObjects(details, [](const Value& object) {
        const auto nested = object.as<Error>();
        return nested ? Value(portableError(*nested)) : Value(object.description());
    });
    return { error.domain(), error.code(), portable.toDictionary() };
}

std::optional<QByteArray> archivedOutput(const Value& output, Error* error)
{
    if (auto archive = Archive::encode(output))
        return archive;
    // Reached only when the whole output could not be encoded. Each object is then tried alone, so
    // those that can be archived survive.
    const Value portable = replacingObjects(
        output, [](const Value& object) { return Archive::encode(object) ? object : Value(object.description()); });
    return Archive::encode(portable, error);
}

} // namespace kestrune::KTRunnerMessage
