#pragma once

#include "Platform/Objects/Range.h"
#include "Platform/Objects/Value.h"

#include <set>

// Operations on values, lists and dictionaries that the library and action bundles share. The kind tests, emptiness,
// equality and deep copies are members of Value, Array and Dictionary.

namespace kestrune {

using IndexSet = std::set<qsizetype>;

/// Equality chosen by the kinds of both sides: strings, arrays and dictionaries by content, descriptors as
/// `_isEqualToVantrelEventDescriptor` compares them (aliases of one file are equal, and so is a text to a list of it),
/// and any other pair as values. Nil equals nil.
bool _isEqualToObject(const Value& object, const Value& other);

/// The texts between the delimiters in a string, or in the joined elements of an array, in order. White space at
/// the start of a token is dropped, and so is an empty token. Takes linear time.
QStringList tokensBetweenBeginningDelimiter(const Value& text, const QString& beginning, const QString& end);

/// A copy in which the target is replaced in a string, in the strings directly in an array, and in the values of a
/// dictionary at any depth.
Value _replaceOccurrencesOfString(const Value& value, const QString& target, const QString& replacement);

Array arrayByReversingObjects(const Array& array);
bool containsObjectIdenticalTo(const Array& array, const Value& object);
bool containsAllObjectsIdenticalTo(const Array& array, const Array& objects);
/// Objects that are not in the array are skipped.
IndexSet indicesOfObjectsIdenticalTo(const Array& array, const Array& objects);
/// By equality. An object that is not in the array is a programming error.
IndexSet indexSetOfObjects(const Array& array, const Array& objects);
bool containsAnyOf(const Array& array, const Array& objects);
bool hasShallowIntersection(const Array& array, const Array& objects);
/// Those of the objects, in their order, that the array contains.
Array getShallowIntersection(const Array& array, const Array& objects);

/// Where the text occurs, in any case, within the first of the strings that holds it.
Range firstRangeOfString(const QStringList& strings, const QString& text);

/// Takes the other dictionary's values for the keys that the first already has.
void overwriteEntriesFromDictionary(Dictionary dictionary, const Dictionary& otherDictionary);

bool isContiguousSet(const IndexSet& indexes);

} // namespace kestrune
