#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow in the print dialog, which runs on a PDF of what is printed.
class KTPrintWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;
};

} // namespace kestrune
