#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"

namespace kestrune {

/// The folder of a folder action. "folderActionFolderPath" can be read, written and observed by key.
class KTFolderActionWorkflowMetaData : public KTWorkflowMetaData {
public:
    using KTWorkflowMetaData::KTWorkflowMetaData;

    Dictionary metaData() const override;
    void setFromDictionary(const Dictionary& dictionary) override;

    /// May begin with a tilde. Empty until a folder is chosen.
    QString folderActionFolderPath() const { return m_folderPath; }
    /// Does nothing unless there is such a folder.
    void setFolderActionFolderPath(const QString& path);

    /// The folder as of the last installation or reading, from which the workflow is detached when it gets another.
    QString savedFolderActionFolderPath() const { return m_savedFolderPath; }
    void setSavedFolderActionFolderPath(const QString& path) { m_savedFolderPath = path; }

    Value valueForKey(const QString& key) const override;
    bool setValueForKey(const QString& key, const Value& value) override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    QString m_folderPath;
    QString m_savedFolderPath;
};

} // namespace kestrune
