#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/Predicates/MetadataItem.h"

namespace kestrune {

/// The tree that the text of a metadata query is read into, and its test of one item. `MetadataQuery` describes the
/// text. It never changes once made, so any number of threads may test items with it at once.
class MetadataCondition {
public:
    enum class Operator { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    /// Nothing, and an error that says where, for a text that is no query.
    static std::optional<MetadataCondition> parse(const QString& text, Error* error = nullptr);

    static MetadataCondition constant(bool value);
    /// The children are tested from the cheapest to the dearest.
    static MetadataCondition allOf(std::vector<MetadataCondition> children);
    static MetadataCondition anyOf(std::vector<MetadataCondition> children);
    static MetadataCondition negation(MetadataCondition child);
    /// Without an attribute, the comparison is with every attribute that holds text. An attribute that is not known is
    /// one that no item has.
    struct Comparison {
        QString attributeName;
        Operator type = Operator::Equal;
        /// A number, or the text as it was written, wildcards and escapes included.
        Value value;
        bool ignoresCase = false;
        bool ignoresDiacritics = false;
        /// Whether a word of the attribute's text may match in place of the whole.
        bool matchesWords = false;
    };
    static MetadataCondition comparison(const Comparison& comparison);

    bool evaluate(MetadataItem& item) const;
    /// Of the dearest attribute that the test may read.
    int cost() const { return m_cost; }

private:
    enum class Kind { Constant, Comparison, And, Or, Not };
    struct Test;

    MetadataCondition(Kind kind, std::vector<MetadataCondition> children);

    Kind m_kind;
    bool m_constant = false;
    std::vector<MetadataCondition> m_children;
    std::shared_ptr<const Test> m_test;
    int m_cost = 0;
};

} // namespace kestrune
