/*
 * Checks path arithmetic and, above all, that replacing a file or a folder is all or nothing. File
 * size limits make writes fail or die halfway, after which the old item must still be whole.
 * Leftovers of a dead writer must go with the next write, but those of a save still under way in
 * this process must stay. The tests therefore compare whole folder listings, in which a stray
 * staged item would show.
 */
#include "Platform/System/FileWrapper.h"
#include "Platform/System/Files.h"
#include "Platform/System/StagedItem.h"
#include "Tests/Support/Testing.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune {
namespace {

// Hidden and system entries are included so that staged items, pipes and dangling links are not
// missed. The names come sorted, which lets the tests compare whole lists.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Follows links, so a link answers its target's mode. A path that cannot be reached gives 0, since
// the structure starts zeroed.
unsigned modeOf(const QString& path)
{
    struct stat status { };
    ::stat(qPrintable(path), &status);
    return status.st_mode & ACCESSPERMS;
}

TEST(Files, PathsGoByWholeComponents)
{
    EXPECT_TRUE(Files::isInside("/a/b/c", "/a/b/"));
    // "/a/b" is a prefix of the text "/a/bc", but "b" is not the component "bc".
    EXPECT_FALSE(Files::isInside("/a/bc", "/a/b"));
    // The ".." is resolved first, which leaves "/a/c".
    EXPECT_FALSE(Files::isInside("/a/b/../c", "/a/b"));
    EXPECT_EQ(Files::parent("/a"), "/");
    // The dot in the folder's name stays: the extension is sought in the last component alone,
    // after the trailing slash is dropped.
    EXPECT_EQ(Files::removingExtension("/a.b/c.workflow/"), "/a.b/c");
    // A leading dot belongs to the name and begins no extension.
    EXPECT_EQ(Files::extension("/a.b/.c"), "");
    EXPECT_EQ(Files::abbreviateWithTilde(Files::expandTilde("~/a")), "~/a");
    // A user that does not exist leaves the text as it was.
    EXPECT_EQ(Files::expandTilde("~no-such-user/a"), "~no-such-user/a");
}

TEST(Files, WritingKeepsTheModeAndGoesThroughALink)
{
    const QString file = writeFile(scratchPath("file"), "old");
    ::chmod(qPrintable(file), 0640);
    QFile::link(file, scratchPath("link"));

    ASSERT_TRUE(Files::writeAtomically(scratchPath("link"), "new"));

    // Had the link itself been replaced, its target would still hold "old".
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(modeOf(file), 0640U);
    EXPECT_EQ(entriesOf(scratchPath()), (QStringList { "file", "link" }));
}

TEST(Files, NeverTakesAFolderOrAPipeForAFile)
{
    writeFile(scratchPath("folder/kept"), "x");
    ::mkfifo(qPrintable(scratchPath("pipe")), 0600);
    EXPECT_FALSE(Files::writeAtomically(scratchPath("folder"), "y"));
    EXPECT_EQ(readFile(scratchPath("folder/kept")), "x");
    // A plain open of a pipe that has no writer blocks, so a read that did not refuse it would
    // hang the test.
    EXPECT_FALSE(Files::read(scratchPath("pipe")));
}

TEST(Files, AWriteThatIsKilledLeavesTheOldFileAndTheNextClearsUp)
{
    const QString path = writeFile(scratchPath("settings.plist"), "old");
    const pid_t writer = ::fork();
    if (writer == 0) {
        // The child may write 1000 bytes to a file but tries 100,000. Crossing the limit raises
        // SIGXFSZ, and the handler turns that into a SIGKILL, so the child dies in mid-write with
        // no chance to clean up.
        const rlimit small { 1000, 1000 };
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(Files::writeAtomically(path, QByteArray(100'000, 'x')));
    }
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    EXPECT_EQ(readFile(path), "old");
    // The old file and what the killed child left behind. One entry would mean that the child had
    // not died halfway, and the rest would prove nothing.
    ASSERT_EQ(entriesOf(scratchPath()).size(), 2);

    // What a save under way in this process has made is not abandoned.
    const StagedItem inProgress(path);
    writeFile(inProgress.path(), "another save");
    ASSERT_TRUE(Files::writeAtomically(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    // The dead child's leftover is gone, while the staged item of this process has survived the
    // write.
    EXPECT_EQ(entriesOf(scratchPath()), (QStringList { Files::lastComponent(inProgress.path()), "settings.plist" }));
}

TEST(FileWrapper, ExchangesAFolderAndKeepsForeignFilesModesAndLinks)
{
    const QString path = scratchPath("a.bundle");
    writeFile(path + "/Contents/document", "old");
    writeFile(path + "/Contents/dropped", "x");
    ::chmod(qPrintable(writeFile(path + "/.tool", "#!")), 0751);
    QFile::link("nowhere", path + "/link");

    const auto bundle = FileWrapper::read(path + '/');
    // A child of the same name is replaced.
    bundle->child("Contents")->setChild(FileWrapper::regularFile("document", "new"));
    bundle->child("Contents")->removeChild("dropped");
    ASSERT_TRUE(bundle->write(path));

    EXPECT_EQ(readFile(path + "/Contents/document"), "new");
    EXPECT_EQ(entriesOf(path + "/Contents"), QStringList { "document" });
    EXPECT_EQ(modeOf(path + "/.tool"), 0751U);
    // The target does not exist, so the link can only have been kept as a link, not followed and
    // copied.
    EXPECT_EQ(FileWrapper::read(path)->child("link")->linkDestination(), "nowhere");
    EXPECT_EQ(entriesOf(scratchPath()), QStringList { "a.bundle" });
}

TEST(FileWrapper, AWriteThatRunsOutOfRoomLeavesTheOldItemAndNothingElse)
{
    const QString path = writeFile(scratchPath("document"), "old");
    const auto bundle = FileWrapper::directory();
    bundle->setChild(FileWrapper::regularFile("large", QByteArray(100'000, 'x')));

    rlimit usual {};
    ::getrlimit(RLIMIT_FSIZE, &usual);
    // The hard limit stays as it was, because an unprivileged process could not raise it again
    // afterwards.
    const rlimit small { 1000, usual.rlim_max };
    // With the signal ignored, a write beyond the limit fails with EFBIG instead of ending the
    // test.
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    Error error;
    const bool wasWritten = bundle->write(path, &error);
    ::setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_FALSE(wasWritten);
    EXPECT_EQ(error.code(), EFBIG);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entriesOf(scratchPath()), QStringList { "document" });
    // The failed attempt has not spent the wrapper: with the limit restored it writes, and a
    // folder takes the place of the file.
    EXPECT_TRUE(bundle->write(path));
    EXPECT_EQ(entriesOf(path), QStringList { "large" });
}

TEST(FileWrapper, AWriteThatIsKilledLeavesTheOldItemAndTheNextClearsUp)
{
    const QString path = scratchPath("a.bundle");
    writeFile(path + "/document", "old");
    // Built before the fork, so the child writes from its own copy and the parent can write the
    // same content later.
    const auto bundle = FileWrapper::directory();
    bundle->setChild(FileWrapper::regularFile("document", QByteArray(100'000, 'x')));

    const pid_t writer = ::fork();
    if (writer == 0) {
        const rlimit small { 1000, 1000 };
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(bundle->write(path));
    }
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    EXPECT_EQ(readFile(path + "/document"), "old");
    // The old bundle and the child's unfinished one, which the next write has to tell from the
    // staged item made below.
    ASSERT_EQ(entriesOf(scratchPath()).size(), 2);

    const StagedItem inProgress(path);
    writeFile(inProgress.path(), "another save");
    ASSERT_TRUE(bundle->write(path));
    EXPECT_EQ(entriesOf(scratchPath()), (QStringList { Files::lastComponent(inProgress.path()), "a.bundle" }));
}

} // namespace
} // namespace kestrune
