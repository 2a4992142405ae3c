#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow that runs on the images imported from a camera.
class KTPicavellWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;

    /// Saving under a new name lists the workflow in the camera application's preferences.
    bool finishSavingDocument(
        KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error = nullptr) const override;
};

} // namespace kestrune
