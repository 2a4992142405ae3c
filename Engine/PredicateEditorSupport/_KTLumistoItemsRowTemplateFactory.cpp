/*
 * Supplies the criteria rows for photos and albums, and rewrites the comparisons made with them
 * into predicates that can be evaluated. The rows come from constant tables, one for each item
 * type, whose entries name the static method that builds the row's fields. On the way back, a
 * comparison from a row passes through the conversion, which handles two key paths of photos
 * itself, the keywords and "Any content", and leaves the rest to the base class. The class has no
 * state of its own here, so one constant instance serves all callers.
 */
#include "Engine/PredicateEditorSupport/_KTLumistoItemsRowTemplateFactory.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/PredicateEditorSupport/Rows/_KTPrefixLabeledRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTSuffixLabeledRowTemplate.h"

namespace kestrune {
namespace {

using Factory = _KTLumistoItemsRowTemplateFactory;
using Row = Factory::ListedRow;

constexpr char PhotoType[] = "com.vantrel.lumisto.photo-object";
constexpr char AlbumType[] = "com.vantrel.lumisto.album-object";
constexpr char StringsTable[] = "LumistoPhotosPredicateEditor";

// Apart from `anyContent`, which the conversion replaces, each key path here has an entry in
// `mediaBrowserKeyPaths()` or `beaconryAttributes()`. A new row needs one too, or `filterPhotos`
// fails for any predicate that uses it. A flag row carries its value with it, so a yes-or-no
// property takes two rows, such as "is marked as" with true and "is not marked as" with false.
constexpr Row photoRows[] = {
    Row::rows("Any content", "anyContent", Factory::longStringRowTemplatesWithName),
    Row::rows("Title", "title", Factory::stringRowTemplatesWithName),
    Row::rows("Description", "description", Factory::stringRowTemplatesWithName),
    Row::rows("Filename", "fileName", Factory::stringRowTemplatesWithName),
    Row::rows("Any keyword", "anyKeyword", Factory::stringRowTemplatesForAnyItemInCollectionWithName).withSeparator(),
    Row::rows("Date photographed", "originalDate", Factory::pastDatesRowTemplatesWithName),
    Row::rows("Date last modified", "modifiedDate", Factory::pastDatesRowTemplatesWithName).withSeparator(),
    Row::flag("Photo is marked as", "flagged", "flagged", true),
    Row::flag("Photo is marked as", "edited", "edited", true),
    Row::flag("Photo is not marked as", "flagged", "flagged", false),
    Row::flag("Photo is not marked as", "edited", "edited", false).withSeparator(),
    Row::rows("My rating", "rating", Factory::ratingRowTemplatesWithName),
    Row::rows("Height", "height", Factory::pixelRowTemplatesWithName),
    Row::rows("Width", "width", Factory::pixelRowTemplatesWithName),
    Row::rows("Size", "fileSize", Factory::fileSizeRowTemplatesWithName),
    Row::rows("Aperture", "fNumber", Factory::fNumberRowTemplatesWithName),
    Row::rows("Shutter speed", "shutterSpeed", Factory::shutterSpeedRowTemplatesWithName),
    Row::rows("Camera model", "cameraModel", Factory::stringRowTemplatesWithName),
    Row::rows("ISO speed", "isoSpeed", Factory::positiveIntegerRowTemplatesWithName),
    Row::rows("Focal length", "focalLength", Factory::positiveIntegerRowTemplatesWithName),
    Row::flag("Flash", "flashEnabled", "is on", true),
    Row::flag("Flash", "flashEnabled", "is off", false),
};

constexpr Row albumRows[] = {
    Row::rows("Name", "name", Factory::stringRowTemplatesWithName),
};

/// What "Any content" looks in. The keywords are a list, each of which is compared.
constexpr const char* contentKeyPaths[] = { "title", "description", "fileName", "cameraModel", "anyKeyword" };

/// A number field of 50 points, showing 0.
ComparisonRowTemplate numberRow(const QString& name, const QString& keyPath, int fractionDigits)
{
    // The minimum of 0 keeps negative sizes, times and lens openings out of the field, and
    // `fractionDigits` sets how finely a value can be given.
    return ComparisonRowTemplate({ { name, keyPath } }, Factory::numberPredicateOperatorTypes(),
        RowControl::number(0, { .minimum = 0, .fractionDigits = fractionDigits }, 50));
}

/// Keywords are a list: a row asks whether any keyword meets it, and "is not" whether none is the value, so that a
/// photo tagged "sea" and "boats" is not found by "Any keyword is not sea", and one without keywords is.
Predicate onEachKeyword(Comparison comparison)
{
    // The modifier is set again here because comparisons made from `anyContent` come from a row
    // that does not look at a list.
    comparison.modifier = PredicateModifier::Any;
    if (comparison.type != PredicateOperator::NotEqual)
        return comparison;
    // "Any keyword differs from sea" would hold for a photo tagged "sea" and "boats", since
    // "boats" differs. So the test for equality is made instead and its result turned round: "sea"
    // is found, and the photo is left out.
    comparison.type = PredicateOperator::Equal;
    return Predicate::negation(comparison);
}

} // namespace

const _KTLumistoItemsRowTemplateFactory& _KTLumistoItemsRowTemplateFactory::sharedInstance()
{
    static const _KTLumistoItemsRowTemplateFactory factory;
    return factory;
}

RowTemplates _KTLumistoItemsRowTemplateFactory::rowTemplatesForLumistoAlbums() const
{
    return rowTemplatesForListedRows(albumRows);
}

RowTemplates _KTLumistoItemsRowTemplateFactory::shutterSpeedRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    // Three decimals allow for short exposures: 1/250 of a second is entered as 0.004.
    return { std::make_shared<_KTSuffixLabeledRowTemplate>(
        numberRow(name, keyPath, 3), _KTKestruneFrameworkString(StringsTable, "seconds")) };
}

RowTemplates _KTLumistoItemsRowTemplateFactory::fNumberRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    // One decimal is enough for values such as 2.8. Larger and smaller are swapped later, when the
    // comparison is translated for the metadata query.
    return { std::make_shared<_KTPrefixLabeledRowTemplate>(numberRow(name, keyPath, 1), "f/") };
}

RowTemplates _KTLumistoItemsRowTemplateFactory::pixelRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { std::make_shared<_KTSuffixLabeledRowTemplate>(
        numberRow(name, keyPath, 0), _KTKestruneFrameworkString(StringsTable, "pixels")) };
}

RowTemplates _KTLumistoItemsRowTemplateFactory::stringRowTemplatesForAnyItemInCollectionWithName(
    const QString& name, const QString& keyPath)
{
    // The `Any` modifier makes the comparison hold when one text of the list meets it, and without
    // it the text would be compared with the list as a whole. Case and accents do not count.
    return { std::make_shared<ComparisonRowTemplate>(QList<RowControl::Item> { { name, keyPath } },
        stringPredicateOperatorTypes(), RowControl::text(), IgnoringCaseAndDiacritics, PredicateModifier::Any) };
}

RowTemplates _KTLumistoItemsRowTemplateFactory::rowTemplatesForLumistoPhotos() const
{
    return rowTemplatesForListedRows(photoRows);
}

RowTemplates _KTLumistoItemsRowTemplateFactory::rowTemplatesForItemType(const QString& itemType) const
{
    // Types are matched by their exact identifiers, and an unknown one gets no rows.
    if (itemType == PhotoType)
        return rowTemplatesForLumistoPhotos();
    if (itemType == AlbumType)
        return rowTemplatesForLumistoAlbums();
    return {};
}

std::optional<Predicate> _KTLumistoItemsRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(
    const Comparison& comparison, const QString& itemType) const
{
    // The keywords are handled before the base class is asked, because "is not" must become a
    // negation around the whole comparison.
    if (itemType == PhotoType && comparison.keyPath() == u"anyKeyword")
        return onEachKeyword(comparison);
    if (itemType != PhotoType || comparison.keyPath() != u"anyContent")
        return _KTRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(comparison, itemType);

    // One comparison becomes five, of which one match is enough. They span both domains of the
    // filter, as the camera model is known only to the metadata query and the title only to the
    // media browser.
    QList<Predicate> alternatives = comparisonOnEachKeyPath(comparison, contentKeyPaths);
    // This relies on `anyKeyword` being last in `contentKeyPaths`. If another key path is added
    // after it, the wrong comparison gets the list treatment and the keywords are compared as if
    // they were a single text.
    alternatives.last() = onEachKeyword(*alternatives.last().asComparison());
    return Predicate::anyOf(alternatives);
}

} // namespace kestrune
