#include "Platform/Scripting/Bridge/ScriptingDictionary.h"
#include "Platform/Objects/PropertyList.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

// An application's dictionary is a property list of its own bundle, read when a script first tells it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto definition = PropertyList::decode(fuzz::bytes(data, size)).asDictionary();
    if (!definition)
        return 0;
    const ScriptingDictionary dictionary(*definition);
    for (const auto& type : dictionary.classes()) {
        dictionary.isKindOf(type.code, FourCharCode());
        for (const auto& property : type.properties)
            dictionary.propertyCode(property.name, type.code);
        dictionary.isTerm(type.plural);
    }
    return 0;
}
