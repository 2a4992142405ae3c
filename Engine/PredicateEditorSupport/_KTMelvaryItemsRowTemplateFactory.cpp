/*
 * Offers a music library's filter rows from three constant tables, one per item type, and rewrites
 * two kinds of track criteria before items are tested. Each ordinary table entry pairs a label and
 * key path with a function that builds the row, so the tables decide what is offered and the
 * functions decide how a row behaves. The conversion comes later, on criteria made with those
 * rows, and recognises them by the same key paths. The factory keeps no changing state of its own,
 * so one shared instance serves both steps.
 */
#include "Engine/PredicateEditorSupport/_KTMelvaryItemsRowTemplateFactory.h"

#include "Engine/PredicateEditorSupport/Rows/_KTSpecificYearRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTSuffixLabeledRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTTimeIntervalRowTemplate.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Predicates/GregorianCalendar.h"
#include "Platform/System/Clock.h"

namespace kestrune {
namespace {

using Factory = _KTMelvaryItemsRowTemplateFactory;

// The row lookup and the conversion compare these whole and with case, so a caller must pass
// exactly one of them.
constexpr char SourceType[] = "com.vantrel.melvary.source-object";
constexpr char PlaylistType[] = "com.vantrel.melvary.playlist-object";
constexpr char TrackType[] = "com.vantrel.melvary.track-object";

constexpr Factory::TableRow sourceRows[] = {
    { "Name", "name", Factory::stringRowTemplatesWithName },
    { "Kind", "kind", Factory::melvarySourceKindRowTemplatesWithName },
};

constexpr Factory::TableRow playlistRows[] = {
    { "Name", "name", Factory::stringRowTemplatesWithName },
    { "Size", "size", Factory::fileSizeRowTemplatesWithName },
    { "Shuffle", "shuffle", Factory::boolRowTemplatesWithName },
};

// The key paths "anyContent" and "rating" are matched again in
// convertToEvaluationPredicateFromComparisonUIPredicate. Renaming either here alone would send its
// criteria on unconverted. Separator entries carry only the marker, with no key path or function.
constexpr Factory::TableRow trackRows[] = {
    { "Any content", "anyContent", Factory::longStringRowTemplatesWithName },
    { kKTSeparatorMenuItem },
    { "Album", "album", Factory::stringRowTemplatesWithName },
    { "Album Artist", "albumArtist", Factory::stringRowTemplatesWithName },
    { "Artist", "artist", Factory::stringRowTemplatesWithName },
    { "Compilation", "compilation", Factory::boolRowTemplatesWithName },
    { "Composer", "composer", Factory::stringRowTemplatesWithName },
    { "Disc count", "discCount", Factory::positiveIntegerRowTemplatesWithName },
    { "Disc number", "discNumber", Factory::positiveIntegerRowTemplatesWithName },
    { "Duration", "duration", Factory::timeIntervalRowTemplatesWithName },
    { "Genre", "genre", Factory::stringRowTemplatesWithName },
    { "Name", "name", Factory::stringRowTemplatesWithName },
    { "Track number", "trackNumber", Factory::positiveIntegerRowTemplatesWithName },
    { "Track count", "trackCount", Factory::positiveIntegerRowTemplatesWithName },
    { "Year", "year", Factory::specificYearRowTemplatesWithName },
    { kKTSeparatorMenuItem },
    { "Bit rate", "bitRate", Factory::bitRateRowTemplatesWithName },
    { "Kind", "kind", Factory::stringRowTemplatesWithName },
    { "Sample rate", "sampleRate", Factory::sampleRateRowTemplatesWithName },
    { "Size", "size", Factory::fileSizeRowTemplatesWithName },
    { kKTSeparatorMenuItem },
    { "Checked", "enabled", Factory::boolRowTemplatesWithName },
    { "Comment", "comment", Factory::stringRowTemplatesWithName },
    { "Date added", "dateAdded", Factory::pastDatesRowTemplatesWithName },
    { "Date last modified", "modificationDate", Factory::pastDatesRowTemplatesWithName },
    { "Date last played", "playedDate", Factory::pastDatesRowTemplatesWithName },
    { "Play count", "playedCount", Factory::nonNegativeIntegerRowTemplatesWithName },
    { "Rating", "rating", Factory::ratingRowTemplatesWithName },
};

/// What "Any content" looks in.
constexpr const char* contentKeyPaths[] = { "name", "artist", "albumArtist", "album", "composer", "genre" };

/// The stars of a rating row are a fifth of the application's scale.
constexpr qint64 ratingPerStar = 20;

// Builds a plain number row and wraps it in a labelled one. The multiplier goes to the wrapper,
// which is why the conversion below has no case for these key paths.
RowTemplates suffixedNumberRow(const QString& name, const QString& keyPath, double value, NumberFormat format,
    int width, const QString& label, qint64 multiplier)
{
    const ComparisonRowTemplate row(
        { { name, keyPath } }, Factory::numberPredicateOperatorTypes(), RowControl::number(value, format, width));
    return { std::make_shared<_KTSuffixLabeledRowTemplate>(row, label, multiplier) };
}

} // namespace

const _KTMelvaryItemsRowTemplateFactory& _KTMelvaryItemsRowTemplateFactory::sharedInstance()
{
    // Made on the first call. The language guarantees that threads arriving together still make
    // just one.
    static const _KTMelvaryItemsRowTemplateFactory factory;
    return factory;
}

RowTemplates _KTMelvaryItemsRowTemplateFactory::rowTemplatesForItemType(const QString& itemType) const
{
    if (itemType == SourceType)
        return rowTemplatesForRowTemplateFactoryTypes(sourceRows);
    if (itemType == PlaylistType)
        return rowTemplatesForRowTemplateFactoryTypes(playlistRows);
    if (itemType == TrackType)
        return rowTemplatesForRowTemplateFactoryTypes(trackRows);
    // Reached by a type that none of the tables serves. If requireParameter returns, the caller
    // gets an empty list.
    requireParameter(false, "templates != nil");
    return {};
}

std::optional<Predicate> _KTMelvaryItemsRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(
    const Comparison& comparison, const QString& itemType) const
{
    // One comparison becomes one for each entry of contentKeyPaths, and a single match is enough:
    // "contains blue" passes when just the album has it.
    if (itemType == TrackType && comparison.keyPath() == u"anyContent")
        return Predicate::anyOf(comparisonOnEachKeyPath(comparison, contentKeyPaths));
    if (itemType == TrackType && comparison.keyPath() == u"rating") {
        Comparison scaled = comparison;
        // Four stars become 80 and five become 100. The key path and operator come over with the
        // copy, so "at least 3" tests for 60 or more. The criteria passed in keep their stars;
        // scaling those as well would multiply twice.
        scaled.right = Expression::forConstant(comparison.constantValue().toInteger() * ratingPerStar);
        return scaled;
    }
    return _KTRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(comparison, itemType);
}

RowTemplates _KTMelvaryItemsRowTemplateFactory::timeIntervalRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    return { std::make_shared<_KTTimeIntervalRowTemplate>(name, keyPath) };
}

RowTemplates _KTMelvaryItemsRowTemplateFactory::melvarySourceKindRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    return { constantsRowTemplateWithName(name, keyPath,
        { enumeratorItem("Library", "kLib"), enumeratorItem("Corvalo", "kCrv"), enumeratorItem("Audio CD", "kACD"),
            enumeratorItem("MP3 CD", "kMCD"), enumeratorItem("Device", "kDev"), enumeratorItem("Radio Tuner", "kTun"),
            enumeratorItem("Shared Library", "kShd"), enumeratorItem("Unknown", "kUnk") }) };
}

RowTemplates _KTMelvaryItemsRowTemplateFactory::specificYearRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    // Read when the row is built, not when criteria are tested, so templates kept past New Year
    // still start with the old year.
    const int year = GregorianCalendar::current().dayOf(Clock::current()->now()).year();
    return { std::make_shared<_KTSpecificYearRowTemplate>(QList<RowControl::Item> { { name, keyPath } },
        numberPredicateOperatorTypes(), RowControl::number(year, { .minimum = 0 }, 100)) };
}

RowTemplates _KTMelvaryItemsRowTemplateFactory::bitRateRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    // A multiplier of 1 leaves the figure as entered: 128 stays 128.
    return suffixedNumberRow(name, keyPath, 128, { .minimum = 1 }, 45, "kbps", 1);
}

RowTemplates _KTMelvaryItemsRowTemplateFactory::sampleRateRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    // Three fraction digits times 1000 reach down to a single hertz: 44.1 becomes 44100, and
    // 11.025 becomes 11025, which fewer digits could not express.
    return suffixedNumberRow(name, keyPath, 44.1, { .minimum = 1, .fractionDigits = 3 }, 50, "kHz", 1000);
}

} // namespace kestrune
