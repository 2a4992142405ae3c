#pragma once

#include "Platform/Objects/Value.h"

/// The work of the built-in conversion actions. "Strings", "paths" and "URLs" are arrays; "texts", "aliases" and
/// "objects" are descriptors. An item that cannot be converted is dropped, as is a path at which there is no file.
/// None of them fails: unusable input gives nil or an empty list. Safe on any thread.
namespace kestrune::KTValueConversions {

Value unchanged(const Value& input);

// From descriptors.

Value descriptorToValue(const Value& input);
Value aliasesToPaths(const Value& input);
Value textsToAliases(const Value& input);
/// Takes aliases too.
Value textsToURLs(const Value& input);
/// Also keeps the items that are URLs already.
Value objectsToURLs(const Value& input);
/// An object that has no text gives its human-readable name.
Value objectsToTexts(const Value& input);
/// Each text as a complete URL.
Value textsToURLTexts(const Value& input);

// From strings and paths.

Value valueToDescriptor(const Value& input);
/// A string may be a path or a file URL.
Value stringsToPaths(const Value& input);
Value stringsToURLs(const Value& input);
/// Nil when none of the strings names a file.
Value stringsToAliases(const Value& input);
Value stringsToAttributedStrings(const Value& input);
Value attributedStringsToStrings(const Value& input);
Value itemsToPaths(const Value& input);
Value pathsToTexts(const Value& input);

// From URLs.

Value urlsToStrings(const Value& input);
Value urlsToTexts(const Value& input);
/// The same, but nil for empty input.
Value someURLsToTexts(const Value& input);
Value urlsToPaths(const Value& input);
/// Nil when any of the local files is missing.
Value urlsToAliases(const Value& input);

} // namespace kestrune::KTValueConversions
