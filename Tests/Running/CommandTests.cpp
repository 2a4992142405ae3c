/*
 * Runs the kestrune command as a separate process on documents written for each test, and checks
 * its output, its error text and its exit code. Where bytes matter, the expected result comes from
 * running the same shell tools without kestrune. Tests of signals have the script create a file
 * once it is running, and send the signal only after that file appears. Several cases run twice,
 * in process and with a separate runner process, since both must behave alike. The last tests run
 * the example workflows and install the example actions.
 */
#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/KTVariableIdentifiers.h"
#include "Platform/System/FileNames.h"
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

    // The "-" is replaced by the lines of standard input, in its place among the items, and "--"
    // ends the options, so "--four" is an item. The é stays small because tr changes only a to z.
    const ProgramResult result = runKestrune({ "run", path, "one", "-", "--", "--four" }, "two\nthr\u00e9e\n");
    EXPECT_EQ(result.output, ">ONE\n>TWO\n>THR\u00e9E\n>--FOUR\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exitCode, 0);

    // The names of the actions go to the error stream, so that the output stays fit for a pipe.
    const ProgramResult verbose = runKestrune({ "run", "--verbose", path });
    EXPECT_EQ(verbose.output, "");
    EXPECT_EQ(verbose.errors, "Running Run Shell Script\nRunning Run Shell Script\n");
}

// What a script prints reaches the next script byte for byte, and the last one's lines are printed as they are.
TEST(RunCommand, PassesEveryByteFromScriptToScript)
{
    // A byte that is not valid UTF-8, zero bytes in the middle and at the end with no line end
    // after them, and 50 MiB of zeros.
    const QString sources[] = { "printf 'two \\351\\n'", "printf 'a\\000b\\n\\000'", "head -c 52428800 /dev/zero" };
    for (const QString& source : sources) {
        const QString path = writeDocument("bytes.workflow", Array { shellEntry(source), shellEntry("sha256sum") });
        const ProgramResult result = runKestrune({ "run", path });
        EXPECT_EQ(result.errors, "");
        // The shell's own pipe sets the standard: one byte lost, changed or added between the
        // scripts would give another checksum.
        EXPECT_EQ(result.output, runProgram("/bin/sh", { "-c", source + " | sha256sum" }).output)
            << source.toStdString();
    }
}

// What the last script prints is printed as it is, with no line end added, in process and in the runner process.
TEST(RunCommand, PrintsWhatTheLastScriptPrintedAsItIs)
{
    QByteArray known;
    // 7919 is odd, so the products run through all 256 byte values before they repeat: 0, 239, 222
    // and so on. The data therefore holds zero bytes, line ends and invalid UTF-8.
    for (int i = 0; i < 40000; ++i)
        known += char((i * 7919) % 256);
    const QString file = writeFile(scratchPath("known.bin"), known);
    const QString sources[] = { "gzip -c '" + file + "'", "printf 'a\\0b\\377'" };
    for (const QString& source : sources) {
        const QString path = writeDocument("last.workflow", Array { shellEntry(source) });
        // The file does not change between the runs, so gzip gives the same bytes for the expected
        // and the actual result.
        const QByteArray expected = runProgram("/bin/sh", { "-c", source + " | sha256sum" }).output;
        for (const QStringList& options : { QStringList(), QStringList { "--runner-process" } }) {
            SCOPED_TRACE(qPrintable(source + ' ' + options.join(u' ')));
            const ProgramResult result = runKestrune(QStringList { "run" } + options + QStringList { path });
            EXPECT_EQ(result.errors, "");
            EXPECT_EQ(result.exitCode, 0);
            // The output is fed in as standard input, as in the pipe above, so that sha256sum
            // prints the same "-" for a name and the two lines can be compared whole.
            EXPECT_EQ(runProgram("sha256sum", {}, result.output).output, expected);
        }
    }
    const QString path = writeDocument("gzip.workflow", Array { shellEntry(sources[0]) });
    // Here the bytes go through a real pipe. gunzip would complain on the error stream about
    // anything added to the end.
    const ProgramResult unpacked = runProgram(
        "/bin/sh", { "-c", "\"$0\" run \"$1\" | gunzip", Locations::path(Folder::Programs, "kestrune"), path });
    EXPECT_EQ(unpacked.errors, "");
    EXPECT_EQ(unpacked.output, known);
}

// The last script's lines are printed as it printed them, a last line without its line end too.
TEST(RunCommand, PrintsTheLinesOfTheLastScriptAsItPrintedThem)
{
    // An empty output must not gain a line, an empty line in the middle must survive, and a last
    // line without its end must not get one.
    const std::pair<QString, QByteArray> cases[] = {
        { "printf ''", "" },
        { "printf 'a\\n\\nb'", "a\n\nb" },
        { "printf '\\n'", "\n" },
        { "printf 'a\\nb\\n'", "a\nb\n" },
    };
    for (const auto& [source, printed] : cases) {
        const QString path = writeDocument("printed.workflow", Array { shellEntry(source) });
        EXPECT_EQ(runKestrune({ "run", path }).output, printed) << source.toStdString();
        EXPECT_EQ(runKestrune({ "run", "--runner-process", path }).output, printed) << source.toStdString();
    }
}

// A name that is not UTF-8, given on the command line or on standard input, reaches the script as its bytes.
TEST(RunCommand, HandsOnANameThatIsNotUtf8AsItIs)
{
    const QString folder = scratchPath("Names");
    // Reads one path per line. The empty IFS and -r keep spaces and backslashes in a name as they
    // are.
    const QString document
        = writeDocument("names.workflow", Array { shellEntry("while IFS= read -r f; do cat \"$f\"; done") });
    // The document's own name need not be UTF-8 either.
    const QString script = R"sh(printf 'inside\n' >"$1/$(printf 'caf\351.txt')" &&
        "$0" run "$2" "$1/$(printf 'caf\351.txt')" && printf '%s/caf\351.txt\n' "$1" | "$0" run "$2" - &&
        cp -R "$2" "$1/$(printf 'n\351.workflow')" && cd "$1" && "$0" run "$(printf 'n\351.workflow')" "caf$(printf '\351').txt" &&
        "$0" run --runner-process "$1/$(printf 'n\351.workflow')" "$1/$(printf 'caf\351.txt')")sh";
    // The script writes its first file straight into this folder, so the folder has to be there.
    QDir().mkpath(folder);
    // $0 is the command, $1 the folder and $2 the document. The script runs the command four
    // times: with the name as an argument, with it on standard input, with relative names for
    // document and file, and with the runner process. Each prints "inside" once, and since the
    // steps are joined by &&, a failure leaves lines missing.
    const ProgramResult result
        = runProgram("/bin/sh", { "-c", script, Locations::path(Folder::Programs, "kestrune"), folder, document });
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, "inside\ninside\ninside\ninside\n");
}

TEST(RunCommand, ExplainsEachFailure)
{
    // Exit code 1 stands for a document that cannot be loaded or run, 2 for a wrong command line.
    // The first case joins the script's error text and its exit code into "No luck (3)".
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
        // Holds for the first case too: the "half" that the script printed before it failed must
        // not appear.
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
    // The trap is set before the first file is created, so the signal cannot come too early. The
    // loop sleeps briefly because the shell runs a trap only once the program it waits for has
    // ended. The second file appears only if the command lets the trap finish.
    const QString script = "trap 'sleep 0.2; : >\"%2\"; exit' INT; : >\"%1\"; while :; do sleep 0.05; done";
    const QString inner = writeDocument("inner.workflow", Array { shellEntry(script.arg(started, ended)) });
    const QString outer = writeDocument("outer.workflow",
        Array { actionEntry("com.vantrel.Kestrune.ExecuteWorkflow", Dictionary { { "documentPath", inner } }) });
    const QDir temporary(Locations::path(Folder::Temporary));
    const QStringList itemsBefore = temporary.entryList();

    const ProgramResult result = signalKestrune({ "run", outer }, SIGINT, [&] { return QFile::exists(started); });
    // 128 plus 2, the number of SIGINT, as shells report it.
    EXPECT_EQ(result.exitCode, 130);
    EXPECT_TRUE(QFile::exists(ended));
    // A new QDir is needed, since the old one keeps the listing it has already read.
    EXPECT_EQ(QDir(temporary.path()).entryList(), itemsBefore);
}

/// Whether the process is there and not yet ended: one that has ended may wait as a zombie for its parent.
bool isRunning(qint64 process)
{
    QFile status(QString("/proc/%1/stat").arg(process));
    // Text that is no number converts to 0, which is no process to look for. A process that has
    // ended and been collected has no file here.
    if (process <= 0 || !status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    // The program's name stands in parentheses and may itself contain spaces or parentheses, so
    // the state is looked for after the last one. In "12 (sleep) S 1", two places on from the
    // parenthesis is "S".
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// However the command ends, even by a kill in process or with its runner process, the programs of its shell actions
// and shell-script variables end with it, and what its run left in the temporary folder is gone once the next run has
// started.
TEST(RunCommand, AKilledCommandLeavesNoProgramAndNoFolderBehind)
{
    const QDir temporary(Locations::path(Folder::Temporary));
    const QStringList itemsBefore = temporary.entryList();
    const QString started = scratchPath("started");
    // The script's parent is the process that runs the actions. It leaves a program of its own in the background.
    const QString script = QString("sleep 300 & echo $PPID $! >'%1.part' && mv '%1.part' '%1'; wait").arg(started);
    // The first line of the value names the shell; the rest is the script.
    const KTVariable variable("Slow", KTVariableIdentifier::ShellScript, "/bin/sh\n" + script);
    const QStringList paths { writeDocument("action.workflow", Array { shellEntry(script) }),
        writeDocument("variable.workflow", Array { shellEntry("echo " + variable.UUIDWithVariableForm()) },
            Array { variable.propertyList() }) };
    for (const auto& [path, options] : std::initializer_list<std::pair<QString, QStringList>> { { paths[0], {} },
             { paths[0], { "--runner-process" } }, { paths[1], {} }, { paths[1], { "--runner-process" } } }) {
        // The file of the case before would otherwise be taken for a sign that this script has
        // started.
        Files::remove(started);
        QList<QByteArray> processes;
        signalKestrune(QStringList { "run" } + options + QStringList { path }, SIGKILL, [&] {
            if (!QFile::exists(started))
                return false;
            processes = readFile(started).trimmed().split(' ');
            // With a runner process, the script's parent is that process and not the command. It
            // is killed first, and the command right after, so neither is left to clean up.
            if (!options.isEmpty()) {
                EXPECT_TRUE(signalProcess(processes.value(0).toLongLong(), SIGKILL));
            }
            return true;
        });
        // Both numbers must be there before the second is used below.
        ASSERT_EQ(processes.size(), 2);
        EXPECT_TRUE(waitUntil([&] { return !isRunning(processes[1].toLongLong()); }))
            << "left running by " << path.toStdString() << " with " << options.join(' ').toStdString();
    }
    // Shows that there is something to clean up; without it, the last comparison could pass for no
    // reason.
    EXPECT_NE(QDir(temporary.path()).entryList(), itemsBefore) << "The kills leave the runs' folders.";

    EXPECT_EQ(runKestrune({ "run", writeDocument("b.workflow", Array { shellEntry("true") }) }).exitCode, 0);
    EXPECT_EQ(QDir(temporary.path()).entryList(), itemsBefore);
}

// A shell-script variable runs its program while the action that uses it gets ready: stopping the run ends that too.
TEST(RunCommand, AnInterruptEndsTheProgramOfAShellScriptVariable)
{
    const QString started = scratchPath("started");
    // exec puts sleep in the place of the shell under the same process number, so the number
    // written is that of the program which must end.
    const KTVariable variable("Slow", KTVariableIdentifier::ShellScript,
        QString("/bin/sh\necho $$ >'%1.part' && mv '%1.part' '%1' && exec sleep 300").arg(started));
    const QString path = writeDocument("a.workflow", Array { shellEntry("echo " + variable.UUIDWithVariableForm()) },
        Array { variable.propertyList() });

    const ProgramResult result = signalKestrune({ "run", path }, SIGINT, [&] { return QFile::exists(started); });
    EXPECT_EQ(result.exitCode, 130) << result.errors.constData();
    // Asked once, without waiting: the program must be gone by the time the command has ended.
    EXPECT_FALSE(isRunning(readFile(started).trimmed().toLongLong()));
}

TEST(RunCommand, ASignalThatItWasStartedWithIgnoredStaysIgnored)
{
    const QString started = scratchPath("started");
    // The pause after the file is created leaves time for the signal to arrive while the script
    // still runs.
    const QString path
        = writeDocument("a.workflow", Array { shellEntry(QString(": >'%1'; sleep 0.3; echo finished").arg(started)) });

    // The command starts with SIGHUP ignored, as under nohup. It must not install a handler of its
    // own then, so the run goes on to its end.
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
    // Sends SIGTERM. Standard input is still open, so without the signal the command would wait
    // for more.
    command.terminate();
    EXPECT_TRUE(command.waitForFinished(patienceInMilliseconds()));
}

TEST(Examples, WorkflowsDoWhatTheySay)
{
    const QString folder = scratchPath("my files");
    writeFile(folder + "/a", "same");
    writeFile(folder + "/b c", "same");
    // 5000 bytes are to be shown as 5.0 thousand; counted in units of 1024 they would be 4.9. The
    // two small files hold 4 bytes each.
    writeFile(folder + "/big", QByteArray(5000, 'x'));
    const QString texts = scratchPath("texts");
    // Only this file is both long and a .txt file: the next is too short, and the image is long
    // enough but has another ending.
    writeFile(texts + "/long/notes.txt", QByteArray(30000, 'x'));
    writeFile(texts + "/short.txt", "x");
    writeFile(texts + "/image.png", QByteArray(30000, 'x'));
    // The report's pattern allows no dollar sign in its first two values, so a variable left in
    // place of its value fails.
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
        // The whole output must match, so a line too many is a failure as well.
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(result.output).hasMatch())
            << result.output.toStdString();
    }
}

// Over a folder with names that are not UTF-8 and links that lead out of it, back into it and to itself, the file
// examples find what find, sort and sha256sum find, byte for byte, and nothing through a link.
TEST(Examples, FileExamplesAgreeWithFindAndSha256sum)
{
    const QString root = scratchPath("Mixed");
    // Inside are two pairs of equal files, one of each pair with a name that is not UTF-8. The
    // folder "out" holds a third copy and another long text, both reachable only through links, so
    // finding either means that a link was followed.
    const QString makeFixture = R"sh(mkdir -p "$0/in/sub" "$0/out" && cd "$0" &&
        latin=$(printf 'caf\351') && printf 'same\n' >in/a.txt && printf 'same\n' >"in/sub/$latin.txt" &&
        printf 'same\n' >out/c.txt && printf 'other\n' >in/b.txt &&
        yes 'words of a text' | head -c 30000 >"in/$latin long.txt" && cp in/b.txt "in/sub/b $latin" &&
        head -c 30000 /dev/zero >in/zeros.bin && yes 'outside' | head -c 30000 >out/long.txt &&
        ln -s ../out in/out && ln -s . in/self && ln -s .. in/sub/up && ln -s /usr/share in/share &&
        ln -s ../out/long.txt in/link.txt)sh";
    ASSERT_EQ(runProgram("/bin/sh", { "-c", makeFixture, root }).exitCode, 0);
    const QString folder = root + "/in";

    // find does not follow links here. --zero keeps sha256sum from escaping names. The checksum
    // takes 64 characters and two more separate it from the name, so uniq compares 64 and cut
    // starts at 67.
    const std::pair<QString, QString> cases[] = {
        { "Find Duplicates",
            "find \"$0\" -type f -size +0 -exec sha256sum --zero {} + | tr '\\0' '\\n' | sort"
            " | uniq --check-chars=64 --all-repeated=separate | cut -c67-" },
        { "Large Text Files", "find \"$0\" -type f -size +20k -name '*.txt' | LC_ALL=C sort" },
    };
    for (const auto& [name, tools] : cases) {
        const ProgramResult expected = runProgram("/bin/sh", { "-c", tools, folder });
        // Two empty outputs would agree without proving anything.
        ASSERT_FALSE(expected.output.isEmpty()) << name.toStdString();
        const ProgramResult result = runKestrune({ "run", sourcePath("Examples/" + name + ".workflow"), folder });
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.output, expected.output) << name.toStdString();
    }
    // Given itself, such a file is tested as the file it is.
    const QByteArray latinFile = FileNames::bytes(folder) + "/caf\xe9 long.txt";
    // Both files are named on standard input. b.txt holds a single word, too little for a large
    // file, so only the long one comes back.
    const ProgramResult given = runKestrune({ "run", sourcePath("Examples/Large Text Files.workflow"), "-" },
        latinFile + "\n" + FileNames::bytes(folder) + "/b.txt\n");
    EXPECT_EQ(given.errors, "");
    EXPECT_EQ(given.output, latinFile + "\n");
}

TEST(Examples, ActionsWorkOnceInstalledInProcessAndOut)
{
    const QString examples = Locations::path(Folder::Programs, "../examples");
    const QString installed = Locations::path(Folder::UserLibrary, "Kestrune");
    QDir().mkpath(installed);
    // The "/." copies what is in the folder, not the folder itself, so the actions lie directly in
    // the installed folder.
    ASSERT_EQ(runProgram("/bin/cp", { "-R", examples + "/.", installed }).exitCode, 0);
    // Named by identifier alone, by the path of the installed bundle as a saved document gives it, and by a path
    // that no longer leads anywhere.
    const auto chain = [&](const std::function<QString(const QString& name)>& pathOf) {
        Array entries;
        for (const QString name : { "Sort Lines", "Number Lines", "Shorten Lines" }) {
            const QString identifier = "org.example." + QString(name).remove(u' ');
            Dictionary entry = actionEntry(
                identifier, name == "Shorten Lines" ? Dictionary { { "maximumLength", 6 } } : Dictionary());
            // An empty path leaves the entry without one, so that the action has to be found by
            // its identifier.
            if (const QString path = pathOf(name + ".action"); !path.isEmpty())
                entry["action"].toDictionary().set("ActionBundlePath", path);
            entries.append(entry);
        }
        return entries;
    };
    const QString documents[] = {
        writeDocument("identifier.workflow", chain([](const QString&) { return QString(); })),
        writeDocument("installed.workflow", chain([&](const QString& name) { return Files::join(installed, name); })),
        writeDocument("saved.workflow", chain([](const QString& name) { return "~/Library/Kestrune/" + name; })),
        writeDocument("gone.workflow", chain([](const QString& name) { return "/gone/Library/Kestrune/" + name; })),
    };
    for (const QString& document : documents) {
        for (const QStringList& how : { QStringList { "run" }, QStringList { "run", "--runner-process" } }) {
            SCOPED_TRACE(qPrintable(how.join(u' ') + u' ' + document));
            const ProgramResult result = runKestrune(how + QStringList { document, "C", "b", "A long line" });
            EXPECT_EQ(result.errors, "");
            // Sorting puts "A long line" before "b" and "C", regardless of case; by bytes, "C"
            // would come before "b". Numbering gives "1. A long line", and shortening to 6
            // characters keeps "1. A " and adds the ellipsis as the sixth.
            EXPECT_EQ(result.output, "1. A …\n2. b\n3. C\n");
        }
    }
}

} // namespace
} // namespace kestrune
