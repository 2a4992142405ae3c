#pragma once

#include "Platform/Objects/Value.h"

/// The binary form of a property list: a signature, numbered objects, a table of their offsets, and a trailer that
/// describes the table. Both functions throw a `CodingFault`.
namespace kestrune::BinaryPropertyList {

inline constexpr char signature[] = "bplist00";

Value decode(const QByteArray& data);
QByteArray encode(const Value& root);

} // namespace kestrune::BinaryPropertyList
