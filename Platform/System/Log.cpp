#include "Platform/System/Log.h"

#include "Platform/System/Replaceable.h"

#include <cstdio>
#include <syslog.h>

namespace kestrune::Log {
namespace {

using Sink = std::function<void(const Record&)>;

void writeToSystemLog(const Record& record)
{
    QString line = record.message;
    // A run writes a record for each action it runs, so these are joined directly rather than through a format.
    for (const auto& [key, value] : record.fields)
        line += QLatin1String(" [") + key + u' ' + value + u']';
    const QByteArray bytes = line.trimmed().toUtf8();

    ::syslog(LOG_USER | static_cast<int>(record.level), "%s", bytes.constData());
    if (qEnvironmentVariableIsSet("KESTRUNE_LOG"))
        std::fputs(bytes + '\n', stderr);
}

Replaceable<Sink>& currentSink()
{
    static auto& sink = *new Replaceable<Sink>(writeToSystemLog);
    return sink;
}

} // namespace

void write(const Record& record)
{
    currentSink().get()(record);
}

Subscription replaceSink(std::function<void(const Record&)> sink)
{
    return currentSink().replace(std::move(sink));
}

} // namespace kestrune::Log
