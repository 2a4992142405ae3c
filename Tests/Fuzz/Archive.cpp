#include "Platform/Objects/Archive.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

// Every registered type, predicates among them, makes its object from the state that the archive holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto value = Archive::decode(fuzz::bytes(data, size)))
        Archive::encode(*value);
    return 0;
}
