#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Running/RunTesting.h"

#include <QDir>
#include <QFile>

#include <csignal>

using namespace kestrune;

namespace {

/// A process that has exited counts as gone even while nobody has collected it.
bool isGone(const QByteArray& processId)
{
    QFile status("/proc/" + processId + "/stat");
    return !status.open(QIODevice::ReadOnly) || status.readAll().contains(") Z ");
}

} // namespace

TEST(RunnerProcessCommand, PrintsAndExitsAsARunInProcessDoes)
{
    const QString folder = scratchPath("files");
    writeFile(folder + "/a", "same");
    writeFile(folder + "/b c", "same");
    writeFile(folder + "/long.txt", QByteArray(30000, 'x'));
    const Dictionary disabled = shellEntry("echo ran");
    disabled["action"].toDictionary().set("Disabled", true);
    const Dictionary newer = shellEntry("echo ran");
    newer["action"].toDictionary().set("KTActionVersion", "99.0");
    installShellAction({ .name = "Banned" }, "echo ran");
    UserDefaults::standard().set("KTActionBlacklist", Array { "test.Banned" });
    UserDefaults::standard().synchronize();

    const QStringList cases[] = {
        { "--verbose", writeDocument("two.workflow", Array { shellEntry("sort -r"), shellEntry("cat") }), "a", "-" },
        { writeDocument("data.workflow", Array { shellEntry("printf '\\377\\000a'") }) },
        { writeDocument("fails.workflow", Array { shellEntry("printf 'No luck' >&2; exit 3") }) },
        { writeDocument("missing.workflow", Array { newer, actionEntry("test.Missing") }) },
        { writeDocument("warns.workflow", Array { newer }) },
        { writeDocument("banned.workflow", Array { actionEntry("test.Banned") }) },
        { writeDocument("empty.workflow", {}) },
        { writeDocument("disabled.workflow", Array { disabled }) },
        { sourcePath("Examples/Word Frequency.workflow"), "The cat, the hat." },
        { sourcePath("Examples/Largest Files.workflow"), folder },
        { sourcePath("Examples/Find Duplicates.workflow"), folder },
        { sourcePath("Examples/Large Text Files.workflow"), folder },
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(qPrintable(arguments.join(u' ')));
        const ProgramResult local = runKestrune(QStringList { "run" } + arguments, "b\nc\n");
        const ProgramResult remote = runKestrune(QStringList { "run", "--runner-process" } + arguments, "b\nc\n");
        EXPECT_NE(local.output + local.errors, "");
        EXPECT_EQ(remote.output, local.output);
        EXPECT_EQ(remote.errors, local.errors);
        EXPECT_EQ(remote.exitCode, local.exitCode);
    }
}

TEST(RunnerProcessCommand, SurvivesTheRunner)
{
    const QString path = writeDocument("a.workflow", Array { shellEntry("kill -KILL $PPID") });
    const ProgramResult result = runKestrune({ "run", "--runner-process", path });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "Kestrune Runner quit before the workflow had finished.\n(error 0)\n");
}

TEST(RunnerProcessCommand, LeavesNothingBehindWhenItIsInterruptedOrKilled)
{
    const QString processIds = scratchPath("ids");
    const QString path = writeDocument(
        "a.workflow", Array { shellEntry(QString("printf \"$PPID $$\" >'%1'; exec sleep 100").arg(processIds)) });
    const QString temporary = Locations::path(Folder::Temporary);

    for (const int signal : { SIGINT, SIGKILL }) {
        writeFile(processIds, "");
        const QStringList itemsBefore = QDir(temporary).entryList();
        const ProgramResult result = signalKestrune(
            { "run", "--runner-process", path }, signal, [&] { return !readFile(processIds).isEmpty(); });
        EXPECT_EQ(result.exitCode, 128 + signal);
        EXPECT_TRUE(waitUntil([&] { return std::ranges::all_of(readFile(processIds).split(' '), isGone); }));
        EXPECT_EQ(QDir(temporary).entryList(), itemsBefore);
    }
}
