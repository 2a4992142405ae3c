#pragma once

#include "Engine/Workflow/Kinds/KTApplicationWorkflowPersonality.h"

namespace kestrune {

/// An application that a calendar event's alarm starts.
class KTHoravelPluginWorkflowPersonality : public KTApplicationWorkflowPersonality {
public:
    using KTApplicationWorkflowPersonality::KTApplicationWorkflowPersonality;
};

} // namespace kestrune
