/*
 * Runs the kestrune program as a child, once with the workflow in its own process and once with
 * --runner-process, and requires the same output, errors and exit code of both. Further tests end
 * the runner or the program in mid run and look at what is left: processes, temporary files and
 * the message to the user. The last one follows action bundles that wait for approval; they must
 * leave no trace in the home folder until Quarantine::approve has been called for them.
 */
#include "Platform/System/Locations.h"
#include "Platform/System/Security/Quarantine.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Running/RunTesting.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <filesystem>

#include <sys/xattr.h>

using namespace kestrune;

namespace {

/// A process that has exited counts as gone even while nobody has collected it.
bool isGone(const QByteArray& processId)
{
    QFile status("/proc/" + processId + "/stat");
    // The state letter follows the program name in parentheses. An id whose file cannot be opened
    // no longer exists; an empty id would open /proc/stat and count as still there.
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
    // Changes the entry although disabled is const, as toDictionary gives the shared dictionary
    // and not a copy.
    disabled["action"].toDictionary().set("Disabled", true);
    const Dictionary newer = shellEntry("echo ran");
    newer["action"].toDictionary().set("KTActionVersion", "99.0");
    installShellAction({ .name = "Banned" }, "echo ran");
    UserDefaults::standard().set("KTActionBlacklist", Array { "test.Banned" });
    UserDefaults::standard().synchronize();

    // The second case prints the byte 0xFF, a zero byte and an a: no valid UTF-8, and cut short by
    // code that stops at a zero.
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
        // Two silent runs would agree on nothing, so the local one has to print something first.
        EXPECT_NE(local.output + local.errors, "");
        EXPECT_EQ(remote.output, local.output);
        EXPECT_EQ(remote.errors, local.errors);
        EXPECT_EQ(remote.exitCode, local.exitCode);
    }
}

TEST(RunnerProcessCommand, SurvivesTheRunner)
{
    // The parent of the action's shell is the runner, so the action kills its own runner.
    const QString path = writeDocument("a.workflow", Array { shellEntry("kill -KILL $PPID") });
    const ProgramResult result = runKestrune({ "run", "--runner-process", path });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "Kestrune Runner quit before the workflow had finished.\n(error 0)\n");
}

TEST(RunnerProcessCommand, LeavesNothingBehindWhenItIsInterruptedOrKilled)
{
    const QString processIds = scratchPath("ids");
    // Writes the ids of the runner and of the shell. exec keeps the shell's id for the sleep, so
    // both ids name the processes that must go.
    const QString path = writeDocument(
        "a.workflow", Array { shellEntry(QString("printf \"$PPID $$\" >'%1'; exec sleep 100").arg(processIds)) });
    const QString temporary = Locations::path(Folder::Temporary);

    for (const int signal : { SIGINT, SIGKILL }) {
        // Emptied for each round, or the second signal would be sent on the ids of the first.
        writeFile(processIds, "");
        const QStringList itemsBefore = QDir(temporary).entryList();
        const ProgramResult result = signalKestrune(
            { "run", "--runner-process", path }, signal, [&] { return !readFile(processIds).isEmpty(); });
        // A death by signal is given as 128 plus its number: 130 for SIGINT, 137 for SIGKILL.
        EXPECT_EQ(result.exitCode, 128 + signal);
        // After SIGKILL the program can do nothing more itself, so the runner has to notice and
        // end, which takes a moment.
        EXPECT_TRUE(waitUntil([&] { return std::ranges::all_of(readFile(processIds).split(' '), isGone); }));
        EXPECT_EQ(QDir(temporary).entryList(), itemsBefore);
    }
}

TEST(RunnerProcessCommand, RunsNoCodeThatWaitsForApprovalInProcessOrOut)
{
    // Each leaves a folder in the user's home: the compiled one when it loads, the others when they run.
    const QString browsed = installShellAction({ .name = "Browsed" }, "mkdir \"$HOME/browsed\"; cat");
    const QByteArray origin = "https://example.org/browsed.zip";
    ASSERT_EQ(::setxattr(QFile::encodeName(browsed).constData(), Quarantine::OriginAttributeName, origin.constData(),
                  origin.size(), 0),
        0)
        << "The sandbox keeps no extended attributes.";
    const QString unpacked
        = writeShellActionBundle(scratchPath("Unpacked"), { .name = "Unpacked" }, "mkdir \"$HOME/unpacked\"; cat");
    const QString marker = scratchPath("Unpacked/Marker.action");
    QDir().mkpath(marker);
    std::filesystem::copy(
        fixturePath("Marker.action").toStdString(), marker.toStdString(), std::filesystem::copy_options::recursive);
    const auto entryAt = [](const QString& name, const QString& path) {
        Dictionary entry = actionEntry("test." + name);
        entry["action"].toDictionary().addEntries(Dictionary { { "ActionName", name }, { "ActionBundlePath", path } });
        return entry;
    };

    const std::pair<QString, QString> cases[] = {
        { writeDocument("browsed.workflow", Array { entryAt("Browsed", browsed) }), "“Browsed”" },
        { writeDocument("unpacked.workflow", Array { entryAt("Unpacked", unpacked) }), "“Unpacked”" },
        { writeDocument("marker.workflow", Array { entryAt("Marker", marker) }), "“Marker”" },
        { writeDocument("impostor.workflow", Array { entryAt("Missing", unpacked) }), "“Missing”" },
    };
    const auto runEveryWay = [&](const QString& document) {
        const ProgramResult local = runKestrune({ "run", document }, "x");
        const ProgramResult remote = runKestrune({ "run", "--runner-process", document }, "x");
        EXPECT_EQ(remote.exitCode, local.exitCode);
        EXPECT_EQ(remote.errors, local.errors);
        return local;
    };
    for (const auto& [document, name] : cases) {
        SCOPED_TRACE(qPrintable(document));
        const ProgramResult result = runEveryWay(document);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(QString::fromUtf8(result.errors).contains(name)) << result.errors.constData();
    }
    // An empty home shows that no script ran and that the compiled bundle was not even loaded.
    EXPECT_EQ(QDir::home().entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

    for (const QString& bundle : { browsed, unpacked, marker })
        ASSERT_TRUE(Quarantine::approve(bundle));
    // The second run of a script finds its folder there already and mkdir fails, but the cat after
    // the semicolon gives the exit code 0.
    for (qsizetype index = 0; index < 3; ++index) {
        SCOPED_TRACE(qPrintable(cases[index].first));
        EXPECT_EQ(runEveryWay(cases[index].first).exitCode, 0);
    }
    // Approving Unpacked does not help a document that asks for another identifier at its path.
    EXPECT_NE(runEveryWay(cases[3].first).exitCode, 0);
    EXPECT_EQ(
        QDir::home().entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList { "browsed", "marker", "unpacked" }));
}
