#pragma once

#include "Platform/Objects/Format.h"

/// The system log. Nothing written here appears in a command's output, unless the environment variable
/// `KESTRUNE_LOG` is set, which copies it to standard error. Safe on any thread.
namespace kestrune::Log {

/// With the system log's numbers.
enum class Level { Error = 3, Warning = 4, Notice = 5, Info = 6, Debug = 7 };

struct Record {
    Level level = Level::Notice;
    QString message;
    /// The keys and values of a usage record, in order.
    QList<std::pair<QString, QString>> fields;
};

void write(const Record& record);
/// False when a record written now would be kept nowhere: the system log has no daemon, nothing copies it to standard
/// error and no other sink is in place. Lets a caller that writes many save itself the making of each.
bool isKept();

/// One line, formatted as by `formatString`.
template <class... Arguments> void message(const QString& format, const Arguments&... arguments)
{
    write({ Level::Notice, formatString(format, arguments...), {} });
}

/// Sends records to the function, in place of the system log, until the subscription ends.
Subscription replaceSink(std::function<void(const Record&)> sink);

} // namespace kestrune::Log
