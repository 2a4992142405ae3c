#pragma once

#include "Platform/Scripting/FourCharCode.h"

// The codes that descriptors are made of. They are stored and sent between processes, so they are fixed.

namespace kestrune {

namespace DescriptorType {
inline constexpr FourCharCode Null = "null";
inline constexpr FourCharCode Boolean = "bool";
inline constexpr FourCharCode Integer = "long";
inline constexpr FourCharCode Real = "doub";
inline constexpr FourCharCode Text = "utxt";
inline constexpr FourCharCode PlainText = "TEXT";
inline constexpr FourCharCode Date = "ldt ";
inline constexpr FourCharCode Data = "tdta";
inline constexpr FourCharCode List = "list";
inline constexpr FourCharCode Record = "reco";
/// A file that existed when the descriptor was made.
inline constexpr FourCharCode Alias = "alis";
/// A place for a file, which need not exist.
inline constexpr FourCharCode File = "furl";
inline constexpr FourCharCode Type = "type";
inline constexpr FourCharCode Enumerator = "enum";
inline constexpr FourCharCode Specifier = "obj ";
/// The outermost container of a specifier. Applications run in this process, so it holds a name, not a number.
inline constexpr FourCharCode Application = "psn ";
inline constexpr FourCharCode Event = "aevt";
} // namespace DescriptorType

namespace Keyword {
inline constexpr FourCharCode Want = "want";
inline constexpr FourCharCode From = "from";
inline constexpr FourCharCode Form = "form";
inline constexpr FourCharCode KeyData = "seld";
inline constexpr FourCharCode EventClass = "evcl";
inline constexpr FourCharCode EventID = "evid";
inline constexpr FourCharCode DirectParameter = "----";
} // namespace Keyword

/// How a specifier picks its object from the container.
namespace KeyForm {
/// From 1; a negative index counts from the end.
inline constexpr FourCharCode Index = "indx";
inline constexpr FourCharCode Name = "name";
inline constexpr FourCharCode ID = "ID  ";
/// The object that a property holds; the key is the property's code as a type.
inline constexpr FourCharCode Property = "prop";
} // namespace KeyForm

namespace ClassCode {
inline constexpr FourCharCode Application = "capp";
inline constexpr FourCharCode Item = "cobj";
inline constexpr FourCharCode Property = "prop";
inline constexpr FourCharCode Number = "nmbr";
inline constexpr FourCharCode MissingValue = "msng";
} // namespace ClassCode

namespace PropertyCode {
inline constexpr FourCharCode Name = "pnam";
inline constexpr FourCharCode ID = "ID  ";
inline constexpr FourCharCode Class = "pcls";
} // namespace PropertyCode

namespace EventCode {
inline constexpr FourCharCode CoreClass = "aevt";
/// Runs a script's run handler.
inline constexpr FourCharCode OpenApplication = "oapp";
inline constexpr FourCharCode DataClass = "core";
inline constexpr FourCharCode Get = "getd";
inline constexpr FourCharCode Set = "setd";
} // namespace EventCode

} // namespace kestrune
