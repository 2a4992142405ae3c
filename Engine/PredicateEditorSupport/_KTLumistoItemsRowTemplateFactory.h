#pragma once

#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"
#include "Platform/Scripting/Bridge/ScriptingObject.h"

namespace kestrune {

/// The rows for the photo library's photos and albums, and the filter of photos by what was edited with them.
///
/// No one source knows all of a photo: titles, comments, keywords, ratings, flags and dates are the media browser's
/// (`MediaBrowserPhoto`), pixel sizes, file sizes and the camera's settings are the metadata query's
/// (`MetadataQuery`). So a predicate is split into a tree by domain, and each part is evaluated where it can be: the
/// media browser's in memory, the others as a query of the photos' own files. Safe on any thread.
class _KTLumistoItemsRowTemplateFactory : public _KTRowTemplateFactory {
public:
    /// A photo that was passed in, and what the media browser knows of it.
    struct PhotoRecord {
        /// The photo's image path, as the photo library reports it.
        QString path;
        ScriptingObject scriptingBridgePhoto;
        /// A `MediaBrowserPhoto`, in which the media browser's predicates are evaluated.
        Value nvMBPhoto;
    };

    /// A node of the tree of domains. Each list holds what can be evaluated in one domain, and the subdictionaries what
    /// spans both; all are joined by the node's type.
    struct PredicateDictionary {
        CompoundType compoundPredicateType = CompoundType::And;
        QList<Predicate> nvMBPredicates;
        QList<Predicate> beaconryPredicates;
        QList<PredicateDictionary> subPredicateDictionaries;
    };

    static const _KTLumistoItemsRowTemplateFactory& sharedInstance();

    RowTemplates rowTemplatesForLumistoAlbums() const;
    static RowTemplates shutterSpeedRowTemplatesWithName(const QString& name, const QString& keyPath);
    /// The lens opening, after "f/".
    static RowTemplates fNumberRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates pixelRowTemplatesWithName(const QString& name, const QString& keyPath);
    /// Any of the texts of a list, such as the keywords.
    static RowTemplates stringRowTemplatesForAnyItemInCollectionWithName(const QString& name, const QString& keyPath);
    RowTemplates rowTemplatesForLumistoPhotos() const;
    RowTemplates rowTemplatesForItemType(const QString& itemType) const override;
    std::optional<Predicate> convertToEvaluationPredicateFromComparisonUIPredicate(
        const Comparison& comparison, const QString& itemType) const override;

    /// The photos that match an evaluation predicate, whose constants are concrete (dates as dates), in the order in
    /// which they were given. The photos that the media browser does not know are left out. Nothing, and an error of
    /// `KTActionFailedError`, for a predicate that cannot be split by domain and when a query fails.
    std::optional<QList<PhotoRecord>> filterPhotos(
        const QList<ScriptingObject>& photos, const Predicate& predicate, Error* error = nullptr) const;

    /// Nothing, which is logged, for a predicate that lies in neither domain.
    std::optional<PredicateDictionary> _segregateDomainsInPredicate(const Predicate& predicate) const;
    /// The photos paired with the media browser's, by their paths.
    QList<PhotoRecord> _prepareBatchFromPhotos(const QList<ScriptingObject>& photos) const;
    /// The records of the batch that match the tree, in their order.
    std::optional<QList<PhotoRecord>> photosInBatch(
        const QList<PhotoRecord>& batch, const PredicateDictionary& dictionary, Error* error = nullptr) const;

    /// Nothing for a predicate of which a part lies outside the domain.
    std::optional<Predicate> _nvMBLumistoPhotoPredicateForPersistentPredicate(const Predicate& predicate) const;
    std::optional<Predicate> _beaconryLumistoPhotoPredicateForPersistentPredicate(const Predicate& predicate) const;
    QList<PhotoRecord> _filterLumistoPhotoBatchItems(
        const QList<PhotoRecord>& batch, const Predicate& nvMBPredicate) const;
    /// A query of the records' files alone. A file that has gone fails it, with an error that names it.
    std::optional<QList<PhotoRecord>> _filterLumistoPhotoBatchItemsWithBeaconryPredicate(
        const QList<PhotoRecord>& batch, const Predicate& beaconryPredicate, Error* error = nullptr) const;
};

} // namespace kestrune
