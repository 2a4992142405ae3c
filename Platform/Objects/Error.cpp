#include "Platform/Objects/Error.h"

#include "Platform/Objects/Archive.h"
#include "Platform/Objects/Format.h"

#include <ostream>
#include <system_error>

namespace kestrune {

Error::Error(QString domain, qint64 code, Dictionary details)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_details(details)
{
}

Error::Error(QString domain, qint64 code, const QString& description, const QString& failureReason,
    const QString& recoverySuggestion)
    : Error(std::move(domain), code,
        Dictionary {
            { ErrorKey::Description, nilIfEmpty(description) },
            { ErrorKey::FailureReason, nilIfEmpty(failureReason) },
            { ErrorKey::RecoverySuggestion, nilIfEmpty(recoverySuggestion) },
        })
{
}

Error Error::fromErrno(int number, const QString& description)
{
    return { PosixErrorDomain, number, description,
        QString::fromStdString(std::generic_category().message(number)) + u'.' };
}

Dictionary Error::details() const
{
    return m_details.value_or(Dictionary());
}

QString Error::description() const
{
    if (!*this)
        return {};
    if (const auto text = details()[ErrorKey::Description].asString())
        return *text;
    return formatString("The operation could not be completed. (%@ error %ld.)", m_domain, m_code);
}

QString Error::failureReason() const
{
    return details()[ErrorKey::FailureReason].toString();
}

QString Error::recoverySuggestion() const
{
    return details()[ErrorKey::RecoverySuggestion].toString();
}

Error Error::withDetail(const QString& key, const Value& value) const
{
    if (!*this)
        return {};
    Dictionary changed = details().copy();
    changed.set(key, value);
    return { m_domain, m_code, changed };
}

bool Error::operator==(const Error& other) const = default;

Value Error::archivedState() const
{
    return Dictionary { { "domain", m_domain }, { "code", m_code }, { "details", m_details } };
}

Value Error::fromArchivedState(const Value& state)
{
    if (!state["domain"].isString() || !state["code"].isInteger())
        return {};
    const auto details = state["details"].asDictionary();
    return details ? Error(state["domain"].toString(), state["code"].toInteger(), *details) : Error();
}

void reportError(Error* out, Error error)
{
    if (out)
        *out = std::move(error);
}

bool fail(Error* out, Error error)
{
    reportError(out, std::move(error));
    return false;
}

std::ostream& operator<<(std::ostream& stream, const Error& error)
{
    if (!error)
        return stream << "no error";
    return stream << formatString("%@ %ld %@", error.domain(), error.code(), error.details()).toStdString();
}

KT_REGISTER_ARCHIVED_TYPE(Error)

} // namespace kestrune
