#include "Engine/Library/KTPersonalityChooserItem.h"
#include "Engine/Workflow/Kinds/KTPersonalityChooserItemSource.h"

namespace kestrune {
namespace {

// The kinds of workflow, below the library, make their items for the chooser through this source.
const bool isInstalled = (KTPersonalityChooserItemSource::replace([](KTWorkflowPersonality& personality) {
    return std::make_shared<KTPersonalityChooserItem>(personality);
}).detach(),
    true);

} // namespace
} // namespace kestrune
