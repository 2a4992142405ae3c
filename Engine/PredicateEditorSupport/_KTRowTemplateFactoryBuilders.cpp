/*
 * Makes the row templates that a factory's tables refer to, each from a title and a key path.
 * Numbers, texts and constants share comparisonRow and differ in operators, field and options,
 * while flags, sizes, dates and ratings have row classes of their own. Most builders return a list
 * even for a single row, because they share the Builder signature and some properties need several
 * rows: a flag takes two, a date four or six. Each call makes new templates, so a separator added
 * to one does not show in another's.
 */
#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

#include "Engine/PredicateEditorSupport/Rows/_KTBoolRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTDateRelativeToCalendarUnitsRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTDaysRelativeToCalendarUnitsRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTDaysRelativeToSpecificDateRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTFileSizeRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTRatingRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTSpecificDateRangeRowTemplate.h"
#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"
#include "Platform/Scripting/FourCharCode.h"

namespace kestrune {
namespace {

using enum PredicateOperator;

// The row has a single property, the pair of title and key path. Without options the comparison
// has none set, which is how the numbers and constants use it; the texts pass theirs.
std::shared_ptr<RowTemplate> comparisonRow(const QString& name, const QString& keyPath,
    const QList<PredicateOperator>& operators, RowControl field, TextOptions options = {})
{
    return std::make_shared<ComparisonRowTemplate>(
        ComparisonRowTemplate({ { name, keyPath } }, operators, std::move(field), options));
}

/// Divides the merged pop-up of operators after this row's.
std::shared_ptr<RowTemplate> withSeparator(std::shared_ptr<RowTemplate> row)
{
    // Relies on the row having at least two views with the operators in the second. The row is
    // changed in place and the same pointer returned, so the call can stand inside a list of
    // templates.
    row->templateViews()[1].addSeparator();
    return row;
}

} // namespace

// The same six operators are the ones for which a duration can be expanded, so a change here
// should be checked against compareSeconds.
QList<PredicateOperator> _KTRowTemplateFactory::numberPredicateOperatorTypes()
{
    return { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };
}

// Each of these has an entry in the table of searchComparisonForPredicate; an operator added here
// needs one there too, or an address book search yields nothing for it.
QList<PredicateOperator> _KTRowTemplateFactory::stringPredicateOperatorTypes()
{
    return { Contains, BeginsWith, EndsWith, Equal, NotEqual };
}

// Case and accents are ignored, so "resume" also finds "Résumé".
RowTemplates _KTRowTemplateFactory::stringRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { comparisonRow(
        name, keyPath, stringPredicateOperatorTypes(), RowControl::text(), IgnoringCaseAndDiacritics) };
}

RowTemplates _KTRowTemplateFactory::longStringRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { comparisonRow(name, keyPath, { Contains }, RowControl::text(), IgnoringCaseAndDiacritics) };
}

// Two rows share the title and key path and differ in the value they stand for, so choosing
// between the value names chooses the flag.
RowTemplates _KTRowTemplateFactory::boolRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { trueRowTemplateWithName(name, keyPath, "is true"), falseRowTemplateWithName(name, keyPath, "is false") };
}

// The value name is only the wording; the final argument decides which state of the flag the row
// stands for. A name such as "unread" can therefore belong to a true or a false value.
std::shared_ptr<RowTemplate> _KTRowTemplateFactory::trueRowTemplateWithName(
    const QString& name, const QString& keyPath, const QString& valueName)
{
    return std::make_shared<_KTBoolRowTemplate>(name, keyPath, valueName, true);
}

std::shared_ptr<RowTemplate> _KTRowTemplateFactory::falseRowTemplateWithName(
    const QString& name, const QString& keyPath, const QString& valueName)
{
    return std::make_shared<_KTBoolRowTemplate>(name, keyPath, valueName, false);
}

// Differs from the next builder in the least number alone: 1 here, so 0 cannot be entered, and 0
// there.
RowTemplates _KTRowTemplateFactory::positiveIntegerRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { integerRowTemplateWithName(name, keyPath, 1) };
}

RowTemplates _KTRowTemplateFactory::nonNegativeIntegerRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { integerRowTemplateWithName(name, keyPath, 0) };
}

// The minimum bounds what the field accepts and not the operators, so "less than 1" can still be
// asked where the minimum is 1.
std::shared_ptr<RowTemplate> _KTRowTemplateFactory::integerRowTemplateWithName(
    const QString& name, const QString& keyPath, int minimum)
{
    return comparisonRow(
        name, keyPath, numberPredicateOperatorTypes(), RowControl::number(1, { .minimum = double(minimum) }, 100));
}

// Constants have no meaningful order, so only equality is offered.
std::shared_ptr<RowTemplate> _KTRowTemplateFactory::constantsRowTemplateWithName(
    const QString& name, const QString& keyPath, QList<RowControl::Item> constants)
{
    return comparisonRow(name, keyPath, { Equal, NotEqual }, RowControl::popUp(std::move(constants)));
}

// The array of five holds four characters and the closing zero, so a literal of any other length
// does not compile. The code becomes a 64-bit number, to be compared with the number that the
// application's objects give.
RowControl::Item _KTRowTemplateFactory::enumeratorItem(const char* title, const char (&code)[5])
{
    return { title, qint64(FourCharCode(code).value) };
}

RowTemplates _KTRowTemplateFactory::fileSizeRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { std::make_shared<_KTFileSizeRowTemplate>(name, keyPath) };
}

// Each of the first three rows closes its group with a separator, and the last has none, so the
// operators do not end in a line. The relative rows are made with true alone, which limits them to
// the past.
RowTemplates _KTRowTemplateFactory::pastDatesRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return {
        withSeparator(std::make_shared<_KTSpecificDateRangeRowTemplate>(name, keyPath)),
        withSeparator(std::make_shared<_KTDateRelativeToCalendarUnitsRowTemplate>(name, keyPath, true)),
        withSeparator(std::make_shared<_KTDaysRelativeToCalendarUnitsRowTemplate>(name, keyPath, true)),
        std::make_shared<_KTDaysRelativeToSpecificDateRowTemplate>(name, keyPath),
    };
}

// The relative rows are made twice, with true for the past and false for the future. Separators
// follow the first and the fifth row, which puts the four relative rows in one group between the
// two for specific dates.
RowTemplates _KTRowTemplateFactory::pastOrFutureDatesRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return {
        withSeparator(std::make_shared<_KTSpecificDateRangeRowTemplate>(name, keyPath)),
        std::make_shared<_KTDateRelativeToCalendarUnitsRowTemplate>(name, keyPath, true),
        std::make_shared<_KTDateRelativeToCalendarUnitsRowTemplate>(name, keyPath, false),
        std::make_shared<_KTDaysRelativeToCalendarUnitsRowTemplate>(name, keyPath, true),
        withSeparator(std::make_shared<_KTDaysRelativeToCalendarUnitsRowTemplate>(name, keyPath, false)),
        std::make_shared<_KTDaysRelativeToSpecificDateRowTemplate>(name, keyPath),
    };
}

// One row of its own class covers the rating; the list around it only satisfies the Builder
// signature, so that a table can name this method.
RowTemplates _KTRowTemplateFactory::ratingRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { std::make_shared<_KTRatingRowTemplate>(name, keyPath) };
}

} // namespace kestrune
