/*
 * Checks that names made of arbitrary bytes survive the way through `QString`, through file URLs
 * and through the file system. A byte that is not part of valid UTF-8 is held in the text as a
 * lone low surrogate, and the tests follow such bytes in both directions. The last test makes its
 * file from the shell, so that the name on disk does not depend on the code under test.
 */
#include "Platform/System/FileNames.h"
#include "Tests/Support/Testing.h"

#include <QDir>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

namespace kestrune {
namespace {

// Whatever the bytes, they come back from the text; valid UTF-8 is the text Qt makes of it.
TEST(FileNames, BytesComeBackFromTheirText)
{
    // Among these are an embedded null, cut-off sequences, an overlong slash (c0 af) and a number
    // beyond U+10FFFF (f4 90 80 80). The bytes ed b2 80 would decode to U+DC80, the surrogate that
    // stands for the byte 80, so they must be escaped one by one.
    const QByteArray cases[] = {
        "plain",
        "caf\xc3\xa9",
        "caf\xe9.txt",
        QByteArray("a\0b", 3),
        "\xc3",
        "\xed\xb2\x80",
        "\xc0\xaf",
        "\xf4\x90\x80\x80",
        "\xf0\x9f\x98\x80 \xff\x80",
        "\xe2\x82",
    };
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(FileNames::bytes(FileNames::text(bytes)), bytes) << bytes.toHex().toStdString();
    EXPECT_EQ(FileNames::text("caf\xc3\xa9 \xf0\x9f\x98\x80"), QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"));
    // The surrogate is 0xDC00 plus the byte: 0xDC00 + 0xE9 = 0xDCE9.
    EXPECT_EQ(FileNames::text("caf\xe9"), QString("caf") + QChar(0xDCE9));

    QByteArray noise(100'000, Qt::Uninitialized);
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    std::ranges::generate(noise, [&] { return char(generator.bounded(256)); });
    EXPECT_TRUE(FileNames::bytes(FileNames::text(noise)) == noise);
    // A pair of surrogates is a character, and a lone one that no byte stands for is no byte.
    EXPECT_EQ(FileNames::bytes(QString::fromUtf8("\xf0\x9f\x98\x80")), "\xf0\x9f\x98\x80");
    EXPECT_EQ(FileNames::bytes(QString(QChar(0xD800))), "?");
}

TEST(FileNames, AUrlKeepsTheBytesOfThePath)
{
    const QString path = FileNames::text("/tmp/caf\xe9 d\xc3\xa9j\xc3\xa0 #1?.txt");
    const QUrl url = FileNames::urlForPath(path);
    EXPECT_TRUE(url.isLocalFile());
    // The lone byte stays %E9, while the valid é is its two bytes, %C3%A9. Unescaped, "#" and "?"
    // would begin a fragment and a query and cut the path short.
    EXPECT_EQ(url.toEncoded(), "file:///tmp/caf%E9%20d%C3%A9j%C3%A0%20%231%3F.txt");
    EXPECT_EQ(FileNames::pathOfUrl(url), path);
    EXPECT_EQ(FileNames::pathOfUrl(QUrl::fromEncoded(url.toEncoded())), path);
    EXPECT_EQ(FileNames::pathOfUrl(QUrl("https://example.com/a")), QString());
}

TEST(FileNames, AFileIsReachedByTheBytesOfItsName)
{
    const QString folder = scratchPath("Names");
    QDir().mkpath(folder);
    // The shell takes the first argument after its script as $0, here the folder. Octal 351 is the
    // byte 0xE9.
    ASSERT_EQ(
        runProgram("/bin/sh", { "-c", R"sh(printf 'inside' >"$0/$(printf 'caf\351.txt')")sh", folder }).exitCode, 0);
    const QString path = folder + "/" + FileNames::text("caf\xe9.txt");
    ASSERT_TRUE(FileNames::status(path, false));
    const int file = FileNames::open(path, O_RDONLY);
    ASSERT_GE(file, 0);
    // The zeros after the six bytes read end the string that is compared below.
    char content[16] = {};
    EXPECT_EQ(::read(file, content, sizeof content), 6);
    ::close(file);
    EXPECT_EQ(QByteArray(content), "inside");

    QStringList walked;
    FileNames::walk({ folder }, [&](const FileNames::Entry& entry) {
        walked.append(entry.path);
        return true;
    });
    // The folder that the walk starts from is not itself an entry.
    EXPECT_EQ(walked, QStringList { path });
}

} // namespace
} // namespace kestrune
