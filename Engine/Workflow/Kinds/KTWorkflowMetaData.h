#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

class KTType;
class KTWorkflow;
class KTWorkflowPersonality;

/// The entry of `KTWorkflowMetaData::metaData` that names the kind.
inline constexpr char KTWorkflowTypeIdentifierKey[] = "workflowTypeIdentifier";

/// What one document adds to its kind, saved as the document's "workflowMetaData". Kinds with fields of their own
/// have a subclass. Owned by one workflow, which observes "metaData". Main thread only.
class KTWorkflowMetaData : public Object {
public:
    /// Metadata of the kind, or else of the kind that the dictionary names; null when that is no kind known here.
    static std::shared_ptr<KTWorkflowMetaData> workflowMetaDataForPersonality(
        std::shared_ptr<KTWorkflowPersonality> personality, const Dictionary& dictionary);

    explicit KTWorkflowMetaData(std::shared_ptr<KTWorkflowPersonality> personality);

    std::shared_ptr<KTWorkflowMetaData> copy() const;

    const std::shared_ptr<KTWorkflowPersonality>& personality() const { return m_personality; }
    QString workflowTypeIdentifier() const;

    /// The saved form, as a new dictionary. Metadata without a kind, or with a type that is not known here, answers
    /// what it was read from, so that nothing of it is lost.
    virtual Dictionary metaData() const;
    /// A subclass calls this and reads its own keys.
    virtual void setFromDictionary(const Dictionary& dictionary);
    /// The host calls this when the document has a new file URL.
    virtual void syncMetaDataForDocument(const KTWorkflow&) { }

    /// The type that the header offers the first action; empty for none.
    virtual QString headerInputType() const;
    virtual std::shared_ptr<KTType> inputType() const { return nullptr; }
    virtual std::shared_ptr<KTType> outputType() const { return nullptr; }

    /// The document's file name without its extension.
    QString documentSaveName() const { return m_documentSaveName; }
    void setDocumentSaveName(const QString& name) { m_documentSaveName = name; }
    /// An Info.plist that a host attached, from which the one to be written starts. Empty for none.
    Dictionary infoPlistFromDisk() const { return m_infoPlistFromDisk.deepCopy(); }
    void setInfoPlistFromDisk(const Dictionary& infoPlist) { m_infoPlistFromDisk = infoPlist.deepCopy(); }
    Dictionary metaDataFromDisk() const { return m_metaDataFromDisk.deepCopy(); }
    void setMetaDataFromDisk(const Dictionary& metaData) { m_metaDataFromDisk = metaData.deepCopy(); }

    Value valueForKey(const QString& key) const override;

protected:
    /// False without a kind, and when the input or output type is the unknown type.
    bool canDescribeItself() const;

    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    const std::shared_ptr<KTWorkflowPersonality> m_personality;
    QString m_documentSaveName;
    Dictionary m_infoPlistFromDisk;
    Dictionary m_metaDataFromDisk;
};

} // namespace kestrune
