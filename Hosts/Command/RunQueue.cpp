/*
 * Feeds batches of items to one reused QProcess. enqueue() fills m_waiting, and runNext() starts
 * the next batch, called both after enqueueing and after each run's end, so a failed run does not
 * hold up the rest.
 */
#include "Hosts/Command/RunQueue.h"

#include "Hosts/Command/Verb.h"
#include "Platform/System/Locations.h"

namespace kestrune {
namespace {

/// A command line has room for only so many.
constexpr qsizetype maximumItemsPerRun = 500;

} // namespace

RunQueue::RunQueue(QString workflowPath) : m_workflowPath(std::move(workflowPath))
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);

    const auto runDidEnd = [this](bool succeeded) {
        if (!succeeded)
            printErrorLine("kestrune: the run of " + m_workflowPath + " failed");
        // Queued, so that the process is started again only after its own signal handler has
        // returned.
        QMetaObject::invokeMethod(
            &m_process, [this] { runNext(); }, Qt::QueuedConnection);
    };
    QObject::connect(&m_process, &QProcess::finished,
        [=](int code, QProcess::ExitStatus status) { runDidEnd(status == QProcess::NormalExit && code == Success); });
    // A program that fails to start emits no finished signal. Other errors are passed over here,
    // as a crash also emits finished and would be counted twice.
    QObject::connect(&m_process, &QProcess::errorOccurred, [=](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            runDidEnd(false);
    });
}

void RunQueue::enqueue(const QStringList& items)
{
    // 1200 items make runs of 500, 500 and 200. The test for 0 lets an empty list still make one
    // run, without items.
    for (qsizetype first = 0; first == 0 || first < items.size(); first += maximumItemsPerRun)
        m_waiting.append(items.mid(first, maximumItemsPerRun));
    runNext();
}

void RunQueue::runNext()
{
    // While a run is under way the batch just waits; the end of that run calls this again.
    if (m_process.state() != QProcess::NotRunning || m_waiting.isEmpty())
        return;
    // The “--” keeps a path or an item that begins with a dash from being read as an option.
    m_process.start(Locations::path(Folder::Programs, "kestrune"),
        QStringList { "run", "--", m_workflowPath } + m_waiting.takeFirst());
}

} // namespace kestrune
