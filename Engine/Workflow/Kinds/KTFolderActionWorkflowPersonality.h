#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

/// A workflow that runs on the items that are added to a folder.
class KTFolderActionWorkflowPersonality : public KTWorkflowPersonality {
public:
    using KTWorkflowPersonality::KTWorkflowPersonality;

    std::shared_ptr<KTWorkflowMetaData> defaultWorkflowMetaData() override;
    std::optional<KTPluginHeader> pluginHeaderViewController() const override;
    std::optional<Dictionary> infoPlistForWorkflowMetaData(
        const KTWorkflowMetaData& metaData, Error* error = nullptr) const override;
    bool canSaveDocument(const KTWorkflow& document, Error* error = nullptr) const override;
    /// Saving under a new name, in the kind's own folder, attaches the workflow to its folder instead of the last one.
    bool finishSavingDocument(
        KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error = nullptr) const override;
    QString infoStringForCompleteInstallationWithMetaData(const KTWorkflowMetaData& metaData) const override;
};

} // namespace kestrune
