#pragma once

#include "Platform/Objects/Value.h"

#include <QStringList>

#include <random>
#include <set>

// What the stress program's three parts share. Each part is given the seed that the program printed, so that a
// failure can be replayed with `--seed`.

namespace kestrune::Stress {

struct Options {
    quint64 seed = 0;
    /// The meaning depends on the part: runs, kills, or rounds of processes.
    int count = 0;
    /// Runs in the runner process; processes in each round.
    int second = 0;
    /// Seconds; a run or a child process that takes longer counts as hung.
    int watchdog = 60;
};

/// Reports a failure on standard error. The part goes on, and the program exits with 1 at the end.
void fail(const QString& message);
int failureCount();

/// The seed of one item of work, so that any run can be replayed without the ones before it.
std::mt19937_64 generatorFor(quint64 seed, quint64 item);

/// This process's resident size, in kilobytes.
qint64 residentKilobytes();
/// What this process's allocator has handed out and not had back, in kilobytes: what a leak grows. It includes the
/// freed blocks that threads keep for reuse, unless these caches are turned off, as the tests do.
qint64 heapKilobytes();
/// The processes that descend from this one and have not been reaped, zombies included.
std::set<qint64> descendantProcesses();
/// Waits, serving events, until no descendant is left but those that were there before. Answers those that stay.
std::set<qint64> awaitNoNewDescendants(const std::set<qint64>& before, int seconds);
/// "1234 (sleep) S" for each.
QString describeProcesses(const std::set<qint64>& processes);

/// The name of this program, for starting it again as a child.
QString programPath();

int runRuns(const Options& options);
int runKills(const Options& options);
int runSettings(const Options& options);

/// The children that the parts start.
int writeUntilKilled(const QStringList& arguments);
int setSettings(const QStringList& arguments);

} // namespace kestrune::Stress
