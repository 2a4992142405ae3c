#pragma once

#include "Engine/Workflow/Kinds/KTApplicationWorkflowPersonality.h"

namespace kestrune {

/// An application that a calendar event's alarm starts.
class KTHoravelPluginWorkflowPersonality : public KTApplicationWorkflowPersonality {
public:
    using KTApplicationWorkflowPersonality::KTApplicationWorkflowPersonality;

    /// Saving under a new name adds an event, which starts now, to the calendar "Kestrune".
    bool finishSavingDocument(
        KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error = nullptr) const override;
};

} // namespace kestrune
