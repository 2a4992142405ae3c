/*
 * Builds about a second of silent audio, or a grey JPEG, byte by byte and then lets TagLib or
 * Exiv2 add the metadata, so tests read real files. The audio writers take one path: assemble the
 * stream, store it with writeFile, then pass it to writeTags, which needs a file that already
 * opens as audio. Checksums are taken over the bytes appended so far, so the order of the appends
 * matters. Copying ready-made fixtures is a separate job that uses none of this.
 */
#include "Tests/StoreApplications/MediaFiles.h"

#include "Tests/Support/Testing.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <exiv2/exiv2.hpp>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/xiphcomment.h>

namespace kestrune {

namespace {

// Appends the low count bytes of value, highest first, as FLAC and JPEG store numbers: 417 in 2
// bytes gives 01 A1. Bits above the count are dropped.
void appendBigEndian(QByteArray& bytes, quint64 value, int count)
{
    for (int index = count - 1; index >= 0; --index)
        bytes.append(static_cast<char>(value >> (8 * index) & 0xFF));
}

// The same with the lowest byte first, as Ogg and Opus store numbers: 48000 in 4 bytes gives 80 BB
// 00 00.
void appendLittleEndian(QByteArray& bytes, quint64 value, int count)
{
    for (int index = 0; index < count; ++index)
        bytes.append(static_cast<char>(value >> (8 * index) & 0xFF));
}

TagLib::String tagText(const QString& text)
{
    // toStdString gives UTF-8, which has to be said, since TagLib takes a std::string for Latin-1
    // by default.
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

/// The popularity byte that players write for a number of stars.
int popularityOf(int rating)
{
    constexpr int bytes[] = { 0, 1, 64, 128, 196, 255 };
    // Integer division finds the stars: 80 / 20 is 4, which gives 196, and 60 gives 128. A rating
    // from 1 to 19 gives 0, and the clamp keeps other values inside the array.
    return bytes[std::clamp(rating / 20, 0, 5)];
}

// A failed ASSERT leaves this function only, so the writers still answer their path. When that
// happens in a fixture's SetUp, gtest does not run the test's body.
void writeTags(const QString& path, const AudioTags& tags)
{
    TagLib::FileRef file(QFile::encodeName(path).constData());
    ASSERT_FALSE(file.isNull()) << path.toStdString();
    TagLib::PropertyMap properties;
    const auto set = [&](const char* key, const QString& value) {
        // Empty values are left out, so the file lacks the tag instead of holding an empty one. A
        // track count is written only along with a track number, as "1/2".
        if (!value.isEmpty())
            properties.insert(key, TagLib::StringList(tagText(value)));
    };
    set("TITLE", tags.title);
    set("ARTIST", tags.artist);
    set("ALBUM", tags.album);
    set("GENRE", tags.genre);
    set("DATE", tags.year ? QString::number(tags.year) : QString());
    set("TRACKNUMBER", tags.trackNumber ? QString("%1/%2").arg(tags.trackNumber).arg(tags.trackCount) : QString());
    set("COMPILATION", tags.compilation ? "1" : "");
    file.file()->setProperties(properties);

    // The rating goes in after setProperties, which removes the fields of a Xiph comment that are
    // missing from its map.
    if (tags.rating) {
        if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file.file())) {
            auto* frame = new TagLib::ID3v2::PopularimeterFrame;
            frame->setEmail("player@example.org");
            frame->setRating(popularityOf(tags.rating));
            frame->setCounter(3);
            // ID3v2Tag(true) makes the tag if there is none, and addFrame takes ownership of the
            // frame, so it is not deleted here.
            mpeg->ID3v2Tag(true)->addFrame(frame);
        } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file.file())) {
            // FLAC needs a branch of its own, because its tag() answers a union of tags, not the
            // Xiph comment itself. Here the rating is stored as its plain number, not as a
            // popularity byte.
            flac->xiphComment(true)->addField("RATING", tagText(QString::number(tags.rating)));
        } else if (auto* comments = dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag())) {
            comments->addField("RATING", tagText(QString::number(tags.rating)));
        }
    }
    ASSERT_TRUE(file.save()) << path.toStdString();
}

// FLAC.

quint8 crc8(const QByteArray& bytes)
{
    // The checksum of a FLAC frame header: start at 0, highest bit first. The shift is done in
    // int, so the cast is what drops the bit pushed out of the byte.
    quint8 crc = 0;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<quint8>(crc & 0x80 ? crc << 1 ^ 0x07 : crc << 1);
    }
    return crc;
}

quint16 crc16(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (const char byte : bytes) {
        crc ^= static_cast<quint16>(static_cast<quint8>(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<quint16>(crc & 0x8000 ? crc << 1 ^ 0x8005 : crc << 1);
    }
    return crc;
}

/// 4096 mono samples of 16 bits at 44.1 kHz, all zero: one constant subframe.
QByteArray flacFrame(int number)
{
    // The header holds the frame number in one byte, which is enough below 128; FLAC codes larger
    // numbers in several bytes. The 8-bit checksum covers the 5 header bytes, and the 16-bit one
    // covers all 9 bytes before it.
    QByteArray frame("\xFF\xF8\xC9\x08", 4);
    frame.append(static_cast<char>(number));
    frame.append(static_cast<char>(crc8(frame)));
    frame.append(QByteArray("\x00\x00\x00", 3));
    appendBigEndian(frame, crc16(frame), 2);
    return frame;
}

// Ogg.

quint32 oggCRC(const QByteArray& bytes)
{
    quint32 crc = 0;
    for (const char byte : bytes) {
        crc ^= static_cast<quint32>(static_cast<quint8>(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000 ? crc << 1 ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}

/// A page that holds whole packets, each shorter than 255 bytes.
QByteArray oggPage(const QList<QByteArray>& packets, int flags, quint64 granule, int sequence)
{
    // The packet count and each packet's length take one byte apiece, so a page has room for at
    // most 255 of these packets.
    QByteArray page("OggS", 4);
    page.append('\0');
    page.append(static_cast<char>(flags));
    appendLittleEndian(page, granule, 8);
    // The stream's serial number: it must be the same on each page, or a reader would see several
    // streams.
    appendLittleEndian(page, 0x4B45, 4);
    appendLittleEndian(page, sequence, 4);
    appendLittleEndian(page, 0, 4);
    page.append(static_cast<char>(packets.size()));
    for (const QByteArray& packet : packets)
        page.append(static_cast<char>(packet.size()));
    for (const QByteArray& packet : packets)
        page.append(packet);
    // The checksum is computed while its own field is still zero, then stored lowest byte first at
    // offset 22, after 4 + 1 + 1 + 8 + 4 + 4 bytes.
    const quint32 crc = oggCRC(page);
    for (int index = 0; index < 4; ++index)
        page[22 + index] = static_cast<char>(crc >> (8 * index) & 0xFF);
    return page;
}

// JPEG.

QByteArray segment(quint8 marker, const QByteArray& content)
{
    QByteArray bytes;
    bytes.append('\xFF');
    bytes.append(static_cast<char>(marker));
    // The length of a JPEG segment counts its own two bytes but not the marker.
    appendBigEndian(bytes, content.size() + 2, 2);
    return bytes + content;
}

/// Every block has a difference of 0 from the grey before it and ends at once; each is two bits of code "0".
QByteArray greyJPEG(int width, int height)
{
    QByteArray frame("\x08", 1);
    appendBigEndian(frame, height, 2);
    appendBigEndian(frame, width, 2);
    frame.append(QByteArray("\x01\x01\x11\x00", 4));
    // One code of one bit for the symbol 0, in the table of each class.
    const auto table = [](char tableClass) {
        return QByteArray(1, tableClass) + QByteArray("\x01", 1) + QByteArray(15, '\0') + QByteArray(1, '\0');
    };

    // Partial blocks count as whole ones: 16 by 8 pixels are 2 blocks, and 17 by 8 are 3.
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    QByteArray scan(blocks * 2 / 8, '\0');
    // The last byte is filled up with ones: 2 blocks take 4 bits, so the scan is the single byte
    // 0F. No byte of the scan can be FF, which would need a zero stuffed after it.
    if (const int remaining = blocks * 2 % 8)
        scan.append(static_cast<char>(0xFF >> remaining));

    return QByteArray("\xFF\xD8", 2) + segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14))
        + segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01')) + segment(0xC0, frame)
        + segment(0xC4, table('\x00')) + segment(0xC4, table('\x10'))
        + segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6)) + scan + QByteArray("\xFF\xD9", 2);
}

} // namespace

QString writeMP3(const QString& path, const AudioTags& tags)
{
    // MPEG-1 layer III at 128 kbit/s and 44.1 kHz: 38 frames of 417 bytes are a second.
    QByteArray frame("\xFF\xFB\x90\x00", 4);
    frame.append(QByteArray(417 - frame.size(), '\0'));
    writeFile(path, frame.repeated(38));
    writeTags(path, tags);
    return path;
}

QString writeFLAC(const QString& path, const AudioTags& tags)
{
    constexpr int frames = 11;
    QByteArray streamInfo;
    appendBigEndian(streamInfo, 4096, 2);
    appendBigEndian(streamInfo, 4096, 2);
    // Zero for the smallest and largest frame size means unknown, as do the 16 zero bytes of the
    // MD5 sum below.
    appendBigEndian(streamInfo, 0, 3);
    appendBigEndian(streamInfo, 0, 3);
    // Packs 20 bits of sample rate, 3 of channels less one, 5 of bits per sample less one and 36
    // of sample count. 11 frames make 45056 samples, or 1.02 seconds.
    appendBigEndian(
        streamInfo, quint64(44100) << 44 | quint64(0) << 41 | quint64(15) << 36 | quint64(frames * 4096), 8);
    streamInfo.append(QByteArray(16, '\0'));

    // 80 marks the stream information as the last metadata block, so the frames follow it
    // directly.
    QByteArray file("fLaC\x80", 5);
    appendBigEndian(file, streamInfo.size(), 3);
    file.append(streamInfo);
    for (int number = 0; number < frames; ++number)
        file.append(flacFrame(number));
    writeFile(path, file);
    writeTags(path, tags);
    return path;
}

QString writeOpus(const QString& path, const AudioTags& tags)
{
    constexpr int preSkip = 312;
    QByteArray head("OpusHead\x01\x01", 10);
    appendLittleEndian(head, preSkip, 2);
    appendLittleEndian(head, 48000, 4);
    appendLittleEndian(head, 0, 2);
    head.append('\0');
    QByteArray comments("OpusTags", 8);
    appendLittleEndian(comments, 4, 4);
    comments.append("test");
    appendLittleEndian(comments, 0, 4);
    // Fifty packets of 20 ms, each a table of contents for one empty frame, which plays as silence.
    const QList<QByteArray> silence(50, QByteArray("\xF8", 1));

    // The header and the comments each need a page of their own before the sound. The last page
    // ends at 312 + 48000 samples; less the pre-skip, that is exactly one second at 48 kHz.
    writeFile(path,
        oggPage({ head }, 0x02, 0, 0) + oggPage({ comments }, 0, 0, 1) + oggPage(silence, 0x04, preSkip + 50 * 960, 2));
    writeTags(path, tags);
    return path;
}

QString writeJPEG(const QString& path, const PhotoMetadata& metadata, int width, int height)
{
    writeFile(path, greyJPEG(width, height));
    Exiv2::XmpParser::initialize();
    const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();

    Exiv2::ExifData exif;
    if (metadata.taken.isValid())
        exif["Exif.Photo.DateTimeOriginal"] = metadata.taken.toString("yyyy:MM:dd HH:mm:ss").toStdString();
    if (!metadata.comment.isEmpty())
        exif["Exif.Image.ImageDescription"] = metadata.comment.toStdString();
    Exiv2::XmpData xmp;
    if (!metadata.title.isEmpty())
        xmp["Xmp.dc.title"] = metadata.title.toStdString();
    // 0 stars is a rating and is written; only a negative number leaves the property out.
    if (metadata.stars >= 0)
        xmp["Xmp.xmp.Rating"] = std::to_string(metadata.stars);
    if (!metadata.keywords.isEmpty()) {
        // Each read appends one entry to the bag, and add stores a copy of the value.
        const auto keywords = Exiv2::Value::create(Exiv2::xmpBag);
        for (const QString& keyword : metadata.keywords)
            keywords->read(keyword.toStdString());
        xmp.add(Exiv2::XmpKey("Xmp.dc.subject"), keywords.get());
    }
    image->setExifData(exif);
    image->setXmpData(xmp);
    image->writeMetadata();
    return path;
}

void copyMediaFixtures(const QString& folder, const QString& destination)
{
    const QDir source(sourcePath("Tests/StoreApplications/Media/" + folder));
    // Without this check a misspelled folder would copy nothing and the failure would show up far
    // from its cause.
    ASSERT_TRUE(source.exists()) << source.path().toStdString();
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The path below the source is kept, so a file in a subfolder lands in the same subfolder
        // of the destination.
        const QString copy = QDir(destination).filePath(source.relativeFilePath(path));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy)) << copy.toStdString();
    }
}

} // namespace kestrune
