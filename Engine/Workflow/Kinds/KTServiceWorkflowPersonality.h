#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow in the Services menu, which runs on what the user has selected.
class KTServiceWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;
};

} // namespace kestrune
