#pragma once

#include "Platform/Objects/Value.h"

#include <exception>

namespace kestrune {

inline constexpr char GenericException[] = "GenericException";
inline constexpr char InvalidArgumentException[] = "InvalidArgumentException";
inline constexpr char InternalInconsistencyException[] = "InternalInconsistencyException";

/// A programming error, or a failure that has no caller to return to. Expected failures are `Error`s.
class Exception : public std::exception {
public:
    Exception(QString name, QString reason, const Dictionary& details = {});

    const QString& name() const { return m_name; }
    const QString& reason() const { return m_reason; }
    Dictionary details() const { return m_details; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_name;
    QString m_reason;
    Dictionary m_details;
    QByteArray m_what;
};

/// Inside a `catch (...)`: what the exception says of itself. Empty when it says nothing.
QString currentExceptionReason();

/// Runs work from which no exception may escape, such as a callback of the event loop. One that is thrown is logged,
/// and the answer is false.
bool logExceptions(const std::function<void()>& work) noexcept;

} // namespace kestrune
