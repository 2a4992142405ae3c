#pragma once

#include <QProcess>

namespace kestrune {

/// Runs one workflow again and again, each run after the last and in a process of its own, so that a workflow which
/// crashes or hangs keeps no other from running. What the runs print goes to this process's output. Main thread only.
class RunQueue {
public:
    explicit RunQueue(QString workflowPath);

    void enqueue(const QStringList& items);

private:
    void runNext();

    const QString m_workflowPath;
    QList<QStringList> m_waiting;
    QProcess m_process;
};

} // namespace kestrune
