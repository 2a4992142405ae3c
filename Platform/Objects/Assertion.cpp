/*
 * Passes broken preconditions to one handler for the whole process: `requireParameter` builds the
 * message, `assertionFailure` calls whichever handler is current, and the default one logs and
 * then throws.
 */
#include "Platform/Objects/Assertion.h"

#include "Platform/Objects/Exception.h"
#include "Platform/System/Log.h"
#include "Platform/System/Replaceable.h"

namespace kestrune {
namespace {

void logAndThrow(const QString& message, const std::source_location& place)
{
    Log::write({ Log::Level::Error, formatString("Assertion failure in %s: %@", place.function_name(), message) });
    throw Exception(InternalInconsistencyException, message);
}

Replaceable<AssertionHandler>& handler()
{
    // Made on first use and never destroyed, so that destructors of other static objects can still
    // report a failure.
    static auto& handler = *new Replaceable<AssertionHandler>(logAndThrow);
    return handler;
}

} // namespace

void assertionFailure(const QString& message, std::source_location place)
{
    handler().get()(message, place);
}

bool requireParameter(bool condition, const char* text, std::source_location place)
{
    if (!condition)
        assertionFailure(formatString("Invalid parameter not satisfying: %s", text), place);
    return condition;
}

Subscription replaceAssertionHandler(AssertionHandler replacement)
{
    return handler().replace(std::move(replacement));
}

} // namespace kestrune
