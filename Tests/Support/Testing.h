#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/System/Log.h"

#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <mutex>

// What every test may use. A test runs in a process of its own, whose home, XDG, temporary and local folders all lie
// in a sandbox that is removed afterwards. The language is English and the time zone UTC.

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* stream);
void PrintTo(const QByteArray& data, std::ostream* stream);
void PrintTo(const QDateTime& date, std::ostream* stream);
void PrintTo(const QUrl& url, std::ostream* stream);
QT_END_NAMESPACE

namespace kestrune {

void PrintTo(const Array& array, std::ostream* stream);
void PrintTo(const Dictionary& dictionary, std::ostream* stream);

/// A path in a scratch folder of this test. Its parent folders are not made.
QString scratchPath(const QString& relativePath = {});
/// A path in the checkout.
QString sourcePath(const QString& relativePath);
/// A path in the folder into which fixture bundles are built.
QString fixturePath(const QString& relativePath);
/// A path in the folder into which the examples are built.
QString examplePath(const QString& relativePath);

/// These make the parent folders and answer the path.
QString writeFile(const QString& path, const QByteArray& content);
QString writeExecutable(const QString& path, const QByteArray& content);
QString writePropertyList(const QString& path, const Value& root);
QByteArray readFile(const QString& path);

/// How long a test waits for what should come soon: 30 seconds, times KESTRUNE_TEST_SLOWNESS, which ctest sets from the
/// build's setting of that name because programs run several times slower under the sanitizers.
int patienceInMilliseconds();

/// Serves events until the condition holds. False after `patienceInMilliseconds`.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

struct ProgramResult {
    /// 128 plus the signal's number when a signal ended the program.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

ProgramResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {});
/// Runs the `kestrune` command of this build.
ProgramResult runKestrune(const QStringList& arguments, const QByteArray& input = {});

/// Runs the `kestrune` command of this build, with the signal's disposition set as given, and sends it that signal once
/// the condition, which the command has to bring about, holds. The disposition is set because a shell's background
/// job, as a test may be, starts its children with the interrupt ignored.
ProgramResult signalKestrune(
    const QStringList& arguments, int signal, const std::function<bool()>& isReady, void (*disposition)(int) = SIG_DFL);

/// Sends the signal to that one process. False for a number that names none: 0, which is what a `QProcess` answers once
/// its program has ended, would reach the whole process group, which this test shares with ctest and the other tests.
[[nodiscard]] bool signalProcess(qint64 processId, int signal);

/// Collects what is logged while it lives.
class CapturedLog {
public:
    CapturedLog();

    QList<Log::Record> records() const;
    /// Whether a message holds the text.
    bool contains(const QString& text) const;

private:
    mutable std::mutex m_mutex;
    QList<Log::Record> m_records;
    Subscription m_replacement;
};

} // namespace kestrune
