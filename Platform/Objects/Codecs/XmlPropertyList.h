#pragma once

#include "Platform/Objects/Value.h"

/// The XML form of a property list. Both functions throw a `CodingFault`.
namespace kestrune::XmlPropertyList {

Value decode(const QByteArray& data);
QByteArray encode(const Value& root);

} // namespace kestrune::XmlPropertyList
