#pragma once

#include "Platform/Objects/Value.h"

/// The XML form of a property list. All three functions throw a `CodingFault`.
namespace kestrune::XmlPropertyList {

Value decode(const QByteArray& data);
QByteArray encode(const Value& root);
/// Throws what `encode` would, without writing anything.
void check(const Value& root);

} // namespace kestrune::XmlPropertyList
