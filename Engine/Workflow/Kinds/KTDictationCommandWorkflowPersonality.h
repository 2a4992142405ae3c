#pragma once

#include "Engine/Workflow/Kinds/KTApplicationWorkflowPersonality.h"

namespace kestrune {

/// An application that runs when its title is spoken.
class KTDictationCommandWorkflowPersonality : public KTApplicationWorkflowPersonality {
public:
    using KTApplicationWorkflowPersonality::KTApplicationWorkflowPersonality;
};

} // namespace kestrune
