#pragma once

#include "Platform/Objects/Error.h"

#include <compare>

namespace kestrune {

/// The order of two numbers, texts or dates. Other values are equivalent when equal, and else unordered.
std::partial_ordering compareValues(const Value& value, const Value& other);

/// One key of a sort order. A missing value counts as less than any other. Safe on any thread.
struct SortDescriptor {
    /// How texts are compared. The numbers are stored.
    enum class Collation { Literal = 0, LocalizedCaseInsensitive = 1 };

    /// A key path.
    QString key;
    bool ascending = true;
    Collation collation = Collation::Literal;

    /// Ascending, as a person would sort names.
    static SortDescriptor alphabetical(const QString& key)
    {
        return { key, true, Collation::LocalizedCaseInsensitive };
    }

    /// Later descriptors break the ties of earlier ones, and items that still tie keep their order. Each key of each
    /// item is read once.
    template <class T> static QList<T> sorted(const QList<T>& items, const QList<SortDescriptor>& descriptors)
    {
        QList<T> result;
        result.reserve(items.size());
        for (const qsizetype index : sortedIndexes(QList<Value>(items.begin(), items.end()), descriptors))
            result.append(items.at(index));
        return result;
    }
    static QList<qsizetype> sortedIndexes(const QList<Value>& items, const QList<SortDescriptor>& descriptors);

    static QByteArray archive(const QList<SortDescriptor>& descriptors);
    /// Nothing, and an error, for data that `archive` did not make.
    static std::optional<QList<SortDescriptor>> unarchive(const QByteArray& data, Error* error = nullptr);

    bool operator==(const SortDescriptor&) const = default;
};

} // namespace kestrune
