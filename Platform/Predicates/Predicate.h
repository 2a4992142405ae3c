#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/Predicates/Expression.h"
#include "Platform/Predicates/TextComparison.h"

namespace kestrune {

class Predicate;

// The numbers of these three enumerations are stored.

enum class PredicateOperator {
    Less = 0,
    LessOrEqual = 1,
    Greater = 2,
    GreaterOrEqual = 3,
    Equal = 4,
    NotEqual = 5,
    /// The whole text matches a regular expression.
    Matches = 6,
    /// The whole text matches a pattern with "*" and "?", in which a backslash takes the next character as it is.
    Like = 7,
    BeginsWith = 8,
    EndsWith = 9,
    /// `Contains` with its sides exchanged.
    In = 10,
    /// One of `DateComparisons`, by its name. Any other name never holds.
    CustomSelector = 11,
    /// A text holds a text, or an array an element.
    Contains = 99,
    /// Within an array of two bounds, both included.
    Between = 100,
};

/// With `All` and `Any` the left side is a list, whose elements are compared. A lone value is a list of one.
enum class PredicateModifier { Direct = 0, All = 1, Any = 2 };

enum class CompoundType { Not = 0, And = 1, Or = 2 };

/// Values of kinds that cannot be compared, a missing value among them, satisfy no operator but `NotEqual`.
struct Comparison {
    Expression left;
    PredicateOperator type = PredicateOperator::Equal;
    Expression right;
    TextOptions options = {};
    PredicateModifier modifier = PredicateModifier::Direct;
    QString customSelector = {};
    /// Lets the maker of a comparison know it again. It is stored, and has no bearing on the result.
    QString mark = {};

    /// These are empty and nil when the side is of another kind.
    QString keyPath() const { return left.keyPath(); }
    const Value& constantValue() const { return right.constantValue(); }

    bool evaluate(const Value& object) const;
    bool operator==(const Comparison&) const = default;
};

/// An empty `And` holds and an empty `Or` does not. `Not` holds when none of its subpredicates does.
struct Compound {
    CompoundType type = CompoundType::And;
    QList<Predicate> subpredicates;

    bool operator==(const Compound& other) const;
};

/// A condition on an object: a constant, a comparison or a compound. It never changes, is cheap to copy, can travel in
/// a Value, and is safe on any thread. It is put together from values and is never read from text.
class Predicate {
public:
    static constexpr char boxedName[] = "Predicate";

    Predicate(Comparison comparison);
    Predicate(Compound compound);
    static Predicate constant(bool value);
    /// The value at a key path against a constant.
    static Predicate compare(const QString& keyPath, PredicateOperator type, const Value& value,
        TextOptions options = {}, PredicateModifier modifier = PredicateModifier::Direct);
    static Predicate custom(const QString& keyPath, const QString& selector, const Value& argument);
    static Predicate allOf(QList<Predicate> subpredicates);
    static Predicate anyOf(QList<Predicate> subpredicates);
    static Predicate negation(Predicate predicate);

    /// Exactly one of these answers. The pointers last as long as the predicate or a copy of it.
    std::optional<bool> asConstant() const;
    const Comparison* asComparison() const;
    const Compound* asCompound() const;

    bool evaluate(const Value& object) const;
    /// The items for which it holds, in their order.
    template <class T> QList<T> filter(QList<T> items) const
    {
        items.removeIf([this](const T& item) { return !evaluate(item); });
        return items;
    }
    /// Whether a comparison at any depth has this key path on either side.
    bool usesKeyPath(const QString& keyPath) const;

    /// For people to read: `name CONTAINS[cd] "report" AND size > 1024`.
    QString format() const;
    QString description() const { return format(); }
    bool operator==(const Predicate& other) const;

    /// Nothing when a constant cannot be archived.
    std::optional<QByteArray> archive(Error* error = nullptr) const;
    /// Nothing, and an error, for data that is not the archive of a predicate.
    static std::optional<Predicate> unarchive(const QByteArray& data, Error* error = nullptr);
    Value archivedState() const;
    static Value fromArchivedState(const Value& state);

private:
    using Content = std::variant<bool, Comparison, Compound>;
    explicit Predicate(std::shared_ptr<const Content> content) : m_content(std::move(content)) { }

    std::shared_ptr<const Content> m_content;
};

std::ostream& operator<<(std::ostream& stream, const Predicate& predicate);

} // namespace kestrune
