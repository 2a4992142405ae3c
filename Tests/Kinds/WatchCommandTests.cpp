#include "Platform/System/Locations.h"
#include "Tests/Kinds/KindTesting.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace kestrune {
namespace {

/// Puts a document that runs the shell script into the bundle.
QString withScript(const QString& bundle, const QString& script)
{
    const Dictionary action { { "BundleIdentifier", "com.vantrel.RunShellScript" }, { "KTActionVersion", "1.0" },
        { "ActionParameters", Dictionary { { "shell", "/bin/sh" }, { "source", script } } } };
    writePropertyList(bundle + "/Contents/document.wflow",
        Dictionary { { "KTDocumentVersion", "2" }, { "actions", Array { Dictionary { { "action", action } } } } });
    return bundle;
}

class WatchCommand : public testing::Test {
protected:
    void SetUp() override
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(Locations::path(Folder::Programs, "kestrune"), { "watch" });
        ASSERT_TRUE(prints("Watching the calendars"));
    }

    void TearDown() override
    {
        m_process.terminate();
        EXPECT_TRUE(m_process.waitForFinished(patienceInMilliseconds()));
    }

    testing::AssertionResult prints(const QString& text)
    {
        if (waitUntil([&] { return m_output.append(m_process.readAll()).contains(text.toUtf8()); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "It printed: " << m_output.toStdString();
    }

    QProcess m_process;
    QByteArray m_output;
};

TEST_F(WatchCommand, RunsFolderActionsOnDroppedFilesAlsoAfterAFailure)
{
    const QString folder = makeFolder(scratchPath("Drop here"));
    const Document document(KTWorkflowTypeIdentifierFolderAction, { { "folderActionFolderPath", folder } });
    const QString workflow = withScript(document.bundle("Show"), R"(read -r path; grep good "$path")");
    EXPECT_FALSE(document.install(workflow));
    ASSERT_TRUE(prints("Watching " + folder));

    writeFile(folder + "/first", "bad");
    ASSERT_TRUE(prints(workflow + " failed"));
    writeFile(folder + "/-second file", "good news");
    EXPECT_TRUE(prints("good news"));
}

TEST_F(WatchCommand, FiresAnAlarmThatIsInstalledMeanwhile)
{
    const Document document(KTWorkflowTypeIdentifierHoravelAlarm);
    EXPECT_FALSE(document.install(withScript(document.bundle("Wake up"), "echo Good morning")));
    EXPECT_TRUE(prints("Good morning"));
}

TEST_F(WatchCommand, RunsOnlyOnce)
{
    const ProgramResult second = runKestrune({ "watch" });
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.errors.contains("already running"));
}

/// The most memory that the process has held, in kilobytes.
/// Sanitizer builds measure none.
[[maybe_unused]] qint64 peakMemoryOf(qint64 process)
{
    QFile status(QString("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Anyone can send an invitation that recurs every second: a few of them, with alarms, must not keep the watch from
// starting, take up its memory, or keep it from ending at once.
TEST(WatchCommandWithCalendars, StartsAndEndsAtOnceWithEventsThatRecurEverySecond)
{
    QString calendar = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n";
    for (int number = 0; number < 6; ++number) {
        calendar += QString("BEGIN:VEVENT\nUID:every-second-%1\nDTSTAMP:20200101T000000Z\n"
                            "DTSTART:2020010%1T000000Z\nDTEND:2020010%1T000001Z\nRRULE:FREQ=SECONDLY\n"
                            "BEGIN:VALARM\nACTION:PROCEDURE\nATTACH:file:///nowhere/%1.app\nTRIGGER:-PT%1S\n"
                            "END:VALARM\nBEGIN:VALARM\nACTION:AUDIO\nTRIGGER:PT1S\nEND:VALARM\nEND:VEVENT\n")
                        .arg(number + 1);
    }
    calendar += "END:VCALENDAR\n";
    ASSERT_LT(calendar.size(), 2000);
    writeFile(Locations::path(Folder::Calendars, "invitations/every second.ics"), calendar.toUtf8());

    QProcess watch;
    watch.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    watch.start(Locations::path(Folder::Programs, "kestrune"), { "watch" });
    QByteArray output;
    while (!output.contains("Watching the calendars") && clock.elapsed() < 5'000 * slowness()
        && watch.state() != QProcess::NotRunning)
        output += watch.waitForReadyRead(100) ? watch.readAll() : QByteArray();
    EXPECT_TRUE(output.contains("Watching the calendars")) << clock.elapsed() << " ms: " << output.toStdString();
    // Let a few of the alarms come due, and the watch look for the next ones each time.
    QThread::sleep(2);
    // Under a sanitizer, freed memory waits in quarantine, up to some 256 MB, and says nothing of what the watch holds.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(peakMemoryOf(watch.processId()), 200'000);
#endif

    clock.restart();
    watch.terminate();
    EXPECT_TRUE(watch.waitForFinished(2'000 * slowness()));
    EXPECT_LT(clock.elapsed(), 2'000 * slowness());
    if (watch.state() != QProcess::NotRunning) {
        watch.kill();
        watch.waitForFinished();
    }
}

} // namespace
} // namespace kestrune
