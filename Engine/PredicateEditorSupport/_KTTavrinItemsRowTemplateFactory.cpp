/*
 * Offers the rows of criteria for files and folders, and converts what is edited in them into
 * predicates on metadata attributes. The key path links the two halves: a row stores its
 * comparison under a name such as "fileSize", and the conversion picks the attribute or the
 * special treatment by that name, so a new row needs its key path known there too. The kinds are
 * stored as positions in one table, which both the pop-up and the conversion read. The tables and
 * lists kept here are built once and not changed afterwards.
 */
#include "Engine/PredicateEditorSupport/_KTTavrinItemsRowTemplateFactory.h"

#include "Engine/PredicateEditorSupport/Rows/_KTFileLabelRowTemplate.h"
#include "Engine/PredicateEditorSupport/Rows/_KTPrefixLabeledRowTemplate.h"
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Predicates/MetadataItem.h"
#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QHash>

namespace kestrune {
namespace {

using enum PredicateOperator;
namespace Attribute = MetadataAttributeName;

/// In the order of their numbers, which are stored. "any" stands for every item.
constexpr std::pair<const char*, const char*> kindsAndTypes[] = {
    { "any", nullptr },
    { "application", TypeId::Application },
    { "document", TypeId::Content },
    { "folder", TypeId::Folder },
    { "image", TypeId::Image },
    { "movie", TypeId::Movie },
    { "music", TypeId::Audio },
    { "PDF", TypeId::PDF },
    { "presentation", TypeId::Presentation },
    { "text", TypeId::Text },
};

// Key paths for which the conversion swaps the left side and keeps operator, value, options and
// modifier: "fileSize" `Greater` 1000 becomes the same comparison on `Attribute::FSSize`.
constexpr std::pair<const char*, const char*> attributesOfKeyPaths[] = {
    { "name", Attribute::FSName },
    { "lastUsedDate", Attribute::LastUsedDate },
    { "modifiedDate", Attribute::ContentModificationDate },
    { "createdDate", Attribute::FSCreationDate },
    { "kind", Attribute::Kind },
    { "fileSize", Attribute::FSSize },
    { "anyKeyword", Attribute::Keywords },
    { "label", Attribute::FSLabel },
};

// Has the form that the table of rows calls for, a function of title and key path that returns a
// list, here with a single template.
RowTemplates fileLabelRowTemplatesWithName(const QString& name, const QString& keyPath)
{
    return { std::make_shared<_KTFileLabelRowTemplate>(name, keyPath) };
}

// Takes the comparison by value, so the change of its left side does not reach the caller's.
Predicate withLeft(Comparison comparison, Expression left)
{
    comparison.left = std::move(left);
    return comparison;
}

Predicate withKeyPath(const Comparison& comparison, const QString& keyPath)
{
    return withLeft(comparison, Expression::forKeyPath(keyPath));
}

/// Any attribute, or the text of the file, holds the text.
Predicate anyContentPredicate(const Comparison& comparison)
{
    // Other operators are applied as they were chosen, with their own options, to both places.
    if (comparison.type != Contains)
        return Predicate::anyOf(
            { withLeft(comparison, Expression::forAnyKey()), withKeyPath(comparison, Attribute::TextContent) });
    // A word that begins with the text, as a search of metadata finds it best.
    const Comparison beginning { .left = {},
        .type = BeginsWith,
        .right = comparison.right,
        .options = IgnoringCaseAndDiacritics,
        .modifier = PredicateModifier::Any };
    // For "rep" this asks for a word beginning with "rep" in any attribute or in the text of the
    // file. `BeginsWith` is among the operators that a metadata query accepts with the any-key
    // expression.
    return Predicate::anyOf(
        { withLeft(beginning, Expression::forAnyKey()), withKeyPath(beginning, Attribute::TextContent) });
}

/// The operator applies to the extension itself, so "is c" finds "a.c" and not "a.doc". One typed with its dot matches
/// nothing, so that the user learns to type "pdf".
Predicate fileExtensionPredicate(const Comparison& comparison)
{
    const Value extension = _KTPredicateUtilities::valueForPredicate(comparison);
    // A dot anywhere counts, not just a leading one, so "tar.gz" gives the constant false as well.
    if (extension.toString().contains(u'.'))
        return Predicate::constant(false);
    return withKeyPath(comparison, Attribute::FSExtension);
}

} // namespace

// Made on first use, which the language guards against several threads, and never deleted, so the
// reference stays valid even while the program exits.
const _KTTavrinItemsRowTemplateFactory& _KTTavrinItemsRowTemplateFactory::sharedInstance()
{
    static const auto* const factory = new _KTTavrinItemsRowTemplateFactory;
    return *factory;
}

const QStringList& _KTTavrinItemsRowTemplateFactory::kinds()
{
    // Built once from the table. The position of a title is the number stored for its kind: "any"
    // is 0, "folder" 3 and "text" 9.
    static const QStringList titles = [] {
        QStringList list;
        for (const auto& [title, type] : kindsAndTypes)
            list.append(title);
        return list;
    }();
    return titles;
}

QList<CompoundType> _KTTavrinItemsRowTemplateFactory::compoundPredicateTypes() const
{
    return { CompoundType::And, CompoundType::Or, CompoundType::Not };
}

RowTemplates _KTTavrinItemsRowTemplateFactory::rowTemplatesForItemType(const QString& itemType) const
{
    // Other item types get an empty list, not an error.
    return itemType == TypeId::CocoaPath ? rowTemplatesForTavrinItems() : RowTemplates();
}

RowTemplates _KTTavrinItemsRowTemplateFactory::rowTemplatesForTavrinItems() const
{
    // Title, key path and the function that makes the templates. The key path must be one that
    // `_convertToEvaluationPredicateFromPathComparisonUIPredicate` knows, otherwise converting the
    // row's criterion fails.
    static constexpr TableRow table[] = {
        { "Any content", "anyContent", longStringRowTemplatesWithName },
        { kKTSeparatorMenuItem },
        { "Name", "name", stringRowTemplatesWithName },
        { "Kind", "kind", tavrinItemsKindRowTemplatesWithName },
        { "Date last opened", "lastUsedDate", pastDatesRowTemplatesWithName },
        { "Date last modified", "modifiedDate", pastDatesRowTemplatesWithName },
        { "Date created", "createdDate", pastDatesRowTemplatesWithName },
        { "Size", "fileSize", fileSizeRowTemplatesWithName },
        { "Label", "label", fileLabelRowTemplatesWithName },
        { "File extension", "fileExtension", stringRowTemplatesWithName },
        { "Any keyword", "anyKeyword", stringRowTemplatesWithName },
    };
    return rowTemplatesForRowTemplateFactoryTypes(table);
}

std::shared_ptr<RowTemplate> _KTTavrinItemsRowTemplateFactory::rowTemplatesWithLeftPopupName(const QString& name,
    const QString& keyPath, const QList<PredicateOperator>& operators, const QStringList& names,
    const QList<Value>& values)
{
    // Names and values are paired by position in the loop below, so a shorter list of values would
    // be read past its end. An unmet condition gives null instead of a template.
    if (!requireParameter(!keyPath.isEmpty(), "keyPath") || !requireParameter(!operators.isEmpty(), "operators")
        || !requireParameter(names.size() == values.size(), "[names count] == [values count]"))
        return nullptr;
    QList<RowControl::Item> items;
    for (qsizetype index = 0; index < names.size(); ++index)
        items.append({ names[index], values[index] });
    return std::make_shared<ComparisonRowTemplate>(
        QList<RowControl::Item> { { name, keyPath } }, operators, RowControl::popUp(items));
}

// Both templates share the title and the key path, and differ in what they store: the pop-up a
// number, the text field a string. The conversion tells them apart by that type alone.
RowTemplates _KTTavrinItemsRowTemplateFactory::tavrinItemsKindRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    QList<Value> numbers;
    // The values are the positions in `kinds()`, so inserting a kind anywhere but at the end would
    // change the meaning of numbers already stored.
    for (qsizetype number = 0; number < kinds().size(); ++number)
        numbers.append(number);
    const ComparisonRowTemplate other({ { name, keyPath } }, { Equal, NotEqual }, RowControl::text());
    return { rowTemplatesWithLeftPopupName(name, keyPath, { Equal, NotEqual }, kinds(), numbers),
        std::make_shared<_KTPrefixLabeledRowTemplate>(other, "other") };
}

// Gives nothing if the comparison is not on "kind", has an operator other than the two of the row,
// or holds a value that stands for no kind.
std::optional<Predicate> _KTTavrinItemsRowTemplateFactory::tavrinItemsKindEvaluationPredicateForUIPredicate(
    const Comparison& kind)
{
    if (!requireParameter(kind.keyPath() == u"kind", "[[[kindPredicate leftExpression] keyPath] isEqual:@\"kind\"]")
        || !requireParameter(kind.type == Equal || kind.type == NotEqual,
            "operator == NSEqualToPredicateOperatorType || operator == NSNotEqualToPredicateOperatorType"))
        return std::nullopt;

    const Value& value = kind.constantValue();
    // A typed name is compared with the kind as the user reads it, on any of its words, and
    // without regard to case or diacritics.
    if (value.isString())
        return Predicate::compare(Attribute::Kind, kind.type, value, IgnoringCaseAndDiacritics, PredicateModifier::Any);
    // A value that is neither text nor number becomes -1, which the range check below turns into
    // nothing.
    const qint64 number = value.isNumber() ? value.toInteger() : -1;
    // "any" has no type to search for: being of any kind is true of every item, and not being of
    // any kind is true of none.
    if (number == 0)
        return Predicate::constant(kind.type == Equal);
    // A number that no kind has comes from a damaged document, and is nothing to search for.
    if (number < 1 || number >= qint64(std::size(kindsAndTypes)))
        return std::nullopt;
    // Number 4 is "image", so this compares the type tree with `TypeId::Image`. The tree also
    // lists the broader types an item conforms to, so a JPEG file is found as an image.
    return Predicate::compare(Attribute::ContentTypeTree, kind.type, kindsAndTypes[number].second);
}

std::optional<Predicate> _KTTavrinItemsRowTemplateFactory::_convertToEvaluationPredicateFromPathComparisonUIPredicate(
    const Comparison& comparison)
{
    // Filled on the first call and only read after that, so it needs no lock. It is never deleted.
    static const auto* const attributes = [] {
        auto* map = new QHash<QString, QString>;
        for (const auto& [keyPath, attribute] : attributesOfKeyPaths)
            map->insert(keyPath, attribute);
        return map;
    }();

    const QString keyPath = comparison.keyPath();
    // Must come before the lookup, since the table lists this key path too. A stored number means
    // nothing to the attribute of the kind's name.
    if (keyPath == u"kind")
        return tavrinItemsKindEvaluationPredicateForUIPredicate(comparison);
    if (const auto found = attributes->find(keyPath); found != attributes->end())
        return withKeyPath(comparison, *found);
    if (keyPath == u"anyContent")
        return anyContentPredicate(comparison);
    if (keyPath == u"fileExtension")
        return fileExtensionPredicate(comparison);
    // An unknown key path is reported as nothing here, and the caller turns that into an
    // exception.
    return std::nullopt;
}

std::optional<Predicate> _KTTavrinItemsRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(
    const Comparison& comparison, const QString& itemType) const
{
    // Another item type is not an error, so it gives nothing, whereas a file criterion that cannot
    // be converted throws.
    if (itemType != TypeId::CocoaPath)
        return std::nullopt;
    // The base class goes first, while the comparison still has the key path of the row. The
    // attributes are put in afterwards, at each leaf of what it returns.
    const auto expanded
        = _KTRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(comparison, itemType);

    // The rows that expand their criteria give a comparison, or a compound of comparisons on their key path.
    const std::function<Predicate(const Predicate&)> onAttributes = [&](const Predicate& predicate) -> Predicate {
        // A constant has no key path to convert. It must be caught before the code below, which
        // takes what is left to be a comparison.
        if (predicate.asConstant())
            return predicate;
        if (const Compound* compound = predicate.asCompound()) {
            Compound converted { compound->type, {} };
            // Each part gives exactly one converted part or throws, so the compound keeps its
            // type, order and number of parts.
            for (const Predicate& subpredicate : compound->subpredicates)
                converted.subpredicates.append(onAttributes(subpredicate));
            return converted;
        }
        const auto converted = _convertToEvaluationPredicateFromPathComparisonUIPredicate(*predicate.asComparison());
        // `failToConvert` must not return, as the next line dereferences the result.
        if (!converted)
            failToConvert(predicate, itemType);
        return *converted;
    };
    if (!expanded)
        failToConvert(comparison, itemType);
    return onAttributes(*expanded);
}

} // namespace kestrune
