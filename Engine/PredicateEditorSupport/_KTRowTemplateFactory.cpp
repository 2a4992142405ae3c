/*
 * Builds lists of row templates from tables and uses them to turn an edited predicate into one
 * that can be evaluated. Conversion walks the tree: compounds are rebuilt member by member, and a
 * comparison goes to the row that matches it best, if that row can convert. The rows used for
 * matching are built once for an item type and kept in m_templatesForMatching, under m_mutex.
 * Subclasses take part through the virtual methods, which supply the rows, the compound types and
 * the treatment of comparisons.
 */
#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

#include "Engine/PredicateEditorSupport/Rows/_KTConvertingRowTemplate.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/Format.h"
#include "Platform/Predicates/Rows/CompoundRowTemplate.h"
#include "Platform/System/Files.h"

namespace kestrune {

// The base class knows no item type. A subclass must override this before anything is matched,
// because rowTemplateBestMatchingPredicate requires a list that is not empty.
RowTemplates _KTRowTemplateFactory::rowTemplatesForItemType(const QString&) const
{
    return {};
}

// Both table methods ask this virtual method, so an override changes the compound row of either
// kind of table.
QList<CompoundType> _KTRowTemplateFactory::compoundPredicateTypes() const
{
    return { CompoundType::And, CompoundType::Or };
}

RowTemplates _KTRowTemplateFactory::rowTemplatesForRowTemplateFactoryTypes(std::span<const TableRow> table) const
{
    // With the compound row in front, the list is never empty when a separator has to be attached
    // to its last template.
    RowTemplates templates { std::make_shared<CompoundRowTemplate>(compoundPredicateTypes()) };
    for (const auto& [title, keyPath, builder] : table) {
        // A table may end with a row without a title, after which nothing is read.
        if (!title)
            break;
        // The marker is compared by its text, since equal literals need not share an address. It
        // is tested before the builder because a separator row needs none.
        if (qstrcmp(title, kKTSeparatorMenuItem) == 0)
            appendSeparator(templates);
        else if (builder)
            templates += builder(title, keyPath);
        else
            throw Exception(GenericException, "Bogus row template configuration");
    }
    return templates;
}

RowTemplates _KTRowTemplateFactory::rowTemplatesForListedRows(std::span<const ListedRow> table) const
{
    RowTemplates templates { std::make_shared<CompoundRowTemplate>(compoundPredicateTypes()) };
    for (const ListedRow& row : table) {
        // A row without a value name must carry a builder, which is called directly. Unlike the
        // other table, this one has no closing row, so each entry is read.
        if (row.valueName)
            templates += row.value ? trueRowTemplateWithName(row.title, row.keyPath, row.valueName)
                                   : falseRowTemplateWithName(row.title, row.keyPath, row.valueName);
        else
            templates += row.builder(row.title, row.keyPath);
        // This comes after the row's templates are added, so the separator falls behind the last
        // of them.
        if (row.isFollowedBySeparator)
            appendSeparator(templates);
    }
    return templates;
}

// The list is const but its templates are shared, so this changes the template itself for all who
// hold it. The last template must have a pop-up as its first view; otherwise no separator is
// added.
void _KTRowTemplateFactory::appendSeparator(const RowTemplates& templates)
{
    QList<RowControl>* views = templates.isEmpty() ? nullptr : &templates.last()->templateViews();
    if (requireParameter(views && !views->isEmpty() && views->first().kind == RowControl::Kind::PopUp,
            "[popup isKindOfClass:[NSPopUpButton class]]"))
        views->first().addSeparator();
}

RowTemplates _KTRowTemplateFactory::templatesForMatching(const QString& itemType) const
{
    // The lock ends with this if statement, so the virtual call below runs without it and an
    // override may take its time or come back here. Two threads may then both build a list for the
    // same type; the later insert replaces the earlier, and each caller keeps the list it built.
    if (const std::lock_guard lock(m_mutex); m_templatesForMatching.contains(itemType))
        return m_templatesForMatching.value(itemType);

    RowTemplates templates = rowTemplatesForItemType(itemType);
    const std::lock_guard lock(m_mutex);
    m_templatesForMatching.insert(itemType, templates);
    return templates;
}

std::shared_ptr<const RowTemplate> _KTRowTemplateFactory::rowTemplateBestMatchingPredicate(
    const Predicate& predicate, const QString& itemType) const
{
    const RowTemplates templates = templatesForMatching(itemType);
    requireParameter(!templates.isEmpty(), "rowTemplates != nil");
    return RowTemplate::bestMatch(templates, predicate);
}

std::optional<Predicate> _KTRowTemplateFactory::convertToEvaluationPredicateFromUIPredicate(
    const Predicate& predicate, const QString& itemType) const
{
    if (const Comparison* comparison = predicate.asComparison())
        return convertToEvaluationPredicateFromComparisonUIPredicate(*comparison, itemType);
    if (const Compound* compound = predicate.asCompound())
        return convertToEvaluationPredicateFromCompoundUIPredicate(*compound, itemType);
    return predicate;
}

// Keeps the compound's type and the order of its members. A member without a conversion stops the
// whole with an exception, because leaving it out would change the meaning: an And would match
// more, an Or less.
Predicate _KTRowTemplateFactory::convertToEvaluationPredicateFromCompoundUIPredicate(
    const Compound& compound, const QString& itemType) const
{
    Compound result { compound.type, {} };
    for (const Predicate& subpredicate : compound.subpredicates) {
        const auto converted = convertToEvaluationPredicateFromUIPredicate(subpredicate, itemType);
        if (!converted)
            failToConvert(subpredicate, itemType);
        result.subpredicates.append(*converted);
    }
    return result;
}

std::optional<Predicate> _KTRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(
    const Comparison& comparison, const QString& itemType) const
{
    const Predicate predicate = comparison;
    const auto row = rowTemplateBestMatchingPredicate(predicate, itemType);
    const auto* converter = dynamic_cast<const _KTConvertingRowTemplate*>(row.get());
    // The best match falls back to the first template when none claims the predicate, so the claim
    // is checked again here. Without a claim, or with a row that does not convert, the comparison
    // is returned as it is.
    if (!converter || row->matchForPredicate(predicate) <= 0)
        return predicate;
    return converter->convertToEvaluationPredicateFromUIPredicate(predicate);
}

// Each alternative is a copy with only its left side replaced, so operator, value and options stay
// the same. Joining the alternatives is left to the caller.
QList<Predicate> _KTRowTemplateFactory::comparisonOnEachKeyPath(
    const Comparison& comparison, std::span<const char* const> keyPaths)
{
    QList<Predicate> alternatives;
    for (const char* keyPath : keyPaths) {
        Comparison alternative = comparison;
        alternative.left = Expression::forKeyPath(keyPath);
        alternatives.append(alternative);
    }
    return alternatives;
}

std::optional<QString> _KTRowTemplateFactory::commonParentOfPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return std::nullopt;
    // By whole components: "/a/b" holds "/a/b/x" but not "/a/bc/y".
    QString parent = Files::parent(paths.first());
    // For "/a/b/x" and "/a/bc/y" the parent starts as "/a/b", does not hold the second path, and
    // climbs to "/a". A single path skips the loop and gives its own folder.
    for (const QString& path : paths.sliced(1)) {
        // The size test ends the climb at "/", which is one character long and has no folder above
        // it.
        while (parent.size() >= 2 && !Files::isInside(path, parent))
            parent = Files::parent(parent);
        if (parent.size() < 2)
            return parent;
    }
    return parent;
}

// The default argument for the place is evaluated where the call stands, so the message names the
// method and line that gave up, not this one.
void _KTRowTemplateFactory::failToConvert(
    const Predicate& predicate, const QString& itemType, std::source_location place)
{
    // Cuts the signature at its first parenthesis and keeps what follows the last "::", which
    // leaves the bare name of the method.
    const QString operation = QString(place.function_name()).section(u'(', 0, 0).section("::", -1);
    throw Exception(GenericException,
        formatString(
            "%s:%d Failed to convert predicate %@ with type %@", operation, place.line(), predicate, itemType));
}

} // namespace kestrune
