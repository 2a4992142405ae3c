#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/Objects/Range.h"

namespace kestrune {

/// Failures of scripts and of requests to applications. The code is the error's number, and the details are the
/// "error dictionary": `ErrorKey::ScriptMessage`, `ErrorKey::ScriptNumber` and, from a script, `ScriptErrorRangeKey`.
inline constexpr char ScriptErrorDomain[] = "VantrelScript";
/// The place in the source, as `Range::toString` writes it.
inline constexpr char ScriptErrorRangeKey[] = "OSAScriptErrorRange";

namespace ScriptErrorNumber {
enum : qint64 {
    FileNotFound = -43,
    UserCancelled = -128,
    ApplicationNotFound = -600,
    CannotCoerce = -1700,
    NotUnderstood = -1708,
    WaitCancelled = -1711,
    WrongArgumentCount = -1721,
    NoSuchObject = -1728,
    ScriptFailed = -1753,
    Unspecified = -2700,
    DivisionByZero = -2701,
    NumberTooLarge = -2702,
    TooDeep = -2706,
    Syntax = -2740,
    UndefinedVariable = -2753,
    NoResult = -2763,
    CannotSet = -10006,
};
} // namespace ScriptErrorNumber

Error scriptError(qint64 number, const QString& message, std::optional<Range> range = {});

/// Unwinds a script, or a request to an application. Whoever started either turns it into an `Error`, so an
/// application's module may throw one to fail a request.
struct ScriptFailure {
    qint64 number = ScriptErrorNumber::Unspecified;
    QString message;
    std::optional<Range> range;

    Error toError() const { return scriptError(number, message, range); }
};

} // namespace kestrune
