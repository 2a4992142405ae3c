#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/KTVariableIdentifiers.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Tests/Running/RunTesting.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

namespace kestrune {
namespace {

using testing::HasSubstr;

TEST(RunCommand, TakesItemsAndStandardInputAndPrintsTheOutput)
{
    const QString path = writeDocument("a.workflow", Array { shellEntry("tr a-z A-Z"), shellEntry("sed 's/^/>/'") });

    const ProgramResult result = runKestrune({ "run", path, "one", "-", "--", "--four" }, "two\nthr\u00e9e\n");
    EXPECT_EQ(result.output, ">ONE\n>TWO\n>THR\u00e9E\n>--FOUR\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exitCode, 0);

    const ProgramResult verbose = runKestrune({ "run", "--verbose", path });
    EXPECT_EQ(verbose.output, "");
    EXPECT_EQ(verbose.errors, "Running Run Shell Script\nRunning Run Shell Script\n");
}

TEST(RunCommand, PrintsDataAsItIs)
{
    const QString path = writeDocument("a.workflow", Array { shellEntry("printf '\\377\\000a'") });
    EXPECT_EQ(runKestrune({ "run", path }).output, QByteArray("\377\000a", 3));
}

TEST(RunCommand, ExplainsEachFailure)
{
    const std::tuple<QStringList, int, std::vector<const char*>> cases[] = {
        { { writeDocument("fails.workflow", Array { shellEntry("echo half; echo 'No luck' >&2; exit 3") }) }, 1,
            { "“Run Shell Script” encountered an error.\nNo luck (3)\nCheck the action", "(error -212)\n" } },
        { { writeDocument("missing.workflow", Array { actionEntry("test.Missing") }) }, 1,
            { "one or more actions were not loaded", "could not be located", "(error 0)\n" } },
        { { writeFile(scratchPath("garbage.workflow"), "garbage") }, 1, { "(error -101)\n" } },
        { { writeDocument("empty.workflow", {}) }, 1, { "nothing to run" } },
        { {}, 2, { "DOCUMENT" } },
        { { "--frob", "a.workflow" }, 2, { "--frob" } },
    };
    for (const auto& [arguments, exitCode, texts] : cases) {
        const ProgramResult result = runKestrune(QStringList { "run" } + arguments);
        EXPECT_EQ(result.exitCode, exitCode);
        EXPECT_EQ(result.output, "");
        for (const char* text : texts)
            EXPECT_THAT(result.errors.toStdString(), HasSubstr(text));
    }
}

TEST(RunCommand, AnInterruptEndsTheScriptAndCleansUp)
{
    // The script is in a nested workflow, and takes a moment to end.
    const QString started = scratchPath("started");
    const QString ended = scratchPath("ended");
    const QString script = "trap 'sleep 0.2; : >\"%2\"; exit' INT; : >\"%1\"; while :; do sleep 0.05; done";
    const QString inner = writeDocument("inner.workflow", Array { shellEntry(script.arg(started, ended)) });
    const QString outer = writeDocument("outer.workflow",
        Array { actionEntry("com.vantrel.Kestrune.ExecuteWorkflow", Dictionary { { "documentPath", inner } }) });
    const QDir temporary(Locations::path(Folder::Temporary));
    const QStringList itemsBefore = temporary.entryList();

    const ProgramResult result = signalKestrune({ "run", outer }, SIGINT, [&] { return QFile::exists(started); });
    EXPECT_EQ(result.exitCode, 130);
    EXPECT_TRUE(QFile::exists(ended));
    EXPECT_EQ(QDir(temporary.path()).entryList(), itemsBefore);
}

/// Whether the process is there and not yet ended: one that has ended may wait as a zombie for its parent.
bool isRunning(qint64 process)
{
    QFile status(QString("/proc/%1/stat").arg(process));
    if (process <= 0 || !status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// However the command ends, even by a kill in process or with its runner process, the programs of its shell actions
// end with it, and what its run left in the temporary folder is gone once the next run has started.
TEST(RunCommand, AKilledCommandLeavesNoProgramAndNoFolderBehind)
{
    const QDir temporary(Locations::path(Folder::Temporary));
    const QStringList itemsBefore = temporary.entryList();
    const QString started = scratchPath("started");
    // The script's parent is the process that runs the actions. It leaves a program of its own in the background.
    const QString path = writeDocument("a.workflow",
        Array { shellEntry(QString("sleep 300 & echo $PPID $! >'%1.part' && mv '%1.part' '%1'; wait").arg(started)) });
    for (const QStringList& options : { QStringList(), QStringList { "--runner-process" } }) {
        Files::remove(started);
        QList<QByteArray> processes;
        signalKestrune(QStringList { "run" } + options + QStringList { path }, SIGKILL, [&] {
            if (!QFile::exists(started))
                return false;
            processes = readFile(started).trimmed().split(' ');
            if (!options.isEmpty())
                signalProcess(processes.value(0).toLongLong(), SIGKILL);
            return true;
        });
        ASSERT_EQ(processes.size(), 2);
        EXPECT_TRUE(waitUntil([&] { return !isRunning(processes[1].toLongLong()); }))
            << "left running with " << options.join(' ').toStdString();
    }
    EXPECT_NE(QDir(temporary.path()).entryList(), itemsBefore) << "The kills leave the runs' folders.";

    EXPECT_EQ(runKestrune({ "run", writeDocument("b.workflow", Array { shellEntry("true") }) }).exitCode, 0);
    EXPECT_EQ(QDir(temporary.path()).entryList(), itemsBefore);
}

// A shell-script variable runs its program while the action that uses it gets ready: stopping the run ends that too.
TEST(RunCommand, AnInterruptEndsTheProgramOfAShellScriptVariable)
{
    const QString started = scratchPath("started");
    const KTVariable variable("Slow", KTVariableIdentifier::ShellScript,
        QString("/bin/sh\necho $$ >'%1.part' && mv '%1.part' '%1' && exec sleep 300").arg(started));
    const QString path = writeDocument("a.workflow", Array { shellEntry("echo " + variable.UUIDWithVariableForm()) },
        Array { variable.propertyList() });

    const ProgramResult result = signalKestrune({ "run", path }, SIGINT, [&] { return QFile::exists(started); });
    EXPECT_EQ(result.exitCode, 130) << result.errors.constData();
    EXPECT_FALSE(isRunning(readFile(started).trimmed().toLongLong()));
}

TEST(RunCommand, ASignalThatItWasStartedWithIgnoredStaysIgnored)
{
    const QString started = scratchPath("started");
    const QString path
        = writeDocument("a.workflow", Array { shellEntry(QString(": >'%1'; sleep 0.3; echo finished").arg(started)) });

    const ProgramResult result = signalKestrune(
        { "run", path }, SIGHUP, [&] { return QFile::exists(started); }, SIG_IGN);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "finished\n");
}

TEST(RunCommand, ASignalEndsTheWaitForStandardInputThoughTheCacheIsStillToBeWritten)
{
    QProcess command;
    command.start(Locations::path(Folder::Programs, "kestrune"),
        { "run", writeDocument("cat.workflow", Array { shellEntry("cat") }), "-" });
    // More than a pipe holds, so once it is all gone the command is reading.
    command.write(QByteArray(2'000'000, 'x'));
    ASSERT_TRUE(waitUntil([&] { return command.bytesToWrite() == 0; }));
    command.terminate();
    EXPECT_TRUE(command.waitForFinished(patienceInMilliseconds()));
}

TEST(Examples, WorkflowsDoWhatTheySay)
{
    const QString folder = scratchPath("my files");
    writeFile(folder + "/a", "same");
    writeFile(folder + "/b c", "same");
    writeFile(folder + "/big", QByteArray(5000, 'x'));
    const QString texts = scratchPath("texts");
    writeFile(texts + "/long/notes.txt", QByteArray(30000, 'x'));
    writeFile(texts + "/short.txt", "x");
    writeFile(texts + "/image.png", QByteArray(30000, 'x'));
    const std::tuple<QString, QStringList, QString> cases[] = {
        { "System Report", {}, R"(Report for [^$\n]+, \d+ \w+ \d{4}\nSystem: [^$\n]+\nMemory: .+\nDisk: .+\n)" },
        { "Word Frequency", { "The cat, the hat." }, "2 the\n1 cat\n1 hat\n" },
        { "Largest Files", { folder }, "5.0[Kk]\t.*/big\n(4\t.*\n){2}" },
        { "Find Duplicates", { folder }, ".*/my files/a\n.*/my files/b c\n" },
        { "Large Text Files", { texts }, ".*/texts/long/notes.txt\n" },
    };
    for (const auto& [name, items, pattern] : cases) {
        const ProgramResult result
            = runKestrune(QStringList { "run", sourcePath("Examples/" + name + ".workflow") } + items);
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(result.output).hasMatch())
            << result.output.toStdString();
    }
}

TEST(Examples, ActionsWorkOnceInstalled)
{
    const QString examples = Locations::path(Folder::Programs, "../examples");
    const QString installed = Locations::path(Folder::UserLibrary, "Kestrune");
    QDir().mkpath(installed);
    ASSERT_EQ(runProgram("/bin/cp", { "-R", examples + "/.", installed }).exitCode, 0);
    const QString path = writeDocument(
        "a.workflow", Array { actionEntry("org.example.SortLines"), actionEntry("org.example.NumberLines") });

    EXPECT_EQ(runKestrune({ "run", path, "C", "b", "A" }).output, "1. A\n2. b\n3. C\n");
}

} // namespace
} // namespace kestrune
