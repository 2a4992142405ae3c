#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow in the Services menu, which runs on what the user has selected.
class KTServiceWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;

    std::shared_ptr<KTWorkflowMetaData> defaultWorkflowMetaData() override;
    std::optional<KTPluginHeader> pluginHeaderViewController() const override;
    /// The service's entry, which says when it is offered.
    std::optional<Dictionary> infoPlistForWorkflowMetaData(
        const KTWorkflowMetaData& metaData, Error* error = nullptr) const override;
    bool finishSavingDocument(
        KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error = nullptr) const override;
};

} // namespace kestrune
