/*
 * Decodes arbitrary bytes as a property list and encodes the root again unless it is nil.
 */
#include "Platform/Objects/PropertyList.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const Value root = PropertyList::decode(fuzz::bytes(data, size)); !root.isNil())
        PropertyList::encode(root);
    return 0;
}
