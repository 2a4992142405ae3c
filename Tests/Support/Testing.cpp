/*
 * Helpers for tests: readable values in failure messages, paths into the build and the scratch
 * folder, files written with checks, programs run to their end, and a log that can be searched.
 * Most helpers report trouble as a GoogleTest failure and still return a value, so the test goes
 * on.
 */
#include "Tests/Support/Testing.h"

#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads must
// stand in Qt's, and those for Array and Dictionary in kestrune.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << kestrune::Value(text);
}

void PrintTo(const QByteArray& data, std::ostream* stream)
{
    *stream << testing::PrintToString(data.toStdString());
}

void PrintTo(const QDateTime& date, std::ostream* stream)
{
    *stream << kestrune::Value(date);
}

void PrintTo(const QUrl& url, std::ostream* stream)
{
    *stream << kestrune::Value(url);
}
QT_END_NAMESPACE

namespace kestrune {
namespace {

QString buildPath(const QString& relativePath)
{
    // With programs in /build/bin, "tests/Fixtures/a" gives /build/tests/Fixtures/a. The ".." is
    // resolved in the text alone, without looking at the disk.
    return QDir::cleanPath(Locations::path(Folder::Programs, "../" + relativePath));
}

} // namespace

void PrintTo(const Array& array, std::ostream* stream)
{
    *stream << Value(array);
}

void PrintTo(const Dictionary& dictionary, std::ostream* stream)
{
    *stream << Value(dictionary);
}

QString scratchPath(const QString& relativePath)
{
    // The variable is read on every call, as each new sandbox changes it; a path kept from an
    // earlier test would point into a removed folder.
    return Files::join(qEnvironmentVariable("KESTRUNE_TEST_SCRATCH"), relativePath);
}

QString sourcePath(const QString& relativePath)
{
    // The compiler joins the macro to the text after it, so the macro must be a string literal.
    return buildPath(KESTRUNE_SOURCE_FROM_BUILD "/" + relativePath);
}

QString fixturePath(const QString& relativePath)
{
    return buildPath("tests/Fixtures/" + relativePath);
}

QString examplePath(const QString& relativePath)
{
    return buildPath("examples/" + relativePath);
}

QString writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(Files::parent(path));
    QFile file(path);
    // A short write fails the test too, but the path is returned all the same.
    EXPECT_TRUE(file.open(QFile::WriteOnly) && file.write(content) == content.size()) << path.toStdString();
    return path;
}

QString writeExecutable(const QString& path, const QByteArray& content)
{
    writeFile(path, content);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

QString writePropertyList(const QString& path, const Value& root)
{
    Error error;
    const auto data = PropertyList::encode(root, PropertyList::Format::Xml, &error);
    EXPECT_TRUE(data) << error;
    // A value that could not be encoded has failed the test above and leaves an empty file.
    return writeFile(path, data.value_or(""));
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be read looks the same as an empty one.
    return Files::read(path).value_or("");
}

int patienceInMilliseconds()
{
    // Read once, at the first call. Unset counts as 0 and is raised to 1, which gives 30,000 ms;
    // "4" gives 120,000 ms.
    static const int patience = 30'000 * std::max(1, qEnvironmentVariableIntValue("KESTRUNE_TEST_SLOWNESS"));
    return patience;
}

bool waitUntil(const std::function<bool()>& condition)
{
    // Serves events while it waits, so the condition may depend on work done by this thread's
    // event loop.
    return QTest::qWaitFor(condition, patienceInMilliseconds());
}

namespace {

ProgramResult resultOf(QProcess& process)
{
    if (!process.waitForFinished(3 * patienceInMilliseconds())) {
        ADD_FAILURE() << process.program().toStdString() << ": " << process.errorString().toStdString();
        return {};
    }
    // After a crash QProcess gives the signal's number as the exit code, so an end by SIGTERM, 15,
    // becomes 143, as in a shell.
    const int signalOffset = process.exitStatus() == QProcess::CrashExit ? 128 : 0;
    return { signalOffset + process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

} // namespace

ProgramResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Gives the program the end of its input once the bytes are written; one that reads to the end
    // would otherwise wait on.
    process.closeWriteChannel();
    return resultOf(process);
}

ProgramResult runKestrune(const QStringList& arguments, const QByteArray& input)
{
    return runProgram(Locations::path(Folder::Programs, "kestrune"), arguments, input);
}

ProgramResult signalKestrune(
    const QStringList& arguments, int signal, const std::function<bool()>& isReady, void (*disposition)(int))
{
    QProcess process;
    // Runs in the child between fork and exec. An ignored signal stays ignored across exec, while
    // a handler function would be reset to the default.
    process.setChildProcessModifier([signal, disposition] { std::signal(signal, disposition); });
    process.start(Locations::path(Folder::Programs, "kestrune"), arguments);
    process.closeWriteChannel();
    // The signal waits for isReady. If that never holds, the child is killed, so that resultOf
    // still has an end to collect.
    if (!waitUntil(isReady) || !signalProcess(process.processId(), signal)) {
        ADD_FAILURE() << "kestrune " << arguments.join(' ').toStdString() << " did not get as far as the signal";
        process.kill();
    }
    return resultOf(process);
}

bool signalProcess(qint64 processId, int signal)
{
    // To kill, 0 means the whole process group and -1 every process within reach, so only positive
    // numbers pass. A QProcess that is not running has the number 0.
    return processId > 0 && ::kill(static_cast<pid_t>(processId), signal) == 0;
}

CapturedLog::CapturedLog()
    : m_replacement(Log::replaceSink([this](const Log::Record& record) {
        // Records can arrive from several threads while the test reads them.
        const std::lock_guard lock(m_mutex);
        m_records.append(record);
    }))
{
}

QList<Log::Record> CapturedLog::records() const
{
    const std::lock_guard lock(m_mutex);
    return m_records;
}

bool CapturedLog::contains(const QString& text) const
{
    // Searches the copy that records() returns, so the lock is not held during the search.
    return std::ranges::any_of(records(), [&](const Log::Record& record) { return record.message.contains(text); });
}

} // namespace kestrune
