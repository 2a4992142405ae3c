#include "Platform/Predicates/SortDescriptor.h"

#include "Platform/Objects/Archive.h"
#include "Platform/Predicates/Expression.h"
#include "Platform/Predicates/TextComparison.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestrune {
namespace {

/// Values that have no order among themselves are sorted by this, which keeps the order consistent.
int rankOf(const Value& value)
{
    if (value.isNumber())
        return std::isnan(value.toReal()) ? 0 : 1;
    return value.isString() ? 2 : value.isDate() ? 3 : 0;
}

std::partial_ordering compareKeys(const Value& key, const Value& other, SortDescriptor::Collation collation)
{
    if (const int rank = rankOf(key), otherRank = rankOf(other); rank == 0 || rank != otherRank)
        return rank <=> otherRank;
    if (key.isString() && collation == SortDescriptor::Collation::LocalizedCaseInsensitive)
        return compareLocalizedIgnoringCase(key.toString(), other.toString()) <=> 0;
    return compareValues(key, other);
}

} // namespace

std::partial_ordering compareValues(const Value& value, const Value& other)
{
    if (value.isInteger() && other.isInteger())
        return value.toInteger() <=> other.toInteger();
    if (value.isNumber() && other.isNumber())
        return value.toReal() <=> other.toReal();
    if (value.isString() && other.isString())
        return value.toString().compare(other.toString()) <=> 0;
    if (value.isDate() && other.isDate())
        return value.toDate().toMSecsSinceEpoch() <=> other.toDate().toMSecsSinceEpoch();
    return value == other ? std::partial_ordering::equivalent : std::partial_ordering::unordered;
}

QList<qsizetype> SortDescriptor::sortedIndexes(const QList<Value>& items, const QList<SortDescriptor>& descriptors)
{
    QList<qsizetype> indexes(items.size());
    std::iota(indexes.begin(), indexes.end(), 0);

    std::vector<std::vector<Value>> keys;
    for (const SortDescriptor& descriptor : descriptors) {
        const Expression path = Expression::forKeyPath(descriptor.key);
        std::vector<Value>& column = keys.emplace_back();
        for (const Value& item : items)
            column.push_back(path.evaluate(item));
    }
    std::stable_sort(indexes.begin(), indexes.end(), [&](qsizetype first, qsizetype second) {
        for (qsizetype i = 0; i < descriptors.size(); ++i) {
            const auto order = compareKeys(keys[i][first], keys[i][second], descriptors[i].collation);
            if (std::is_neq(order))
                return std::is_lt(order) == descriptors[i].ascending;
        }
        return false;
    });
    return indexes;
}

QByteArray SortDescriptor::archive(const QList<SortDescriptor>& descriptors)
{
    Array entries;
    for (const auto& [key, ascending, collation] : descriptors)
        entries.append(Dictionary { { "key", key }, { "ascending", ascending }, { "collation", int(collation) } });
    return Archive::encode(entries).value_or(QByteArray());
}

std::optional<QList<SortDescriptor>> SortDescriptor::unarchive(const QByteArray& data, Error* error)
{
    const auto root = Archive::decodeOnly({}, data, error);
    if (!root)
        return {};

    bool isValid = root->isArray();
    QList<SortDescriptor> descriptors;
    for (const Value& entry : root->toArray()) {
        isValid = isValid && entry["key"].isString();
        descriptors.append({ entry["key"].toString(), entry["ascending"].toBool(),
            entry["collation"].toBool() ? Collation::LocalizedCaseInsensitive : Collation::Literal });
    }
    if (isValid)
        return descriptors;
    reportError(error, Error(PlatformErrorDomain, UnreadableData, "The data is not a sort order."));
    return {};
}

} // namespace kestrune
