/*
 * Connects property list files and bytes with the XML and binary codecs. Each codec call runs
 * inside codeOrReport, which receives the error code for that direction and the caller's error.
 */
#include "Platform/Objects/PropertyList.h"

#include "Platform/Objects/Codecs/BinaryPropertyList.h"
#include "Platform/Objects/Codecs/Coding.h"
#include "Platform/Objects/Codecs/XmlPropertyList.h"
#include "Platform/System/Files.h"

namespace kestrune::PropertyList {

Value decode(const QByteArray& data, Error* error)
{
    // Data without the binary signature, empty data included, goes to the XML decoder.
    const bool isBinary = data.startsWith(BinaryPropertyList::signature);
    return codeOrReport(UnreadableData, error,
        [&] { return isBinary ? BinaryPropertyList::decode(data) : XmlPropertyList::decode(data); });
}

std::optional<QByteArray> encode(const Value& root, Format format, Error* error)
{
    return codeOrReport(UnwritableValue, error,
        [&] { return format == Format::Binary ? BinaryPropertyList::encode(root) : XmlPropertyList::encode(root); });
}

bool isEncodable(const Value& root, Error* error)
{
    return codeOrReport(UnwritableValue, error, [&] {
        XmlPropertyList::check(root);
        // Only the presence of a result counts here.
        return true;
    }).has_value();
}

Value readFile(const QString& path, Error* error)
{
    const auto data = Files::read(path, error);
    // After a failed read nothing is decoded, so the error from reading remains.
    return data ? decode(*data, error) : Value();
}

bool writeFile(const QString& path, const Value& root, Format format, Error* error)
{
    const auto data = encode(root, format, error);
    // Encoding comes first, so a tree that cannot be encoded leaves the file untouched.
    return data && Files::writeAtomically(path, *data, error);
}

} // namespace kestrune::PropertyList
