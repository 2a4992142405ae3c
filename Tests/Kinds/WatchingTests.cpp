/*
 * Drives the folder watcher and the alarm scheduler on a hand-advanced clock, so that waits of
 * seconds or days take no real time. The folder tests change files on disk, let queued events and
 * timers run, then compare the names reported since the last look. The alarm test puts events in a
 * calendar store and records which applications the scheduler starts. In both, the clock must
 * exist before the object that is timed by it.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/Desktop/AddedItemsWatcher.h"
#include "Platform/Desktop/AlarmApplications.h"
#include "Platform/Desktop/AlarmScheduler.h"
#include "Platform/System/FileNames.h"
#include "Tests/Kinds/KindTesting.h"
#include "Tests/Support/ManualClock.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {
namespace {

using namespace std::chrono_literals;

/// The kernel queues a folder's events before the call that caused them returns, so no real time need pass.
void letTimePass(ManualClock& clock, std::chrono::seconds duration = 5s)
{
    // Events are handled before each advance, so a timer that one step starts can run out in a
    // later one. The default 5s passes as five steps of 1s.
    for (int step = 0; step < 5; ++step) {
        QCoreApplication::processEvents();
        clock.advance(duration / 5);
    }
}

class AddedItems : public testing::Test {
protected:
    QString path(const QString& name) const { return Files::join(m_folder, name); }

    void move(const QString& from, const QString& to) { ASSERT_EQ(rename(qPrintable(from), qPrintable(to)), 0); }

    /// The names in each report since the last call.
    QStringList reports()
    {
        letTimePass(m_clock);
        return std::exchange(m_reports, {});
    }

    ManualClock m_clock;
    // "old" is written before the watcher is built, so it counts as already present.
    const QString m_folder = Files::parent(writeFile(scratchPath("Parent/In/old"), {}));
    QStringList m_reports;
    // Declared last because its callback uses m_folder and m_reports: they are built before it and
    // destroyed after it.
    AddedItemsWatcher m_watcher { m_folder,
        [this](const QStringList& paths) { m_reports.append(paths.join(',').remove(m_folder + '/')); } };
};

TEST_F(AddedItems, AreReportedTogetherAndOnce)
{
    writeFile(path("a"), "1");
    move(writeFile(scratchPath("b"), "2"), path("b"));
    QFile::link(m_folder, path("link"));
    writeFile(path(".hidden"), {});
    // Gone again before any event is processed, so it never reaches a report.
    QFile::remove(writeFile(path("fleeting"), {}));
    EXPECT_EQ(reports(), QStringList { "a,b,link" });

    // Rewriting a file, replacing it atomically and renaming it within the folder all leave
    // nothing new to report.
    writeFile(path("old"), "changed");
    Files::writeAtomically(path("a"), "replaced");
    move(path("b"), path("renamed"));
    EXPECT_EQ(reports(), QStringList());

    // A name that was removed counts as new when it returns, even if both happen between two
    // looks.
    QFile::remove(path("a"));
    writeFile(path("a"), "again");
    EXPECT_EQ(reports(), QStringList { "a" });
}

TEST_F(AddedItems, WaitForWhoeverWritesThem)
{
    QFile file(path("file"));
    QFile nested(makeFolder(path("tree/deep")) + "/file");
    // An open file two levels down holds back the whole of "tree", the only name it is reported
    // by.
    ASSERT_TRUE(file.open(QFile::WriteOnly) && nested.open(QFile::WriteOnly));
    writeFile(path("movie.part"), "half");
    writeFile(path("quick"), {});
    EXPECT_EQ(reports(), QStringList { "quick" });

    file.close();
    // Losing the .part ending makes the file count as added, unlike the plain rename of "b" to
    // "renamed" in the test above.
    move(path("movie.part"), path("movie"));
    EXPECT_EQ(reports(), QStringList { "file,movie" });
    nested.close();
    EXPECT_EQ(reports(), QStringList { "tree" });
}

// A name that is not UTF-8 is reported by its bytes, once, and only when no one is writing it any more.
TEST_F(AddedItems, KeepANameThatIsNotUtf8)
{
    const QByteArray folder = FileNames::bytes(m_folder);
    // A lone byte E9 is not valid UTF-8, so the file is made by a system call on raw bytes.
    const int file = ::open(folder + "/caf\xe9", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    EXPECT_EQ(reports(), QStringList());
    ::close(file);
    ASSERT_EQ(::mkdir(folder + "/f\xe9te", 0755), 0);
    const QStringList reported = reports();
    EXPECT_EQ(reported, QStringList { FileNames::text("caf\xe9,f\xe9te") });

    writeFile(path("new"), {});
    EXPECT_EQ(reports(), QStringList { "new" });
}

TEST_F(AddedItems, AreNoticedInAFolderThatCameBack)
{
    Files::remove(scratchPath("Parent"));
    EXPECT_EQ(reports(), QStringList());
    makeFolder(m_folder);
    EXPECT_EQ(reports(), QStringList());
    // "old" was there at the start, but in the remade folder it is new.
    writeFile(path("old"), {});
    EXPECT_EQ(reports(), QStringList { "old" });
}

TEST(Alarms, GoOffOnceForEachOccurrenceAndOnlyForInstalledApplications)
{
    ManualClock clock;
    CalendarStore& store = *KTEventKitSoftLinking::EKEventStore();
    const QString calendar = store.addCalendar("Mine").value().identifier;
    const auto addAlarm = [&](const QString& path, qint64 secondsFromNow, const QStringList& rules = {}) {
        const CalendarAlarm alarm { .procedure = QUrl::fromLocalFile(path) };
        ASSERT_TRUE(store.addEvent({ { .calendarIdentifier = calendar, .recurrenceRules = rules, .alarms = { alarm } },
            Clock::current()->now().addSecs(secondsFromNow) }));
    };
    for (const char* path : { "/past.app", "/now.app", "/daily.app" })
        AlarmApplications::add(path);
    // Due before the scheduler exists, so it is not made up for later.
    addAlarm("/past.app", -10);

    QStringList started;
    const AlarmScheduler scheduler(store, [&](const QString& path) { started.append(path); });
    addAlarm("/now.app", 0);
    // Never added to AlarmApplications, so it must not start.
    addAlarm("/bin/sh", 0);
    letTimePass(clock);
    addAlarm("/daily.app", 3600, { "FREQ=DAILY" });
    // Stops 5s short of the 3600s, so the daily alarm is still silent.
    letTimePass(clock, 3595s);
    EXPECT_EQ(started, QStringList { "/now.app" });

    letTimePass(clock);
    EXPECT_EQ(started, QStringList({ "/now.app", "/daily.app" }));
    // Two more daily occurrences fall within 48h, the second at its very end: 1 + 2 = 3.
    letTimePass(clock, 48h);
    EXPECT_EQ(started.count("/daily.app"), 3);
}

} // namespace
} // namespace kestrune
