#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// Keys of an error's details. They are stored and sent between processes, so their texts are fixed.
namespace ErrorKey {
inline constexpr char Description[] = "NSLocalizedDescription";
inline constexpr char FailureReason[] = "NSLocalizedFailureReason";
inline constexpr char RecoverySuggestion[] = "NSLocalizedRecoverySuggestion";
inline constexpr char UnderlyingError[] = "NSUnderlyingError";
inline constexpr char FilePath[] = "NSFilePath";
inline constexpr char ScriptMessage[] = "NSVantrelScriptErrorMessage";
inline constexpr char ScriptNumber[] = "NSVantrelScriptErrorNumber";
} // namespace ErrorKey

/// Codes are `errno` values.
inline constexpr char PosixErrorDomain[] = "POSIX";
/// Failures of the platform layer that have no `errno`. Codes are `PlatformError`s.
inline constexpr char PlatformErrorDomain[] = "Platform";

enum PlatformError { UnreadableData = 1, UnwritableValue = 2 };

/// A failure or a warning: a domain, a code and details. A default-made Error is "no error" and tests as false.
///
/// Functions hand errors out through a trailing `Error* error = nullptr`, with `reportError` or `fail`.
class Error {
public:
    static constexpr char boxedName[] = "Error";

    Error() = default;
    Error(QString domain, qint64 code, Dictionary details = {});
    /// Empty texts are left out of the details.
    Error(QString domain, qint64 code, const QString& description, const QString& failureReason = {},
        const QString& recoverySuggestion = {});

    /// A failed system call: the description says what was tried, and the reason is the system's text for the number.
    static Error fromErrno(int number, const QString& description);

    explicit operator bool() const { return m_details.has_value(); }

    const QString& domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    /// The dictionary that the error was made with, shared by its copies.
    Dictionary details() const;

    /// From the details, or else a sentence that names the domain and the code.
    QString description() const;
    QString failureReason() const;
    QString recoverySuggestion() const;

    /// A copy with details of its own, in which the key is set (or, for nil, removed).
    Error withDetail(const QString& key, const Value& value) const;

    bool operator==(const Error& other) const;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);

private:
    QString m_domain;
    qint64 m_code = 0;
    std::optional<Dictionary> m_details;
};

/// Hands an error to a caller that asked for one.
void reportError(Error* out, Error error);
/// `return fail(error, …);` in a function that answers whether it succeeded.
bool fail(Error* out, Error error);

std::ostream& operator<<(std::ostream& stream, const Error& error);

} // namespace kestrune
