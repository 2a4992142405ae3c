/*
 * Gathers what the stress parts need: a failure count, seeded generators, and figures on memory
 * and processes read from the allocator and /proc. Each look at the processes is a new snapshot by
 * allProcesses, so one found by descendantProcesses may have ended by the time describeProcesses
 * names it; its number then stands alone. The failure count is a plain integer without a lock, so
 * calls to fail must not overlap.
 */
#include "Tests/Stress/StressTesting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <iostream>
#include <malloc.h>
#include <map>
#include <unistd.h>

namespace kestrune::Stress {
namespace {

int failures = 0;

struct ProcessStatus {
    qint64 parent = 0;
    QByteArray name;
    char state = '?';
};

/// Of every process that can be seen. A process can end while it is read; it is then left out.
std::map<qint64, ProcessStatus> allProcesses()
{
    std::map<qint64, ProcessStatus> processes;
    const QStringList names = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool isNumber = false;
        const qint64 id = name.toLongLong(&isNumber);
        QFile file("/proc/" + name + "/stat");
        if (!isNumber || !file.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …", where the name may hold blanks and parentheses.
        const QByteArray line = file.readAll();
        // In "7 (a) b) S 1" the first "(" is at 2 and the last ")" at 7, so the name is "a) b" and
        // the fields, from position 9 on, begin with "S" and "1".
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // An empty read finds neither parenthesis and is passed over here, before the fields are
        // indexed.
        if (open < 0 || close < open || fields.size() < 2)
            continue;
        processes[id] = { fields[1].toLongLong(), line.mid(open + 1, close - open - 1),
            fields[0].isEmpty() ? '?' : fields[0][0] };
    }
    return processes;
}

} // namespace

void fail(const QString& message)
{
    ++failures;
    std::cerr << "FAILURE: " << qPrintable(message) << std::endl;
}

int failureCount()
{
    return failures;
}

std::mt19937_64 generatorFor(quint64 seed, quint64 item)
{
    // A seed sequence keeps 32 bits of each element, so both halves of each number go in;
    // otherwise seeds that differ only above bit 31 would give the same generator.
    std::seed_seq sequence { quint32(seed), quint32(seed >> 32), quint32(item), quint32(item >> 32) };
    return std::mt19937_64(sequence);
}

qint64 residentKilobytes()
{
    QFile file("/proc/self/statm");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    // The second field counts resident pages: 500 pages of 4096 bytes give 500 * 4 = 2000. A
    // missing field counts as 0.
    return fields.value(1).toLongLong() * (::sysconf(_SC_PAGESIZE) / 1024);
}

qint64 heapKilobytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    // Large blocks are mapped on their own and counted only in hblkhd, so both figures are needed.
    return qint64((info.uordblks + info.hblkhd) / 1024);
}

std::set<qint64> descendantProcesses()
{
    const auto processes = allProcesses();
    std::set<qint64> descendants;
    std::set<qint64> parents { ::getpid() };
    // Parents come before their children in no particular order, so go round until nothing is added.
    for (bool added = true; added;) {
        // If 20 is a child of 30, and 30 of this process, the first round passes over 20 and adds
        // 30, the second adds 20, and the third adds nothing and ends the loop.
        added = false;
        for (const auto& [id, status] : processes) {
            if (parents.contains(status.parent) && !descendants.contains(id)) {
                descendants.insert(id);
                parents.insert(id);
                added = true;
            }
        }
    }
    return descendants;
}

std::set<qint64> awaitNoNewDescendants(const std::set<qint64>& before, int seconds)
{
    const QDeadlineTimer deadline(std::chrono::seconds { seconds });
    for (;;) {
        std::set<qint64> remaining;
        // The difference needs both sides sorted, which the sets are.
        std::ranges::set_difference(descendantProcesses(), before, std::inserter(remaining, remaining.end()));
        // The deadline is looked at after the processes, so even zero seconds give one full look.
        if (remaining.empty() || deadline.hasExpired())
            return remaining;
        // Serving events lets a QProcess of this thread reap its ended child, which would
        // otherwise stay in /proc as a zombie.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

QString describeProcesses(const std::set<qint64>& processes)
{
    const auto all = allProcesses();
    QStringList lines;
    for (const qint64 id : processes) {
        const auto found = all.find(id);
        lines.append(found == all.end() ? QString::number(id)
                                        : QString("%1 (%2) %3")
                                              .arg(id)
                                              .arg(QString::fromLocal8Bit(found->second.name))
                                              .arg(found->second.state));
    }
    return lines.join(", ");
}

QString programPath()
{
    return QFile::symLinkTarget("/proc/self/exe");
}

} // namespace kestrune::Stress
