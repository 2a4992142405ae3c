#include "Platform/Objects/Exception.h"

#include "Platform/System/Log.h"

namespace kestrune {

Exception::Exception(QString name, QString reason, const Dictionary& details)
    : m_name(std::move(name))
    , m_reason(std::move(reason))
    , m_details(details)
    , m_what(m_reason.toUtf8())
{
}

QString currentExceptionReason()
{
    try {
        throw;
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return {};
    }
}

bool logExceptions(const std::function<void()>& work) noexcept
{
    try {
        work();
        return true;
    } catch (...) {
        Log::write({ Log::Level::Error, "Uncaught exception: " + currentExceptionReason() });
        return false;
    }
}

} // namespace kestrune
