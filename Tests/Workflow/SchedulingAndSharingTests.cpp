/*
 * Checks the launchd job that workflow options produce, and the registry that lists shared
 * workflows by the type they accept and keeps that list on disk. The sharing tests register one
 * workflow under several paths, then compare the answers of the live registry with those of a
 * newly made one.
 */
#include "Engine/Workflow/KTSharedDocumentsRegistry.h"
#include "Engine/Workflow/KTWorkflowOptions.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Workflow/WorkflowFixture.h"

#include <QFile>

namespace kestrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Options, TheJobHoldsOnlyWhatIsSet)
{
    const ManualClock clock(QDateTime({ 2015, 1, 31 }, { 23, 30 }, QTimeZone(2 * 3600)));
    KTWorkflowOptions options;
    EXPECT_TRUE(options.launchdplist().isEmpty());

    // The clock stands at 23:30, two hours ahead of UTC, so this date reads 21:30. Hour 23 below
    // shows that the job is written in local time.
    options.setDateToRun(options.dateToRun().toUTC());
    EXPECT_EQ(options.launchdplist()["StartCalendarInterval"],
        (Dictionary { { "Month", 1 }, { "Day", 31 }, { "Hour", 23 }, { "Minute", 30 } }));

    // With this repeat, Month and Day drop out and an interval of 604800 seconds, 7 × 86400, is
    // added. The entry with an empty URL adds no watched path.
    options.repeatInfo().set("repeatType", 4);
    options.pathsToWatch().appendAll(
        { Dictionary { { "path", QUrl::fromLocalFile("/in box") } }, Dictionary { { "path", QUrl() } } });
    EXPECT_EQ(options.copy()->launchdplist(),
        (Dictionary { { "StartCalendarInterval", Dictionary { { "Hour", 23 }, { "Minute", 30 } } },
            { "StartInterval", 604800 }, { "WatchPaths", Array { "/in box" } } }));
}

class Sharing : public WorkflowFixture {
protected:
    Sharing() { start(lettered("A")); }

    void share(const QString& path)
    {
        workflow->setFileURL(QUrl::fromLocalFile(path));
        registry.addSharedWorkflow(*workflow);
    }

    // A new registry knows only what was written, so unsaved changes in the member do not show
    // here.
    static QStringList listedOnDisk()
    {
        return KTSharedDocumentsRegistry().sharedWorkflowsAcceptingType(TypeId::CocoaString);
    }

    KTSharedDocumentsRegistry registry;
};

TEST_F(Sharing, WorkflowsWhoseFilesHaveGoneAreListedOneLastTime)
{
    const QString kept = writeFile(scratchPath("c"), "");
    // Five calls leave three entries: the second `kept` is a duplicate and the empty path is not
    // listed. The first matching query still returns all three, and the next one only the file
    // that exists.
    for (const QString& path : { scratchPath("a"), scratchPath("b"), kept, kept, QString() })
        share(path);

    EXPECT_THAT(registry.sharedWorkflowsAcceptingType(TypeId::CocoaPath), IsEmpty());
    EXPECT_EQ(registry.sharedWorkflowsAcceptingType(TypeId::CocoaString).size(), 3);
    EXPECT_THAT(registry.sharedWorkflowsAcceptingType(TypeId::CocoaString), ElementsAre(kept));
}

TEST_F(Sharing, ChangesThatCouldNotBeWrittenWaitForTheNextTime)
{
    const QString path = writeFile(scratchPath("a"), "");
    // A plain file where the folder belongs makes the write fail.
    const QString obstacle = writeFile(Locations::resolve("/Library/Application Support/Kestrune"), "");
    share(path);
    registry.synchronize();
    EXPECT_THAT(listedOnDisk(), IsEmpty());

    QFile::remove(obstacle);
    // Nothing was shared since the failed attempt, so the pending change must have been
    // remembered.
    registry.synchronize();
    EXPECT_THAT(listedOnDisk(), ElementsAre(path));

    registry.removeSharedWorkflow(*workflow);
    registry.synchronize();
    EXPECT_THAT(listedOnDisk(), IsEmpty());
}

} // namespace
} // namespace kestrune
