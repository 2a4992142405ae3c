#pragma once

#include "Platform/Objects/Error.h"

/// Reads and writes property lists: trees of strings, numbers, booleans, dates, data, arrays and dictionaries.
///
/// Input is never trusted. Damaged, cyclic or too deeply nested data gives nil and an error.
namespace kestrune::PropertyList {

enum class Format { Xml, Binary };

inline constexpr int maximumDepth = 256;

/// Reads either format.
Value decode(const QByteArray& data, Error* error = nullptr);
/// Fails for a tree that holds any other kind of value; the error's failure reason names it.
std::optional<QByteArray> encode(const Value& root, Format format = Format::Xml, Error* error = nullptr);
/// Whether `encode` would succeed in the XML form, found without writing; with the error it would give.
bool isEncodable(const Value& root, Error* error = nullptr);

/// A file that cannot be opened gives an error in `PosixErrorDomain`, so `ENOENT` tells "missing" from "damaged".
Value readFile(const QString& path, Error* error = nullptr);
/// Atomic and synced. The folder must exist.
bool writeFile(const QString& path, const Value& root, Format format = Format::Xml, Error* error = nullptr);

} // namespace kestrune::PropertyList
