/*
 * Packs a script failure into an Error, with the message under both the general and the script
 * key, and an empty value for a missing range.
 */
#include "Platform/Scripting/ScriptError.h"

namespace kestrune {

Error scriptError(qint64 number, const QString& message, std::optional<Range> range)
{
    return Error(ScriptErrorDomain, number,
        Dictionary {
            { ErrorKey::Description, message },
            { ErrorKey::ScriptMessage, message },
            { ErrorKey::ScriptNumber, number },
            { ScriptErrorRangeKey, range ? Value(range->toString()) : Value() },
        });
}

} // namespace kestrune
