#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/FileWrapper.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

// A document as the editor opens it, and then its property list as the editor saves it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = FileWrapper::regularFile("Fuzz.workflow", fuzz::bytes(data, size));
    if (const auto workflow = KTWorkflow::createWithFileWrapper(*file))
        workflow->propertyListReturningError();
    return 0;
}
