#pragma once

#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

namespace kestrune {

/// The rows of criteria on files and folders, the item type "com.vantrel.cocoa.path", and the conversion of what is
/// edited with them into criteria on metadata attributes, which a `MetadataQuery` searches by. Safe on any thread.
class _KTTavrinItemsRowTemplateFactory : public _KTRowTemplateFactory {
public:
    static const _KTTavrinItemsRowTemplateFactory& sharedInstance();

    /// The criteria can also be negated.
    QList<CompoundType> compoundPredicateTypes() const override;
    RowTemplates rowTemplatesForItemType(const QString& itemType) const override;
    RowTemplates rowTemplatesForTavrinItems() const;

    /// A row that compares the key path with one of the values, which the pop-up shows by the names.
    static std::shared_ptr<RowTemplate> rowTemplatesWithLeftPopupName(const QString& name, const QString& keyPath,
        const QList<PredicateOperator>& operators, const QStringList& names, const QList<Value>& values);
    /// A row of the kinds of file, numbered as `kinds` has them, and a row for the name of any other kind.
    static RowTemplates tavrinItemsKindRowTemplatesWithName(const QString& name, const QString& keyPath);

    /// Nothing for another item type. Throws a `GenericException` for a key path that no file row has.
    std::optional<Predicate> convertToEvaluationPredicateFromComparisonUIPredicate(
        const Comparison& comparison, const QString& itemType) const override;
    /// The criterion of a kinds row: on the type tree for a kind of the list, on the kind's name for another.
    static std::optional<Predicate> tavrinItemsKindEvaluationPredicateForUIPredicate(const Comparison& kind);
    /// The criterion on the metadata attribute of the row's key path.
    static std::optional<Predicate> _convertToEvaluationPredicateFromPathComparisonUIPredicate(
        const Comparison& comparison);

    /// The titles of the kinds, in the order of their numbers.
    static const QStringList& kinds();
};

} // namespace kestrune
