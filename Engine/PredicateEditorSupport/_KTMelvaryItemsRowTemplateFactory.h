#pragma once

#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

namespace kestrune {

/// The rows for the music application's sources, playlists and tracks, whose scripting objects have the properties
/// that the key paths name, in camel case: "albumArtist" is "album artist".
///
/// "Any content" and ratings are turned into what those objects have: the rows rate in stars, and the application
/// from 0 to 100. An item type that the factory does not know is a programming error. Safe on any thread.
class _KTMelvaryItemsRowTemplateFactory : public _KTRowTemplateFactory {
public:
    static const _KTMelvaryItemsRowTemplateFactory& sharedInstance();

    RowTemplates rowTemplatesForItemType(const QString& itemType) const override;
    std::optional<Predicate> convertToEvaluationPredicateFromComparisonUIPredicate(
        const Comparison& comparison, const QString& itemType) const override;

    static RowTemplates timeIntervalRowTemplatesWithName(const QString& name, const QString& keyPath);
    /// The kinds of source, by the codes of the application's enumerators.
    static RowTemplates melvarySourceKindRowTemplatesWithName(const QString& name, const QString& keyPath);
    /// A year, at first this one.
    static RowTemplates specificYearRowTemplatesWithName(const QString& name, const QString& keyPath);
    /// In kilobits a second.
    static RowTemplates bitRateRowTemplatesWithName(const QString& name, const QString& keyPath);
    /// Entered in kilohertz, compared in hertz.
    static RowTemplates sampleRateRowTemplatesWithName(const QString& name, const QString& keyPath);
};

} // namespace kestrune
