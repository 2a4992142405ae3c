#include "Platform/System/Log.h"

#include "Platform/System/Replaceable.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <syslog.h>
#include <unistd.h>

namespace kestrune::Log {
namespace {

using Sink = std::function<void(const Record&)>;

/// Without a log daemon each record would open a socket, fail to connect it and close it again, so whether one
/// listens is looked at again at most once a second.
bool systemLogListens()
{
    using Clock = std::chrono::steady_clock;
    static std::atomic<Clock::rep> nextLook = 0;
    static std::atomic<bool> listens = false;
    const Clock::time_point now = Clock::now();
    if (now.time_since_epoch().count() >= nextLook.load(std::memory_order_relaxed)) {
        listens.store(::access(_PATH_LOG, F_OK) == 0, std::memory_order_relaxed);
        nextLook.store((now + std::chrono::seconds(1)).time_since_epoch().count(), std::memory_order_relaxed);
    }
    return listens.load(std::memory_order_relaxed);
}

bool copiesToStandardError()
{
    return qEnvironmentVariableIsSet("KESTRUNE_LOG");
}

void writeToSystemLog(const Record& record)
{
    const bool copies = copiesToStandardError();
    const bool writesToSystemLog = systemLogListens();
    if (!writesToSystemLog && !copies)
        return;

    // A run writes two records for each action it runs, so they are joined directly rather than through a format.
    qsizetype length = record.message.size();
    for (const auto& [key, value] : record.fields)
        length += key.size() + value.size() + 4;
    QString line;
    line.reserve(length);
    line += record.message;
    for (const auto& [key, value] : record.fields)
        line.append(u" [").append(key).append(u' ').append(value).append(u']');
    const QByteArray bytes = line.trimmed().toUtf8();

    if (writesToSystemLog)
        ::syslog(LOG_USER | static_cast<int>(record.level), "%s", bytes.constData());
    if (copies)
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

bool isKept()
{
    const Sink sink = currentSink().get();
    const auto* function = sink.target<void (*)(const Record&)>();
    return !function || *function != writeToSystemLog || systemLogListens() || copiesToStandardError();
}

Subscription replaceSink(std::function<void(const Record&)> sink)
{
    return currentSink().replace(std::move(sink));
}

} // namespace kestrune::Log
