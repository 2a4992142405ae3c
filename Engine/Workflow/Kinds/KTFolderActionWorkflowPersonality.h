#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow that runs on the items that are added to a folder.
class KTFolderActionWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;
};

} // namespace kestrune
