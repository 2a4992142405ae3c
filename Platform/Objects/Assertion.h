#pragma once

#include "Platform/Objects/Subscription.h"

#include <QString>

#include <source_location>

namespace kestrune {

using AssertionHandler = std::function<void(const QString& message, const std::source_location& place)>;

/// Reports a programming error. The default handler throws an `InternalInconsistencyException`; another may return.
void assertionFailure(const QString& message, std::source_location place = std::source_location::current());

/// Reports "Invalid parameter not satisfying: …" unless the condition holds, and answers the condition:
/// `if (!requireParameter(action != nullptr, "action")) return;`
bool requireParameter(bool condition, const char* text, std::source_location place = std::source_location::current());

/// Replaces the handler, for every thread, until the subscription ends.
Subscription replaceAssertionHandler(AssertionHandler replacement);

} // namespace kestrune
