#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/System/Files.h"
#include "Tests/Support/Testing.h"

#include <QFile>

namespace kestrune {

inline QString makeFolder(const QString& path)
{
    EXPECT_TRUE(Files::createFolder(path));
    return path;
}

/// A workflow of some kind, as a host holds it while it saves and installs it.
struct Document {
    explicit Document(const char* typeIdentifier, const Dictionary& savedMetaData = {})
        : kind(KTWorkflowPersonality::workflowPersonalityForTypeIdentifier(typeIdentifier))
    {
        workflow->_setWorkflowMetaData(KTWorkflowMetaData::workflowMetaDataForPersonality(kind, savedMetaData));
    }

    template <class MetaData = KTWorkflowMetaData> MetaData& metaData() const
    {
        return dynamic_cast<MetaData&>(*workflow->_workflowMetaData());
    }

    /// A bundle of that name in the kind's own folder.
    QString bundle(const QString& name) const
    {
        const QString folder = kind->parentDirectoryURLCreatingIfNecessary(true).toLocalFile();
        return makeFolder(Files::join(folder, name + '.' + kind->extension()));
    }

    /// No error means success.
    Error install(const QString& path, KTSaveOperation operation = KTSaveOperation::SaveAs) const
    {
        Error error;
        const bool succeeded
            = kind->finishSavingDocument(*workflow, operation, QUrl::fromLocalFile(path + '/'), &error);
        EXPECT_EQ(succeeded, !error);
        return error;
    }

    const KTWorkflowPersonality::Ptr kind;
    const std::shared_ptr<KTWorkflow> workflow = KTWorkflow::create();
};

} // namespace kestrune
