#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// What a host can show for a document whose kind is not known here. It is not registered: such a document has no
/// kind and no metadata, which is how its saved entry is written back untouched.
class KTWorkflowUnknownPersonality : public KTWorkflowPersonality {
public:
    KTWorkflowUnknownPersonality();
};

} // namespace kestrune
