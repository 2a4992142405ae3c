#pragma once

#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

namespace kestrune {

/// The rows for the mail application's messages, mailboxes and accounts, whose scripting objects have the properties
/// that the key paths name, in camel case.
///
/// "Entire message" looks in a message's source and its text. No rows for an item type that the factory does not know.
/// Safe on any thread.
class _KTMailItemsRowTemplateFactory : public _KTRowTemplateFactory {
public:
    static const _KTMailItemsRowTemplateFactory& sharedInstance();

    RowTemplates rowTemplatesForMailMessages() const;
    RowTemplates rowTemplatesForMailMailboxes() const;
    RowTemplates rowTemplatesForMailAccounts() const;
    RowTemplates rowTemplatesForItemType(const QString& itemType) const override;
    std::optional<Predicate> convertToEvaluationPredicateFromComparisonUIPredicate(
        const Comparison& comparison, const QString& itemType) const override;

    /// The kinds of account, by the codes of the application's enumerators.
    static RowTemplates mailAccountTypeRowTemplatesWithName(const QString& name, const QString& keyPath);
};

} // namespace kestrune
