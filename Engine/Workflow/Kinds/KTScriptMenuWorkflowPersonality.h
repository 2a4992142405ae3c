#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow in the script menu.
class KTScriptMenuWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;
};

} // namespace kestrune
