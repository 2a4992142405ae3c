#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"

namespace kestrune {

/// What a service receives and returns, and where it is offered. Every property can be read and observed under its
/// own name, and those with a setter can be written so.
class KTServiceWorkflowMetaData : public KTWorkflowMetaData {
public:
    /// Receives text, in any application, and returns nothing.
    explicit KTServiceWorkflowMetaData(std::shared_ptr<KTWorkflowPersonality> personality);

    Dictionary metaData() const override;
    void setFromDictionary(const Dictionary& dictionary) override;
    QString headerInputType() const override;

    /// Neither type is ever null.
    std::shared_ptr<KTType> inputType() const override { return m_inputType; }
    void setInputType(std::shared_ptr<KTType> type);
    /// The nothing type, unless `canReplaceSelectedText`.
    std::shared_ptr<KTType> outputType() const override;
    void setOutputType(std::shared_ptr<KTType> type);
    QString serviceInputTypeIdentifier() const;
    QString serviceOutputTypeIdentifier() const;
    bool serviceHasNoInput() const;
    bool serviceInputTypeUnknown() const;

    bool canReplaceSelectedText() const;
    bool replacesSelectedText() const;
    void setReplacesSelectedText(bool replaces);

    /// Whether the input is of a kind that can be picked out of a text, such as addresses.
    bool canSelectInputOption() const;
    QString inputOptionTitle() const;
    /// Whether the workflow gets only what was picked out, and not the whole selection.
    bool serviceProcessesInput() const { return m_processesInput && canSelectInputOption(); }
    void setServiceProcessesInput(bool processes);

    /// The one application in which the service is offered; both are empty for all.
    QString serviceApplicationBundleID() const { return m_applicationBundleID.value_or(QString()); }
    void setServiceApplicationBundleID(const std::optional<QString>& identifier);
    QString serviceApplicationPath() const { return m_applicationPath.value_or(QString()); }
    void setServiceApplicationPath(const std::optional<QString>& path);

    Value valueForKey(const QString& key) const override;
    bool setValueForKey(const QString& key, const Value& value) override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    std::shared_ptr<KTType> m_inputType;
    std::shared_ptr<KTType> m_outputType;
    std::optional<QString> m_applicationBundleID = QString();
    std::optional<QString> m_applicationPath = QString();
    bool m_processesInput = false;
};

} // namespace kestrune
