/*
 * Checks MetadataQuery against real files: which query texts it accepts, and which items a search
 * finds for them. Most tests build a tree in a scratch folder, give it times, modes, attributes or
 * links, run a text through `search` and compare the paths relative to the folder. The expected
 * paths are written out by hand or come from `found`, which asks the `find` program about the same
 * tree. Lists are compared in order, so results have to come in the byte order of their paths,
 * capitals before small letters.
 */
#include "Platform/Objects/Format.h"
#include "Platform/Predicates/MetadataQuery.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Tests/Support/Testing.h"

#include <QDir>
#include <QImage>

#include <exiv2/exiv2.hpp>

#include <fcntl.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kestrune {
namespace {

/// Seconds between 1970 and 2001.
constexpr qint64 referenceDate = 978'307'200;

QDateTime day(int month, int date)
{
    return QDateTime({ 2014, month, date }, { 12, 0 }, Qt::UTC);
}

// Writes a date as the queries hold it, in seconds since the start of 2001 in UTC. Noon on 11 May
// 2014 becomes 421502400.000000.
QString seconds(const QDateTime& date)
{
    return QString::number(date.toSecsSinceEpoch() - referenceDate) + ".000000";
}

// Sets the access and modification times alike, on a link itself and not on its target. A failed
// assertion ends only this helper: the test is marked as failed but goes on.
void setModified(const QString& path, const QDateTime& date)
{
    const timespec times[] = { { date.toSecsSinceEpoch(), 0 }, { date.toSecsSinceEpoch(), 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    ASSERT_EQ(setxattr(QFile::encodeName(path).constData(), name, value.constData(), value.size(), 0), 0);
}

void link(const QString& target, const QString& path)
{
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
}

QStringList relativeTo(const QString& folder, QStringList paths)
{
    for (QString& path : paths)
        path = QDir(folder).relativeFilePath(path);
    return paths;
}

// A refused text gives an empty list, which alone would pass for a search that finds nothing, so
// the expectation inside reports the refusal and its reason.
QStringList search(const QString& text, const QString& folder)
{
    Error error;
    const auto query = MetadataQuery::withText(text, &error);
    EXPECT_TRUE(query) << text.toStdString() << ": " << error;
    return query ? relativeTo(folder, query->search({ folder })) : QStringList();
}

TEST(MetadataQuery, ReadsOnlyQueries)
{
    for (const char* text : { "true", " ( kMDItemFSName == 'a' ) && ! (kMDItemFSSize >= -1.5e3) ",
             "* == 'x*'cdw || kMDItemFSLabel != 2", "kMDItemFSName == \"it's\"", "kMDItemX <= 'a\\'b'" })
        EXPECT_TRUE(MetadataQuery::withText(text)) << text;

    // Positions count from one. In `kMDItemFSName 'a'` the name takes 13 characters and the space
    // one, so the quote is character 15. When the text runs out, the position is one past its end:
    // `(true` has five characters and fails at 6.
    const std::pair<const char*, const char*> faults[] = {
        { "", "an attribute was expected at character 1" },
        { "kMDItemFSName 'a'", "a comparison was expected at character 15" },
        { "kMDItemFSName == 'a", "the end of the text was expected at character 20" },
        { "kMDItemFSName == a", "a number or a quoted text was expected at character 18" },
        { "(true", "\")\" was expected at character 6" },
        { "true false", "an operator was expected at character 6" },
        { "kMDItemFSName == 'a'cx", "an operator was expected at character 22" },
    };
    for (const auto& [text, reason] : faults) {
        Error error;
        EXPECT_FALSE(MetadataQuery::withText(text, &error)) << text;
        EXPECT_EQ(error.failureReason(), QString(reason) + u'.') << text;
    }
    // Nesting has a limit: 256 exclamation marks are taken and the 257th is refused.
    Error error;
    EXPECT_FALSE(MetadataQuery::withText(QString(300, u'!') + "true", &error));
    EXPECT_EQ(error.failureReason(), "less nesting was expected at character 257.");
}

// The letters after a quoted text change how it matches: `c` ignores case, `d` ignores diacritics,
// and `w` lets the match begin at a word inside the value. So 'budget*'cdw finds "The budgets",
// but 'udget*'cdw would begin inside a word and finds nothing. A backslash makes `*` and `?` stand
// for themselves.
TEST(MetadataQuery, ReadsEachAttributeFromTheFile)
{
    const QString folder = scratchPath("Files");
    const QString notes = writeFile(folder + "/Notes.txt", "The budgets of the Société, for 2014.\n");
    writeFile(folder + "/Report 2014.pdf", "%PDF-1.4\n" + QByteArray(3000, ' '));
    writeFile(folder + "/report.c", "int main() {}\n");
    writeFile(folder + "/What? *Now*.txt", "");
    QDir(folder).mkpath("Reports/Old");
    // Filled, so that its size does not depend on what the memory held before.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    photo.save(folder + "/Reports/photo.png");
    // The keywords are to be read as a list split at commas, without the spaces around an entry,
    // so that "Taxes" equals 'taxes'c.
    setAttribute(notes, KeywordsAttributeName, "work, Taxes ,");
    setAttribute(folder + "/report.c", LabelAttributeName, "3");
    // The times are set after all the writing, since a new entry in `Reports` would renew that
    // folder's own time. `Reports/Old` and the photo keep the time of the test run and so count as
    // changed after 11 May 2014.
    for (const char* name : { "Notes.txt", "Report 2014.pdf", "report.c", "What? *Now*.txt", "Reports" })
        setModified(Files::join(folder, name), day(5, 10));
    setModified(notes, day(5, 12));

    using Found = QStringList;
    // With several values, `==` needs one that matches, while `!=` needs that none does: the notes
    // have the keywords work and Taxes, so `!= 'work'` passes over them although Taxes differs. An
    // item without keywords satisfies `!=`, and so does an unknown attribute. A label that is not
    // set reads as 0.
    const std::pair<QString, Found> cases[] = {
        { "kMDItemFSName == '*report*'cd", { "Report 2014.pdf", "Reports", "report.c" } },
        { "kMDItemFSName == '*report*'", { "report.c" } },
        { "kMDItemFSName == 'report.?'", { "report.c" } },
        { "kMDItemFSName == 'What\\? \\*Now\\*.txt'", { "What? *Now*.txt" } },
        { "kMDItemFSName == 'What* Now*'", {} },
        { "kMDItemFSName == '*societe*'cd || kMDItemTextContent == '*societe*'cd", { "Notes.txt" } },
        { "kMDItemTextContent == '*societe*'c", {} },
        { "kMDItemTextContent == 'budget*'cdw", { "Notes.txt" } },
        { "kMDItemTextContent == 'udget*'cdw", {} },
        { "kMDItemTextContent == 'the societe, for*'cdw", { "Notes.txt" } },
        { "kMDItemTextContent == 'societe for*'cdw", {} },
        { "kMDItemTextContent == 'the budgets'cdw", {} },
        { "kMDItemFSExtension == 'c'", { "report.c" } },
        { "kMDItemFSExtension != 'c' && kMDItemFSExtension == '?*'",
            { "Notes.txt", "Report 2014.pdf", "Reports/photo.png", "What? *Now*.txt" } },
        { "kMDItemContentTypeTree == 'public.folder'", { "Reports", "Reports/Old" } },
        { "kMDItemContentTypeTree == 'public.image'", { "Reports/photo.png" } },
        { "kMDItemContentTypeTree == 'public.text' && kMDItemContentTypeTree != 'public.plain-text'", { "report.c" } },
        { "kMDItemKind == 'PDF document'", { "Report 2014.pdf" } },
        { "kMDItemKind == 'pdf'cdw", { "Report 2014.pdf" } },
        { "kMDItemFSSize > 1024", { "Report 2014.pdf" } },
        { "kMDItemFSSize == 0", { "What? *Now*.txt" } },
        { "kMDItemKeywords == 'taxes'c", { "Notes.txt" } },
        { "kMDItemKeywords != 'work'",
            { "Report 2014.pdf", "Reports", "Reports/Old", "Reports/photo.png", "What? *Now*.txt", "report.c" } },
        { "kMDItemFSLabel == 3", { "report.c" } },
        { "kMDItemFSLabel == 0 && kMDItemFSName == 'N*'", { "Notes.txt" } },
        { "kMDItemPixelWidth == 40 && kMDItemPixelHeight < 31", { "Reports/photo.png" } },
        { "* == 'tax*'cdw", { "Notes.txt" } },
        { "kMDItemContentModificationDate >= " + seconds(day(5, 11)),
            { "Notes.txt", "Reports/Old", "Reports/photo.png" } },
        { "kMDItemContentModificationDate < " + seconds(day(5, 11)) + " && kMDItemFSName == '*.*'",
            { "Report 2014.pdf", "What? *Now*.txt", "report.c" } },
        { "kMDItemUnknown == 'a' || false", {} },
        { "kMDItemUnknown != 1 && ! (kMDItemFSName == '*e*'c)",
            { "Reports/Old", "Reports/photo.png", "What? *Now*.txt" } },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(search(text, folder), expected) << text.toStdString();

    // `filter` judges just the paths given and keeps their order. `gone.txt` is dropped because it
    // does not exist, although its name holds an `o`, and `Reports` does not bring in the photo
    // inside it.
    const auto query = MetadataQuery::withText("kMDItemFSName == '*o*'");
    EXPECT_EQ(query->filter({ folder + "/report.c", folder + "/gone.txt", notes, folder + "/Reports" }),
        QStringList({ folder + "/report.c", notes, folder + "/Reports" }));
}

TEST(MetadataQuery, ReadsHowAPhotoWasTaken)
{
    const QString folder = scratchPath("Photos");
    QDir().mkpath(folder);
    QImage(64, 48, QImage::Format_RGB32).save(folder + "/plain.jpg");
    const QString photo = folder + "/taken.jpg";
    ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(photo));
    const auto image = Exiv2::ImageFactory::open(QFile::encodeName(photo).toStdString());
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Vantrel";
    exif["Exif.Image.Model"] = "Kestrel X2";
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 125);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(400);
    exif["Exif.Photo.Flash"] = uint16_t(0x19);
    // This changes just the image in memory. The file has to be written before the copy below is
    // made, or the copy would lack the metadata.
    image->setExifData(exif);
    image->writeMetadata();

    // A copy whose name is not UTF-8 is read as well.
    ASSERT_EQ(
        runProgram("/bin/sh", { "-c", R"sh(cp "$0/taken.jpg" "$0/$(printf 'caf\351.jpg')")sh", folder }).exitCode, 0);
    const QString latin = FileNames::text("caf\xe9.jpg");
    const QStringList taken { latin, "taken.jpg" };
    // `plain.jpg` was given no Exif data, so it turns up only in the last case: it has a size in
    // pixels, and a missing make satisfies `!=`.
    const std::pair<const char*, QStringList> cases[] = {
        { "kMDItemFNumber < 3", taken },
        { "kMDItemExposureTimeSeconds < 0.01", taken },
        { "kMDItemFocalLength >= 50", taken },
        { "kMDItemISOSpeed == 400", taken },
        { "kMDItemFlashOnOff == 1", taken },
        { "kMDItemAcquisitionModel == 'kestrel*'c", taken },
        { "* == 'x2'cw", taken },
        { "kMDItemPixelWidth == 64 && kMDItemPixelHeight == 48 && kMDItemAcquisitionMake != 'x'",
            { latin, "plain.jpg", "taken.jpg" } },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(search(text, folder), expected) << text;
}

/// What `find` without -L lists below the folder, relative to it and in the order of the bytes.
QStringList found(const QString& folder, const QStringList& tests)
{
    // The tests reach `find` as arguments through `"$@"`, so the shell leaves their `*` and
    // brackets alone. Null bytes separate the paths because a name may hold a line break.
    const ProgramResult result = runProgram("/bin/sh",
        QStringList { "-c", "cd \"$0\" && find . -mindepth 1 \"$@\" -print0 | LC_ALL=C sort -z", folder } + tests);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    QStringList paths;
    // The output ends with a null byte, which leaves an empty last piece to skip. `mid(2)` turns
    // `./a/b/file.txt` into `a/b/file.txt`.
    for (const QByteArray& path : result.output.split('\0')) {
        if (!path.isEmpty())
            paths.append(FileNames::text(path.mid(2)));
    }
    return paths;
}

// Links that lead out of the folder, back into it, to itself or nowhere are items of their own and never followed,
// and a name that is not UTF-8 is found by its bytes: the same as `find` finds.
TEST(MetadataQuery, StaysInsideTheFolderAsFindDoes)
{
    const QString folder = scratchPath("Circle");
    const QString latin = FileNames::text("caf\xe9.txt");
    writeFile(folder + "/a/b/file.txt", "");
    // Made by the shell, for Qt would spoil the name.
    ASSERT_EQ(
        runProgram("/bin/sh", { "-c", R"sh(printf accent >"$0/a/$(printf 'caf\351.txt')")sh", folder }).exitCode, 0);
    writeFile(scratchPath("Outside/other.txt"), "");
    // From `a/b`, `../..` is the searched folder, and `.` below is `a` itself, so following either
    // link would lead round in circles.
    link("../..", folder + "/a/b/up");
    link(".", folder + "/a/here");
    link("/", folder + "/root");
    link(scratchPath("Outside"), folder + "/outside");
    link(folder + "/a/b/file.txt", folder + "/file link.txt");
    link(folder + "/gone", folder + "/broken.txt");

    // Without the brackets around `-o`, the `-print0` added by `found` would belong to the second
    // name alone. A link counts with its own size: `file link.txt` leads to an empty file but is
    // not of size 0.
    const std::pair<QString, QStringList> cases[] = {
        { "kMDItemFSName == '*.txt'", { "-name", "*.txt" } },
        { "kMDItemFSSize == 0 && kMDItemFSName == '*'", { "-size", "0c", "!", "-type", "d" } },
        { "kMDItemFSName == 'up' || kMDItemFSName == 'here'", { "(", "-name", "up", "-o", "-name", "here", ")" } },
        { "kMDItemContentTypeTree == 'public.folder'", { "-type", "d" } },
        { "kMDItemTextContent == 'accent'", { "-type", "f", "-name", "caf*" } },
    };
    for (const auto& [query, tests] : cases) {
        const QStringList expected = found(folder, tests);
        // Two empty lists would be equal too, so each case has to find something.
        EXPECT_FALSE(expected.isEmpty()) << query.toStdString();
        EXPECT_EQ(search(query, folder), expected) << query.toStdString();
    }
    EXPECT_EQ(search("kMDItemFSName == 'caf*'", folder), QStringList({ "a/" + latin }));

    // Folders given that hold one another are each searched once, by the path given; one given by a link is searched.
    const auto query = MetadataQuery::withText("kMDItemFSName == '*.txt'");
    EXPECT_EQ(relativeTo(folder, query->search({ folder + "/a/b", folder, folder + "/a/b" })),
        found(folder, { "-name", "*.txt" }));
    EXPECT_EQ(relativeTo(folder, query->search({ folder + "/outside" })), QStringList({ "outside/other.txt" }));
}

// Opening a pipe for reading normally blocks until someone opens it for writing, which nobody does
// here, so a search that did this would hang. The pipe is still found as an item of size 0, but
// has no text.
TEST(MetadataQuery, NeverWaitsForAPipe)
{
    const QString folder = scratchPath("Pipes");
    writeFile(folder + "/notes.txt", "notes");
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/pipe.txt").constData(), 0644), 0);
    EXPECT_EQ(search("kMDItemTextContent == '*'", folder), QStringList({ "notes.txt" }));
    EXPECT_EQ(search("kMDItemKind == 'Item' && kMDItemFSSize == 0", folder), QStringList({ "pipe.txt" }));
}

TEST(MetadataQuery, AgreesWithFind)
{
    const QString folder = scratchPath("Tree");
    const QStringList words { "alpha", "Report", "beta-report", "notes", "REPORTS", "gamma" };
    // Index 7 gives `beta-report/Report 7.txt` with 259 bytes, changed on 2 May at 02:00:01. Sizes
    // wrap at 5000, so index 136 has 5032 - 5000 = 32 bytes.
    for (int index = 0; index < 240; ++index) {
        const QString path = folder
            + formatString("/%@/%@ %d.%@", words[index % 5], words[index % 6], index, index % 4 ? "txt" : "dat");
        writeFile(path, QByteArray(index * 37 % 5000, 'x'));
        setModified(path, day(5, 1).addSecs(index * 7200 + 1));
    }

    // Midnight UTC at the start of 4 May. It falls between index 29, changed at 22:00:01 on 3 May,
    // and index 30, changed at 00:00:01 on 4 May.
    const QString fourthOfMay = seconds(day(5, 4).addSecs(qint64(-12) * 3600));
    // `-newermt` means strictly newer, so the second before midnight stands for `>=` midnight.
    // `-type f` keeps out the folders, whose sizes and times are not set here.
    const std::pair<QString, QStringList> cases[] = {
        { "kMDItemFSName == '*report*'c", { "-iname", "*report*" } },
        { "kMDItemFSName == 'Report*'", { "-name", "Report*" } },
        { "kMDItemFSName == '*.dat'c && kMDItemFSSize > 3000", { "-iname", "*.dat", "-size", "+3000c" } },
        { "kMDItemFSSize < 100 && kMDItemFSSize >= 1", { "-size", "-100c", "-size", "+0c", "-type", "f" } },
        { "kMDItemContentModificationDate >= " + fourthOfMay + " && kMDItemContentTypeTree != 'public.folder'",
            { "-newermt", "2014-05-03 23:59:59", "-type", "f" } },
        { "! (kMDItemContentModificationDate >= " + fourthOfMay + ") && kMDItemFSName == '*1?.txt'",
            { "!", "-newermt", "2014-05-03 23:59:59", "-name", "*1?.txt" } },
    };
    for (const auto& [text, tests] : cases) {
        const QStringList expected = found(folder, tests);
        EXPECT_FALSE(expected.isEmpty()) << text.toStdString();
        EXPECT_EQ(search(text, folder), expected) << text.toStdString();
    }
}

/// Runs the work as someone who is not the owner of the files in the folder, even in a test that has every right.
void asSomeoneElse(const QString& folder, const std::function<void()>& work)
{
    // Root passes over permission bits and needs another identity. An ordinary user is refused by
    // mode 0 even on files of their own.
    if (geteuid() != 0) {
        work();
        return;
    }
    // The sandbox is open to its owner alone.
    QList<std::pair<QByteArray, mode_t>> modes;
    // Each folder on the way up, short of `/`, gets the search bit for group and others; without
    // it the other user could not reach the tree.
    for (QString path = folder; path != "/"; path = Files::parent(path)) {
        struct stat status { };
        modes.append({ QFile::encodeName(path), 0 });
        stat(modes.last().first.constData(), &status);
        modes.last().second = status.st_mode & 07777;
        chmod(modes.last().first.constData(), modes.last().second | 0011);
    }
    // On Linux this changes the identity for file access in the calling thread alone, and root's
    // right to ignore permissions goes with it. It is set back before the modes are restored,
    // which takes the owner or root.
    setfsuid(65534);
    work();
    setfsuid(0);
    for (const auto& [path, mode] : modes)
        chmod(path.constData(), mode);
}

TEST(MetadataQuery, PassesOverWhatItCannotRead)
{
    const QString folder = scratchPath("Closed");
    writeFile(folder + "/open/budget.txt", "budget");
    writeFile(folder + "/closed/budget.txt", "budget");
    writeFile(folder + "/secret budget.txt", "budget");
    chmod(QFile::encodeName(folder).constData(), 0755);
    chmod(QFile::encodeName(folder + "/open").constData(), 0755);
    chmod(QFile::encodeName(folder + "/closed").constData(), 0);
    chmod(QFile::encodeName(folder + "/secret budget.txt").constData(), 0);
    chmod(QFile::encodeName(folder + "/open/budget.txt").constData(), 0644);

    // A name is read from the parent folder, so the unreadable file is found by its name but not
    // by its text, while nothing inside `closed` can be listed.
    asSomeoneElse(folder, [&] {
        EXPECT_EQ(
            search("kMDItemFSName == '*budget*'", folder), QStringList({ "open/budget.txt", "secret budget.txt" }));
        EXPECT_EQ(search("kMDItemTextContent == 'budget'", folder), QStringList({ "open/budget.txt" }));
        // Text that cannot be read is neither a match nor a mismatch, so `secret budget.txt` is
        // missing here too. The two folders have no text, and for them the negation holds.
        EXPECT_EQ(search("! (kMDItemTextContent == 'budget')", folder), QStringList({ "closed", "open" }));
    });
}

} // namespace
} // namespace kestrune
