/*
 * Supplies what the predicate tests share: dates written as short UTC strings, and a row template
 * factory with fixed titles. The factory turns a table of titles, key paths and builder functions
 * into templates, with private builders for the rows that need their own setup. The editor tests
 * spell out its titles, their order and the number of choices, so a change to the table has to be
 * carried over to them.
 */
#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTFileLabelRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTPrefixLabeledRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTSuffixLabeledRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTTimeIntervalRowTemplate.h"
#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

/// "2014-05-14" or "2014-05-14T12:00", in UTC. A `ManualClock` starts at the latter, a Wednesday.
inline QDateTime at(const QString& text)
{
    // The suffix completes the ISO form: "2014-05-14" becomes "2014-05-14T00:00Z", and a text with
    // a time just gains the "Z".
    return QDateTime::fromString(text + (text.contains(u'T') ? "Z" : "T00:00Z"), Qt::ISODate);
}

/// Offers every kind of row, for the item type "sample".
class SampleFactory : public _KTRowTemplateFactory {
public:
    RowTemplates rowTemplatesForItemType(const QString& itemType) const override
    {
        // The order here is the order in the menu, and a row with nothing but the separator title
        // divides it.
        static constexpr TableRow table[] = {
            { "Name", "name", stringRowTemplatesWithName },
            { "Text", "text", longStringRowTemplatesWithName },
            { "Kind", "kind", kindRows },
            { kKTSeparatorMenuItem },
            { "Due", "due", pastOrFutureDatesRowTemplatesWithName },
            { "Added", "added", pastDatesRowTemplatesWithName },
            { "Size", "size", fileSizeRowTemplatesWithName },
            { "Rating", "rating", ratingRowTemplatesWithName },
            { "Done", "done", boolRowTemplatesWithName },
            { "Track", "track", positiveIntegerRowTemplatesWithName },
            { "Duration", "duration", one<_KTTimeIntervalRowTemplate> },
            { "Label", "label", one<_KTFileLabelRowTemplate> },
            { "Rate", "rate", rateRows },
            { kKTSeparatorMenuItem },
        };
        // Any other item type gets an empty list.
        return itemType == "sample" ? rowTemplatesForRowTemplateFactoryTypes(table) : RowTemplates();
    }

    // Not is what makes a group offer "None", which is stored as the negation of an "Any" group.
    QList<CompoundType> compoundPredicateTypes() const override
    {
        return { CompoundType::And, CompoundType::Or, CompoundType::Not };
    }

private:
    // Gives a template class the same signature as the other builders, so that it can stand in the
    // table.
    template <class Row> static RowTemplates one(const QString& name, const QString& keyPath)
    {
        return { std::make_shared<Row>(name, keyPath) };
    }

    // Returns two templates with the same title, key path and comparisons, differing just in the
    // value control. The editor merges them under "Kind", where folder stands for 3, image for 4,
    // and "other" opens the text field.
    static RowTemplates kindRows(const QString& name, const QString& keyPath)
    {
        const auto row = [&](const RowControl& value) {
            // Captures by reference, which is fine as it is called only within this function.
            return ComparisonRowTemplate(
                { { name, keyPath } }, { PredicateOperator::Equal, PredicateOperator::NotEqual }, value);
        };
        return { row(RowControl::popUp({ { "folder", 3 }, { "image", 4 } })).copy(),
            std::make_shared<_KTPrefixLabeledRowTemplate>(row(RowControl::text()), "other") };
    }

    // The suffixed row wraps a plain number row, which brings the comparisons, the default of
    // 44.1, the minimum of 1 and the three decimals.
    static RowTemplates rateRows(const QString& name, const QString& keyPath)
    {
        const ComparisonRowTemplate row({ { name, keyPath } }, numberPredicateOperatorTypes(),
            RowControl::number(44.1, { .minimum = 1, .fractionDigits = 3 }));
        return { std::make_shared<_KTSuffixLabeledRowTemplate>(row, "kHz", 1000) };
    }
};

} // namespace kestrune
