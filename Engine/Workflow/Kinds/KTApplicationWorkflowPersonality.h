#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow that is saved as an application and runs by itself.
class KTApplicationWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;
};

} // namespace kestrune
