/*
 * Compares, searches and rewrites dynamically typed values and lists. The searches come in two
 * families: one matches by identity through a shared index helper, the other by the equality of
 * Array, so the same arguments can give different answers. Index results are ordered sets, which
 * merge duplicates. The rewriting functions build new containers and leave their input as it was.
 */
#include "Engine/Core/KTCollectionExtensions.h"

#include "Engine/Core/KTDescriptorExtensions.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Format.h"

namespace kestrune {
namespace {

// Gives the position of the first identical element, or -1, so later duplicates are not reported.
qsizetype indexOfIdentical(const Array& array, const Value& object)
{
    const QList<Value> items = array.items();
    const auto found = std::ranges::find_if(items, [&](const Value& item) { return item.isIdenticalTo(object); });
    return found == items.end() ? -1 : found - items.begin();
}

QStringList scanTokens(QStringView text, const QString& beginning, const QString& end)
{
    QStringList tokens;
    // With "<" and ">" the text "<a> < >" gives one token, "a": the second pair holds a space,
    // which is skipped, so stop equals start and nothing is added. A beginning delimiter inside a
    // token is ordinary text, so "<<a>" gives "<a".
    for (qsizetype start = text.indexOf(beginning); start >= 0; start = text.indexOf(beginning, start)) {
        start += beginning.size();
        while (start < text.size() && text[start].isSpace())
            ++start;
        const qsizetype stop = text.indexOf(end, start);
        // Without a further end delimiter no later token can close either, so the scan ends here
        // and the unclosed text is dropped.
        if (stop < 0)
            break;
        if (stop > start)
            tokens.append(text.sliced(start, stop - start).toString());
        start = stop;
    }
    return tokens;
}

} // namespace

bool _isEqualToObject(const Value& object, const Value& other)
{
    // The kinds are tested in pairs. A pair of mixed kinds, such as a string and an array, passes
    // these tests and reaches the plain value comparison at the end.
    if (object.isString() && other.isString())
        return object.toString() == other.toString();
    if ((object.isArray() && other.isArray()) || (object.isDictionary() && other.isDictionary()))
        return object == other;
    const auto descriptor = object.as<Descriptor>();
    const auto otherDescriptor = other.as<Descriptor>();
    if (descriptor && otherDescriptor)
        return _isEqualToVantrelEventDescriptor(*descriptor, *otherDescriptor);
    return object == other;
}

QStringList tokensBetweenBeginningDelimiter(const Value& text, const QString& beginning, const QString& end)
{
    // An empty beginning delimiter would match without moving forward, and the scan might never
    // finish.
    if (beginning.isEmpty() || end.isEmpty())
        return {};
    const QString joined = text.isArray() ? text.toArray().join() : text.toString();
    return beginning == end ? joined.split(beginning, Qt::SkipEmptyParts) : scanTokens(joined, beginning, end);
}

Value _replaceOccurrencesOfString(const Value& value, const QString& target, const QString& replacement)
{
    if (target.isEmpty())
        return value;
    if (value.isString())
        return value.toString().replace(target, replacement);

    if (value.isArray()) {
        Array replaced;
        // Only strings directly in the array change, while dictionary entries recurse. Replacing
        // "a" by "b" in { k: ["a", ["a"]] } gives { k: ["b", ["a"]] }.
        for (const Value& item : value.toArray())
            replaced.append(item.isString() ? _replaceOccurrencesOfString(item, target, replacement) : item);
        return replaced;
    }
    if (value.isDictionary()) {
        Dictionary replaced;
        for (const auto& [key, entry] : value.toDictionary())
            replaced.set(key, _replaceOccurrencesOfString(entry, target, replacement));
        return replaced;
    }
    return value;
}

Array arrayByReversingObjects(const Array& array)
{
    QList<Value> items = array.items();
    std::ranges::reverse(items);
    return Array(items);
}

bool containsObjectIdenticalTo(const Array& array, const Value& object)
{
    return indexOfIdentical(array, object) >= 0;
}

bool containsAllObjectsIdenticalTo(const Array& array, const Array& objects)
{
    // An empty list of objects gives true here, whereas containsAnyOf gives false for one.
    return std::ranges::all_of(objects, [&](const Value& object) { return containsObjectIdenticalTo(array, object); });
}

IndexSet indicesOfObjectsIdenticalTo(const Array& array, const Array& objects)
{
    // Equal positions merge, so the set can be smaller than the list of objects: an object listed
    // twice yields one index.
    IndexSet indexes;
    for (const Value& object : objects) {
        if (const qsizetype index = indexOfIdentical(array, object); index >= 0)
            indexes.insert(index);
    }
    return indexes;
}

IndexSet indexSetOfObjects(const Array& array, const Array& objects)
{
    IndexSet indexes;
    for (const Value& object : objects) {
        if (const qsizetype index = array.indexOf(object); index >= 0)
            indexes.insert(index);
        else
            assertionFailure(formatString("anObject(%@) not found in array(%@)", object, array));
    }
    return indexes;
}

bool containsAnyOf(const Array& array, const Array& objects)
{
    return std::ranges::any_of(objects, [&](const Value& object) { return array.contains(object); });
}

bool hasShallowIntersection(const Array& array, const Array& objects)
{
    return containsAnyOf(array, objects);
}

Array getShallowIntersection(const Array& array, const Array& objects)
{
    // Duplicates among the objects are kept: [a, b] against [b, b] gives [b, b].
    Array shared;
    for (const Value& object : objects) {
        if (array.contains(object))
            shared.append(object);
    }
    return shared;
}

Range firstRangeOfString(const QStringList& strings, const QString& text)
{
    for (const QString& string : strings) {
        // The index counts within the matching string, and the result does not tell which string
        // that was: "WO" in { "One", "Two" } gives index 1 and length 2. An empty text would match
        // at 0, so it is excluded and counts as not found.
        if (const qsizetype index = string.indexOf(text, 0, Qt::CaseInsensitive); index >= 0 && !text.isEmpty())
            return { index, text.size() };
    }
    return { Range::notFound, 0 };
}

void overwriteEntriesFromDictionary(Dictionary dictionary, const Dictionary& otherDictionary)
{
    for (const auto& [key, value] : otherDictionary) {
        if (dictionary.containsKey(key))
            dictionary.set(key, value);
    }
}

bool isContiguousSet(const IndexSet& indexes)
{
    // The set is sorted and has no duplicates, so its span equals its size exactly when there is
    // no gap: { 3, 4, 5 } spans 3 and has 3 entries, { 3, 5 } spans 3 and has 2.
    return indexes.empty() || *indexes.rbegin() - *indexes.begin() + 1 == std::ssize(indexes);
}

} // namespace kestrune
