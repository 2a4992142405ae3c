#include "Platform/Objects/Codecs/BinaryPropertyList.h"
#include "Platform/Objects/PropertyList.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

// A binary property list is read whole as a document or the defaults, and a node at a time as the action cache.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    PropertyList::decode(input);

    const auto root = BinaryPropertyList::Node::root(input);
    if (!root)
        return 0;
    BinaryPropertyList::Node::Scalars scalars;
    for (const auto& entry : root->entries()) {
        entry.value(scalars);
        for (const auto& inner : entry.entries())
            inner.value();
    }
    (*root)["Locations"].value();
    return 0;
}
