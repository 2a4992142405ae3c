#pragma once

#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"
#include "Platform/Stores/ContactSearchElement.h"

namespace kestrune {

/// The rows for people and groups of the contacts store, and the search elements that find those that meet what was
/// edited with them.
///
/// Birthdays and anniversaries return every year, so their criteria go by the month and the day; every other date
/// by its year too. A criterion with an empty text finds nobody. Safe on any thread.
class _KTAddressBookItemsRowTemplateFactory : public _KTRowTemplateFactory {
public:
    static const _KTAddressBookItemsRowTemplateFactory& sharedInstance();

    RowTemplates rowTemplatesForAddressBookPeople() const;
    RowTemplates rowTemplatesForAddressBookGroups() const;
    RowTemplates rowTemplatesForItemType(const QString& itemType) const override;

    /// For the contacts action bundles: the comparison that stands for one of the framework's date selectors, such
    /// as "withinIntervalAroundToday:". Nothing for any other.
    static std::optional<ContactComparison> searchComparisonForCustomSelector(const QString& selector);
    /// Texts are compared without regard to case, whatever the comparison's options.
    static std::optional<ContactComparison> searchComparisonForComparisonPredicate(const Comparison& comparison);

    /// Nothing for an item type other than people and groups, and for what no row can have made.
    std::optional<ContactSearchElement> convertToSearchElementFromUIPredicate(
        const Predicate& predicate, const QString& itemType) const;

private:
    /// Each word of the text is one of the names of the person, in any order.
    static ContactSearchElement _nameSearchElementForComparisonPredicate(const Comparison& comparison);
    std::optional<ContactSearchElement> _convertPersonEvaluationPredicateToSearchElement(
        const Predicate& predicate) const;
    std::optional<ContactSearchElement> _convertPersonUIPredicateToSearchElement(const Predicate& predicate) const;
    std::optional<ContactSearchElement> _convertGroupEvaluationPredicateToSearchElement(
        const Predicate& predicate) const;
};

} // namespace kestrune
