/*
 * Finds the photos that match a predicate when no single source can answer all of it.
 * `filterPhotos` first splits the predicate into a tree whose parts belong to the media browser or
 * to the metadata query, then pairs the photos with media objects by path, and last walks the tree
 * over that batch. The walk passes along places in the batch, not records, so that results can be
 * narrowed, merged and kept in order cheaply. Throughout, an empty optional means failure, while
 * an empty list or selection means that nothing matched.
 */
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/PredicateEditorSupport/_KTLumistoItemsRowTemplateFactory.h"
#include "Platform/Predicates/MetadataQuery.h"
#include "Platform/Stores/MediaBrowserPhoto.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QDir>

#include <numeric>

// Filtering photos: each part of the predicate goes to the domain that knows its property.

namespace kestrune {
namespace {

using Factory = _KTLumistoItemsRowTemplateFactory;
using Record = Factory::PhotoRecord;
using Tree = Factory::PredicateDictionary;
using MB = KTNVMediaBrowserSoftLinking;
using enum PredicateOperator;

/// The records of a batch, by their places in it.
using Selection = QList<qsizetype>;

constexpr char ImagePathCode[] = "ipth";

QString attribute(const char* key)
{
    return QString("attributes.%1").arg(key);
}

// The key paths are read from a `MediaBrowserPhoto`, whose values lie under `attributes`. The file
// name is taken from the end of the path. The entry for `edited` only lets the lookup succeed, and
// its key path must not be used.
const QHash<QString, QString>& mediaBrowserKeyPaths()
{
    static const QHash<QString, QString> keyPaths {
        { "title", attribute(MB::NVNameKey) },
        { "description", attribute(MB::NVLumistoCommentKey) },
        { "fileName", attribute(MB::NVPathKey) + ".lastPathComponent" },
        { "flagged", attribute(MB::NVLumistoFlaggedKey) },
        { "rating", attribute(MB::NVLumistoRatingKey) },
        { "anyKeyword", attribute(MB::NVMediaObjectKeywordsKey) },
        { "originalDate", attribute(MB::NVLumistoDateAsTimerIntervalKey) },
        { "modifiedDate", attribute(MB::NVLumistoModDateAsTimerIntervalKey) },
        // Whether a photo was edited is a comparison of two of its attributes.
        { "edited", {} },
    };
    return keyPaths;
}

// `fileName` and `modifiedDate` are in both tables on purpose. Alone they are answered in memory,
// but "fileName contains x and width > 100" can then go to the query as a whole and need not be
// split.
const QHash<QString, QString>& beaconryAttributes()
{
    static const QHash<QString, QString> attributes {
        { "fileName", MetadataAttributeName::FSName },
        { "modifiedDate", MetadataAttributeName::ContentModificationDate },
        { "fileSize", MetadataAttributeName::FSSize },
        { "height", MetadataAttributeName::PixelHeight },
        { "width", MetadataAttributeName::PixelWidth },
        { "fNumber", MetadataAttributeName::FNumber },
        { "shutterSpeed", MetadataAttributeName::ExposureTimeSeconds },
        { "cameraModel", MetadataAttributeName::AcquisitionModel },
        { "isoSpeed", MetadataAttributeName::ISOSpeed },
        { "focalLength", MetadataAttributeName::FocalLength },
        { "flashEnabled", MetadataAttributeName::FlashOnOff },
    };
    return attributes;
}

Comparison onKeyPath(Comparison comparison, const QString& keyPath)
{
    // The comparison was passed by value, so the caller's stays unchanged, and its operator,
    // options and right side carry over.
    comparison.left = Expression::forKeyPath(keyPath);
    return comparison;
}

/// A photo is edited when it has an original and an image, and they differ.
std::optional<Predicate> editedPredicate(const Comparison& comparison)
{
    const bool value = comparison.constantValue().toBool();
    if ((comparison.type != Equal && comparison.type != NotEqual) || !comparison.right.isConstant())
        return {};
    const QString original = attribute(MB::NVLumistoOriginalPathKey);
    const QString image = attribute(MB::NVLumistoImagePathKey);
    const auto paths = [&](PredicateOperator type) {
        return Predicate(Comparison { Expression::forKeyPath(original), type, Expression::forKeyPath(image) });
    };
    // "Equal to true" and "not equal to false" both ask for edited photos; the other two
    // combinations ask for unedited ones.
    if ((comparison.type == Equal) == value) {
        return Predicate::allOf(
            { Predicate::compare(original, NotEqual, {}), Predicate::compare(image, NotEqual, {}), paths(NotEqual) });
    }
    // The exact opposite of the case above: one missing path is enough to make a photo unedited,
    // as are two equal paths.
    return Predicate::anyOf(
        { Predicate::compare(original, Equal, {}), Predicate::compare(image, Equal, {}), paths(Equal) });
}

/// A compound translates when all of its parts do.
std::optional<Predicate> translated(
    const Predicate& predicate, const std::function<std::optional<Predicate>(const Comparison&)>& translate)
{
    // It is all or nothing: a single part that the domain lacks makes the whole compound fail,
    // which tells `_segregateDomainsInPredicate` to split it further down.
    if (const Compound* compound = predicate.asCompound()) {
        Compound result { compound->type, {} };
        for (const Predicate& subpredicate : compound->subpredicates) {
            const auto part = translated(subpredicate, translate);
            if (!part)
                return {};
            result.subpredicates.append(*part);
        }
        return result;
    }
    if (const Comparison* comparison = predicate.asComparison())
        return translate(*comparison);
    // A constant holds or fails in any domain.
    return predicate;
}

// The other list and the subtrees must be empty as well, because the caller goes on to copy only
// this one list and would lose whatever the others held.
bool isWhollyIn(const Tree& tree, QList<Predicate> Tree::*list)
{
    const auto other = list == &Tree::nvMBPredicates ? &Tree::beaconryPredicates : &Tree::nvMBPredicates;
    return !(tree.*list).isEmpty() && (tree.*other).isEmpty() && tree.subPredicateDictionaries.isEmpty();
}

// The list must not be empty, which `select` checks before each call. With one predicate the type
// makes no difference, so no compound is put around it.
Predicate joined(CompoundType type, const QList<Predicate>& predicates)
{
    return predicates.size() == 1 ? predicates.first() : Predicate(Compound { type, predicates });
}

Selection everything(const QList<Record>& batch)
{
    Selection all(batch.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

QList<Record> recordsOf(const QList<Record>& batch, const Selection& selection)
{
    QList<Record> records;
    records.reserve(selection.size());
    for (const qsizetype place : selection)
        records.append(batch[place]);
    return records;
}

Error beaconryError()
{
    return KTError(KTActionFailedError, KTLocalized("An error occurred in Beaconry."));
}

// This cannot fail, unlike `byQuery`, and the places come out in the order in which they went in.
Selection inMemory(const QList<Record>& batch, const Selection& selection, const Predicate& predicate)
{
    Selection kept;
    for (const qsizetype place : selection) {
        if (predicate.evaluate(batch[place].nvMBPhoto))
            kept.append(place);
    }
    return kept;
}

std::optional<Selection> byQuery(
    const QList<Record>& batch, const Selection& selection, const Predicate& predicate, Error* error)
{
    // No candidates means no matches, so the query is not even built. This makes the later parts
    // of an And cheap once an earlier one has ruled out everything.
    if (selection.isEmpty())
        return Selection();
    // Every failure leaves through here. An empty message is not logged, and the caller may have
    // passed no error to fill.
    const auto fail = [&](const QString& message, Error failure = beaconryError()) -> std::optional<Selection> {
        if (!message.isEmpty())
            Log::message(message);
        if (error)
            *error = std::move(failure);
        return {};
    };

    const auto text = Factory::generateMetadataDescriptionForPredicate(predicate);
    if (!text)
        return fail("Failed to create query string");
    QStringList paths;
    QString missing;
    // The whole selection is gone through before failing, so when several files are missing the
    // error names the last of them.
    for (const qsizetype place : selection) {
        paths.append(batch[place].path);
        if (!FileNames::status(batch[place].path, true))
            missing = batch[place].path;
    }
    // A missing file fails the whole query, so that its photo is not mistaken for one that did not
    // match.
    if (!missing.isEmpty()) {
        return fail({},
            KTError(KTActionFailedError,
                KTLocalized("Beaconry failed to find the file named \\U201C%@.\\U201D Please make sure privacy has not "
                            "been enabled for this file in System Preferences.",
                    Files::lastComponent(missing))));
    }
    const auto query = MetadataQuery::withText(*text);
    if (!query)
        return fail("Failed to create query");

    // The query keeps the order of the paths, so each path that matches is the next record that has it.
    Selection kept;
    // `next` only moves forward. With places 0, 2 and 5 holding a, b and c, an answer of a and c
    // keeps 0, skips 2 and keeps 5. Stepping past each match lets a path that occurs twice in the
    // answer take two records, not the same one twice. An answer in another order would run `next`
    // to the end and lose the remaining matches.
    qsizetype next = 0;
    for (const QString& path : query->filter(paths)) {
        while (next < selection.size() && batch[selection[next]].path != path)
            ++next;
        if (next < selection.size())
            kept.append(selection[next++]);
    }
    return kept;
}

/// The union of several selections, in the batch's order.
Selection united(const QList<Selection>& parts, qsizetype batchSize)
{
    // Marking places removes duplicates and restores the order at once: parts of 1, 3 and 0, 3
    // give 0, 1, 3.
    QList<bool> isKept(batchSize, false);
    for (const Selection& part : parts) {
        for (const qsizetype place : part)
            isKept[place] = true;
    }
    Selection all;
    for (qsizetype place = 0; place < batchSize; ++place) {
        if (isKept[place])
            all.append(place);
    }
    return all;
}

/// Those of the selection that the tree keeps.
std::optional<Selection> select(const QList<Record>& batch, const Selection& within, const Tree& tree, Error* error)
{
    if (tree.compoundPredicateType == CompoundType::And) {
        // An And without any parts is a failure here, not a match for everything.
        if (tree.nvMBPredicates.isEmpty() && tree.beaconryPredicates.isEmpty()
            && tree.subPredicateDictionaries.isEmpty())
            return {};
        // Each part looks only at what the last one kept, and the queries of files come before the tests in memory.
        std::optional<Selection> kept = within;
        // A failure in any part ends the walk at once, because a partial result would look like a
        // complete one.
        for (const Tree& subtree : tree.subPredicateDictionaries) {
            if (kept = select(batch, *kept, subtree, error); !kept)
                return {};
        }
        if (!tree.beaconryPredicates.isEmpty()) {
            if (kept = byQuery(batch, *kept, joined(CompoundType::And, tree.beaconryPredicates), error); !kept)
                return {};
        }
        if (!tree.nvMBPredicates.isEmpty())
            kept = inMemory(batch, *kept, joined(CompoundType::And, tree.nvMBPredicates));
        return kept;
    }
    if (tree.compoundPredicateType == CompoundType::Or) {
        QList<Selection> parts;
        // Unlike in an And, each part is given all of `within`, since a photo that one part turns
        // down may still be accepted by another. Photos found by several parts are counted once by
        // `united`.
        for (const Tree& subtree : tree.subPredicateDictionaries) {
            const auto part = select(batch, within, subtree, error);
            if (!part)
                return {};
            parts.append(*part);
        }
        if (!tree.beaconryPredicates.isEmpty()) {
            const auto part = byQuery(batch, within, joined(CompoundType::Or, tree.beaconryPredicates), error);
            if (!part)
                return {};
            parts.append(*part);
        }
        if (!tree.nvMBPredicates.isEmpty())
            parts.append(inMemory(batch, within, joined(CompoundType::Or, tree.nvMBPredicates)));
        return united(parts, batch.size());
    }
    // Only And and Or can be put together from separate domains. Any other type ends here with no
    // error set, and `photosInBatch` then supplies one.
    return {};
}

Error unsplittableError()
{
    return KTError(KTActionFailedError, KTLocalized("The photos can\\U2019t be filtered by these criteria."));
}

} // namespace

std::optional<Predicate> _KTLumistoItemsRowTemplateFactory::_nvMBLumistoPhotoPredicateForPersistentPredicate(
    const Predicate& predicate) const
{
    return translated(predicate, [](const Comparison& comparison) -> std::optional<Predicate> {
        const QString keyPath = comparison.keyPath();
        const auto found = mediaBrowserKeyPaths().constFind(keyPath);
        // The left side must be a plain key path that the table knows. Anything else is not this
        // domain's to answer.
        if (!comparison.left.isKeyPath() || found == mediaBrowserKeyPaths().cend())
            return {};
        // This has to come before the general case, which would use the table's key path for
        // `edited`.
        if (keyPath == u"edited")
            return editedPredicate(comparison);
        if (keyPath == u"flagged") {
            if (comparison.type != Equal)
                return {};
            // "Flagged is false" becomes "is not true", so it asks for whatever is not marked true
            // instead of an exact false.
            return Predicate::compare(*found, comparison.constantValue().toBool() ? Equal : NotEqual, true);
        }
        Comparison result = onKeyPath(comparison, *found);
        // The media browser counts its dates in seconds.
        if (comparison.constantValue().isDate()) {
            // Milliseconds since the Unix epoch become seconds since `referenceDate`: 90,500 ms
            // gives 90.5 less the reference. The cast comes before the division to keep the
            // fraction.
            result.right = Expression::forConstant(
                static_cast<double>(comparison.constantValue().toDate().toMSecsSinceEpoch()) / 1000.0
                - MediaBrowserPhoto::referenceDate);
        }
        return result;
    });
}

std::optional<Predicate> _KTLumistoItemsRowTemplateFactory::_beaconryLumistoPhotoPredicateForPersistentPredicate(
    const Predicate& predicate) const
{
    return translated(predicate, [](const Comparison& comparison) -> std::optional<Predicate> {
        const QString keyPath = comparison.keyPath();
        const auto found = beaconryAttributes().constFind(keyPath);
        if (!comparison.left.isKeyPath() || found == beaconryAttributes().cend())
            return {};
        Comparison result = onKeyPath(comparison, *found);
        // A wider opening is a smaller number.
        if (keyPath == u"fNumber") {
            // "Aperture greater than 4" becomes "number less than 4", which f/2.8 meets and f/8
            // does not. Operators that are not listed, such as equality, stay as they are.
            constexpr std::pair<PredicateOperator, PredicateOperator> reversed[] = { { Less, Greater },
                { LessOrEqual, GreaterOrEqual }, { Greater, Less }, { GreaterOrEqual, LessOrEqual } };
            for (const auto& [from, to] : reversed) {
                // The test reads the operator of the original comparison, not of `result`, so one
                // that has been reversed is never turned back.
                if (comparison.type == from) {
                    result.type = to;
                    break;
                }
            }
        }
        return result;
    });
}

std::optional<_KTLumistoItemsRowTemplateFactory::PredicateDictionary>
_KTLumistoItemsRowTemplateFactory::_segregateDomainsInPredicate(const Predicate& predicate) const
{
    // The media browser is tried first, because its part is evaluated in memory without touching
    // files. Constants translate in either domain and so end up here.
    if (const auto inMediaBrowser = _nvMBLumistoPhotoPredicateForPersistentPredicate(predicate))
        return PredicateDictionary { .nvMBPredicates = { *inMediaBrowser } };
    if (const auto inQuery = _beaconryLumistoPhotoPredicateForPersistentPredicate(predicate))
        return PredicateDictionary { .beaconryPredicates = { *inQuery } };
    const Compound* compound = predicate.asCompound();
    // A single comparison that neither table knows cannot be divided any further.
    if (!compound) {
        Log::message("Unregognized predicate:%@", predicate);
        return {};
    }

    // Only a compound that spans both domains gets this far. For example, "(title contains sea and
    // flagged) or width > 4000" becomes an Or node with one media browser predicate, the whole
    // And, and one query predicate.
    PredicateDictionary node { .compoundPredicateType = compound->type };
    for (const Predicate& subpredicate : compound->subpredicates) {
        const auto part = _segregateDomainsInPredicate(subpredicate);
        // One unknown part spoils the whole predicate, since leaving it out would change which
        // photos match. Each level logs its own part, so the log shows the way down to it.
        if (!part) {
            Log::message("Unregognized predicate:%@", subpredicate);
            return {};
        }
        // The part's own type goes along with its predicates, because the node that takes them in
        // may join by another.
        if (isWhollyIn(*part, &PredicateDictionary::nvMBPredicates))
            node.nvMBPredicates.append(Compound { part->compoundPredicateType, part->nvMBPredicates });
        else if (isWhollyIn(*part, &PredicateDictionary::beaconryPredicates))
            node.beaconryPredicates.append(Compound { part->compoundPredicateType, part->beaconryPredicates });
        else
            node.subPredicateDictionaries.append(*part);
    }
    return node;
}

QList<_KTLumistoItemsRowTemplateFactory::PhotoRecord> _KTLumistoItemsRowTemplateFactory::_prepareBatchFromPhotos(
    const QList<ScriptingObject>& photos) const
{
    // With an empty batch, the walk finds nothing and runs no query.
    const MediaStore* store = MB::NVPluginManager();
    if (!store || photos.isEmpty())
        return {};

    // By path, so that pairing takes as long as the photos and the media objects together.
    QList<MediaObject> listed = store->mediaObjects(store->rootMediaGroup(MediaType::Image));
    QHash<QString, MediaObject> objects;
    objects.reserve(listed.size());
    for (MediaObject& object : listed) {
        // Paths are cleaned on both sides, so that "/a//b.jpg" and "/a/b.jpg" pair up. If two
        // media objects share a path, the later one replaces the earlier.
        const QString path = QDir::cleanPath(object.path);
        objects.insert(path, object);
    }
    QList<PhotoRecord> batch;
    batch.reserve(photos.size());
    for (const ScriptingObject& photo : photos) {
        const QString path = QDir::cleanPath(photo.propertyValue(FourCharCode(ImagePathCode)).toString());
        const auto found = objects.constFind(path);
        // Without the test for an empty path, a photo that reports none could be paired with a
        // media object that has none either. The record keeps the cleaned path, which is the one
        // the query is given.
        if (!path.isEmpty() && found != objects.cend())
            batch.append({ path, photo, MediaBrowserPhoto(*store, *found) });
    }
    return batch;
}

std::optional<QList<_KTLumistoItemsRowTemplateFactory::PhotoRecord>> _KTLumistoItemsRowTemplateFactory::photosInBatch(
    const QList<PhotoRecord>& batch, const PredicateDictionary& dictionary, Error* error) const
{
    const auto selection = select(batch, everything(batch), dictionary, error);
    if (!selection) {
        // An error that a query has set says more, so it is kept. The caller's error should
        // therefore be empty on entry, or an old one would stay in place.
        if (error && !*error)
            *error = unsplittableError();
        return {};
    }
    return recordsOf(batch, *selection);
}

std::optional<QList<_KTLumistoItemsRowTemplateFactory::PhotoRecord>> _KTLumistoItemsRowTemplateFactory::filterPhotos(
    const QList<ScriptingObject>& photos, const Predicate& predicate, Error* error) const
{
    // What cannot be split would otherwise answer nothing without saying why, and the run would go on as if no
    // photo had matched.
    const auto tree = _segregateDomainsInPredicate(predicate);
    if (!tree) {
        if (error)
            *error = unsplittableError();
        return {};
    }
    // The photos are read only now, after the split has succeeded, since reading asks each one for
    // its path and lists the store's images.
    return photosInBatch(_prepareBatchFromPhotos(photos), *tree, error);
}

QList<_KTLumistoItemsRowTemplateFactory::PhotoRecord> _KTLumistoItemsRowTemplateFactory::_filterLumistoPhotoBatchItems(
    const QList<PhotoRecord>& batch, const Predicate& nvMBPredicate) const
{
    // The predicate must already be translated to the media browser's key paths, because nothing
    // is translated here.
    return recordsOf(batch, inMemory(batch, everything(batch), nvMBPredicate));
}

std::optional<QList<_KTLumistoItemsRowTemplateFactory::PhotoRecord>>
_KTLumistoItemsRowTemplateFactory::_filterLumistoPhotoBatchItemsWithBeaconryPredicate(
    const QList<PhotoRecord>& batch, const Predicate& beaconryPredicate, Error* error) const
{
    const auto kept = byQuery(batch, everything(batch), beaconryPredicate, error);
    return kept ? std::optional(recordsOf(batch, *kept)) : std::nullopt;
}

} // namespace kestrune
