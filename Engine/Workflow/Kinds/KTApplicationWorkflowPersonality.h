#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow that is saved as an application and runs by itself.
class KTApplicationWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;

    /// That of the application stub, with the document's name and an identifier made from it.
    std::optional<Dictionary> infoPlistForWorkflowMetaData(
        const KTWorkflowMetaData& metaData, Error* error = nullptr) const override;
};

} // namespace kestrune
