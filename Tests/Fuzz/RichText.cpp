/*
 * Decodes arbitrary bytes as rich text and discards the result.
 */
#include "Platform/Objects/Codecs/RichText.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    decodeRichText(fuzz::bytes(data, size));
    return 0;
}
