#include "Platform/Stores/Contacts/VCard.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

// The store reads each card's lines as text, and names and addresses as their parts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto cards = parseVCards(fuzz::bytes(data, size));
    if (!cards)
        return 0;
    for (const VCard& card : *cards) {
        for (const VCardLine& line : card) {
            line.text();
            line.parts(';');
            line.parts(',');
        }
    }
    return 0;
}
