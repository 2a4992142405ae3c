#include "Bundles/Applications/Melvary/TrackTags.h"

#include "Platform/System/Log.h"

#include <QFile>

#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/tpropertymap.h>

#include <cmath>

namespace kestrune {

namespace {

QString toQString(const TagLib::String& text)
{
    return QString::fromStdWString(text.toWString()).trimmed();
}

QString first(const TagLib::PropertyMap& properties, const char* key)
{
    const auto found = properties.find(key);
    return found == properties.end() || found->second.isEmpty() ? QString() : toQString(found->second.front());
}

/// "3/12" holds a number and a count. Xiph comments and APE tags may keep the count apart instead, under one of two
/// names that taggers write.
std::pair<int, int> numberAndCount(
    const TagLib::PropertyMap& properties, const char* key, std::initializer_list<const char*> countKeys)
{
    const QStringList parts = first(properties, key).split(u'/');
    int count = parts.value(1).trimmed().toInt();
    for (const char* countKey : countKeys) {
        if (count <= 0)
            count = first(properties, countKey).toInt();
    }
    return { parts.value(0).trimmed().toInt(), std::max(count, 0) };
}

/// The year the track was recorded, or else the year it was released (ID3v2.4 keeps the two apart).
int yearOf(const TagLib::PropertyMap& properties)
{
    for (const char* key : { "DATE", "RELEASEDATE" }) {
        if (const int year = first(properties, key).left(4).toInt(); year > 0)
            return year;
    }
    return 0;
}

bool isTrue(const QString& text)
{
    return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}

/// One byte of popularity holds five stars, at the steps that players write them: 1, 64, 128, 196 and 255.
int ratingOfPopularity(int popularity)
{
    if (popularity <= 0)
        return 0;
    constexpr int steps[] = { 64, 128, 196, 255 };
    const auto step = std::ranges::find_if(steps, [&](int least) { return popularity < least; });
    return 20 * static_cast<int>(1 + (step - std::begin(steps)));
}

void readPopularity(TagLib::ID3v2::Tag* tag, TrackTags& tags)
{
    if (!tag)
        return;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("POPM")) {
        if (const auto* popularity = dynamic_cast<const TagLib::ID3v2::PopularimeterFrame*>(frame)) {
            tags.rating = ratingOfPopularity(popularity->rating());
            tags.playedCount = static_cast<int>(popularity->counter());
            return;
        }
    }
}

std::optional<double> numberIn(const TagLib::PropertyMap& properties, const char* key)
{
    bool isNumber = false;
    const double value = first(properties, key).toDouble(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

/// ID3v2 keeps stars and plays in a popularity frame; Xiph comments and APE tags keep "RATING", a percentage, or
/// "FMPS_RATING", a fraction; MP4 keeps "rate", a percentage.
void readRating(TagLib::File* file, const TagLib::PropertyMap& properties, TrackTags& tags)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file); mpeg && mpeg->hasID3v2Tag()) {
        readPopularity(mpeg->ID3v2Tag(), tags);
        return;
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file); mp4 && mp4->tag() && mp4->tag()->contains("rate")) {
        tags.rating = std::clamp(mp4->tag()->item("rate").toStringList().toString().toInt(), 0, 100);
        return;
    }
    if (const auto percent = numberIn(properties, "RATING"))
        tags.rating = static_cast<int>(std::lround(std::clamp(*percent, 0.0, 100.0)));
    else if (const auto fraction = numberIn(properties, "FMPS_RATING"))
        tags.rating = static_cast<int>(std::lround(std::clamp(*fraction, 0.0, 1.0) * 100));
    if (const auto count = numberIn(properties, "PLAYCOUNT"))
        tags.playedCount = static_cast<int>(std::clamp(*count, 0.0, 1e9));
}

} // namespace

std::shared_ptr<const TrackTags> TrackTags::read(const QString& path)
{
    const TagLib::FileRef reference(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Fast);
    // A file of the right name with no sound in it is damaged as well.
    const TagLib::AudioProperties* sound = reference.isNull() ? nullptr : reference.audioProperties();
    if (!sound || sound->sampleRate() <= 0) {
        Log::message("Reading no tags of the damaged file %@", path);
        return nullptr;
    }

    auto tags = std::make_shared<TrackTags>();
    const TagLib::PropertyMap properties = reference.file()->properties();
    tags->title = first(properties, "TITLE");
    tags->artist = first(properties, "ARTIST");
    tags->albumArtist = first(properties, "ALBUMARTIST");
    tags->album = first(properties, "ALBUM");
    tags->composer = first(properties, "COMPOSER");
    tags->genre = first(properties, "GENRE");
    tags->comment = first(properties, "COMMENT");
    tags->year = yearOf(properties);
    std::tie(tags->trackNumber, tags->trackCount)
        = numberAndCount(properties, "TRACKNUMBER", { "TRACKTOTAL", "TOTALTRACKS" });
    std::tie(tags->discNumber, tags->discCount)
        = numberAndCount(properties, "DISCNUMBER", { "DISCTOTAL", "TOTALDISCS" });
    tags->compilation = isTrue(first(properties, "COMPILATION"));
    readRating(reference.file(), properties, *tags);
    tags->duration = sound->lengthInMilliseconds() / 1000.0;
    tags->bitRate = sound->bitrate();
    tags->sampleRate = sound->sampleRate();
    return tags;
}

} // namespace kestrune
