#pragma once

#include "Engine/Workflow/Kinds/KTApplicationWorkflowPersonality.h"

namespace kestrune {

/// An application that runs when its title is spoken.
class KTDictationCommandWorkflowPersonality : public KTApplicationWorkflowPersonality {
public:
    using KTApplicationWorkflowPersonality::KTApplicationWorkflowPersonality;

    std::shared_ptr<KTWorkflowMetaData> defaultWorkflowMetaData() override;
    std::optional<KTPluginHeader> pluginHeaderViewController() const override;
    Image imageRepresentation() const override;
    bool canSaveDocument(const KTWorkflow& document, Error* error = nullptr) const override;
    /// Every save that the user asked for registers the command; that of a copy, as a new one.
    bool finishSavingDocument(
        KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error = nullptr) const override;
};

} // namespace kestrune
