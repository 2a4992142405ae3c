#pragma once

#include "Platform/Predicates/Rows/RowTemplate.h"

#include <QHash>

#include <mutex>
#include <source_location>
#include <span>

namespace kestrune {

/// The title of a row of a table that stands for a separator in the pop-up of properties.
inline constexpr char kKTSeparatorMenuItem[] = "kKTSeparatorMenuItem";

/// Decides which rows the predicate editor offers for the items of one application, and turns what was edited with
/// them (a UI predicate) into a predicate that can be evaluated.
///
/// Each subclass has one instance, its `sharedInstance()`. Safe on any thread.
class _KTRowTemplateFactory {
public:
    using Builder = RowTemplates (*)(const QString& name, const QString& keyPath);

    struct TableRow {
        const char* title = nullptr;
        const char* keyPath = nullptr;
        Builder builder = nullptr;
    };

    /// A row of a table that a factory builds in code: that of a builder, or, with a value name, the row of a flag
    /// that stands for one of its values ("Message is marked as" "flagged"). Either may divide the pop-up of
    /// properties after it.
    struct ListedRow {
        const char* title;
        const char* keyPath;
        Builder builder = nullptr;
        const char* valueName = nullptr;
        bool value = false;
        bool isFollowedBySeparator = false;

        static constexpr ListedRow rows(const char* title, const char* keyPath, Builder builder)
        {
            return { title, keyPath, builder };
        }
        static constexpr ListedRow flag(const char* title, const char* keyPath, const char* valueName, bool value)
        {
            return { title, keyPath, nullptr, valueName, value };
        }
        constexpr ListedRow withSeparator() const
        {
            ListedRow row = *this;
            row.isFollowedBySeparator = true;
            return row;
        }
    };

    virtual ~_KTRowTemplateFactory() = default;

    /// New templates. None for an item type that the factory does not know.
    virtual RowTemplates rowTemplatesForItemType(const QString& itemType) const;
    /// The compound row and then those of the table, up to a row without a title, which may end it. Throws a
    /// `GenericException` for a row without a builder.
    RowTemplates rowTemplatesForRowTemplateFactoryTypes(std::span<const TableRow> table) const;
    /// The compound row and then those of the table.
    RowTemplates rowTemplatesForListedRows(std::span<const ListedRow> table) const;
    /// The first template when none claims the predicate. An unknown item type is a programming error.
    std::shared_ptr<const RowTemplate> rowTemplateBestMatchingPredicate(
        const Predicate& predicate, const QString& itemType) const;

    /// Throws a `GenericException` when a part of a compound cannot be converted.
    std::optional<Predicate> convertToEvaluationPredicateFromUIPredicate(
        const Predicate& predicate, const QString& itemType) const;
    Predicate convertToEvaluationPredicateFromCompoundUIPredicate(
        const Compound& compound, const QString& itemType) const;
    /// Lets the row that claims the comparison convert it. A subclass first sees to the key paths that it treats in its
    /// own way.
    virtual std::optional<Predicate> convertToEvaluationPredicateFromComparisonUIPredicate(
        const Comparison& comparison, const QString& itemType) const;

    virtual QList<CompoundType> compoundPredicateTypes() const;
    static QList<PredicateOperator> numberPredicateOperatorTypes();
    static QList<PredicateOperator> stringPredicateOperatorTypes();

    // The builders. The name is the title of the row's first pop-up.

    static RowTemplates stringRowTemplatesWithName(const QString& name, const QString& keyPath);
    /// Offers only "contains".
    static RowTemplates longStringRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates boolRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates positiveIntegerRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates nonNegativeIntegerRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates fileSizeRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates pastDatesRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates pastOrFutureDatesRowTemplatesWithName(const QString& name, const QString& keyPath);
    static RowTemplates ratingRowTemplatesWithName(const QString& name, const QString& keyPath);

    static std::shared_ptr<RowTemplate> trueRowTemplateWithName(
        const QString& name, const QString& keyPath, const QString& valueName);
    static std::shared_ptr<RowTemplate> falseRowTemplateWithName(
        const QString& name, const QString& keyPath, const QString& valueName);
    static std::shared_ptr<RowTemplate> integerRowTemplateWithName(
        const QString& name, const QString& keyPath, int minimum);

    /// Divides the pop-up of properties after the last of the templates.
    static void appendSeparator(const RowTemplates& templates);

    /// "Is" or "is not" one of the constants, which the items name: the kinds of an application's enumeration.
    static std::shared_ptr<RowTemplate> constantsRowTemplateWithName(
        const QString& name, const QString& keyPath, QList<RowControl::Item> constants);
    /// An enumerator of a scripting dictionary as the application's objects give it: the number of its code.
    static RowControl::Item enumeratorItem(const char* title, const char (&code)[5]);

    /// The deepest folder that holds all of the items at the absolute paths, where a search for them can begin. Nothing
    /// for no paths.
    static std::optional<QString> commonParentOfPaths(const QStringList& paths);

    // The text of a metadata query (see `MetadataQuery`), for a predicate whose key paths are the names of metadata
    // attributes. Both are pure functions.

    /// Leaves out the compounds that hold nothing, and puts the one member that an `And` or an `Or` keeps in its
    /// place. Nothing when nothing is left.
    static std::optional<Predicate> _beaconryFriendlyPredicate(const Predicate& predicate);
    /// Throws an `InvalidArgumentException` that names what a query cannot say. Nothing, and no exception, when a
    /// comparison has an operator that the query can say only of texts, such as "contains" a number, and so for a
    /// compound with such a part.
    static std::optional<QString> generateMetadataDescriptionForPredicate(const std::optional<Predicate>& predicate);

protected:
    /// The comparison made on each of the key paths in turn, for "any content" of several properties.
    static QList<Predicate> comparisonOnEachKeyPath(
        const Comparison& comparison, std::span<const char* const> keyPaths);

    [[noreturn]] static void failToConvert(const Predicate& predicate, const QString& itemType,
        std::source_location place = std::source_location::current());

private:
    RowTemplates templatesForMatching(const QString& itemType) const;

    mutable std::mutex m_mutex;
    mutable QHash<QString, RowTemplates> m_templatesForMatching;
};

} // namespace kestrune
