#pragma once

#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"

namespace kestrune {

/// In a command's properties: when the command was last changed.
inline constexpr char SOCustomModifyDateKey[] = "CustomModifyDate";

/// A dictation command's title and its registration. It follows changes that other programs make to the registered
/// command. Every property can be read, written and observed under its own name.
class KTDictationCommandWorkflowMetaData : public KTWorkflowMetaData {
public:
    static std::shared_ptr<KTDictationCommandWorkflowMetaData> create(
        std::shared_ptr<KTWorkflowPersonality> personality);

    Dictionary metaData() const override;
    void setFromDictionary(const Dictionary& dictionary) override;
    void syncMetaDataForDocument(const KTWorkflow& document) override;

    QString dictationCommandTitle() const;
    void setDictationCommandTitle(const QString& title);
    bool dictationCommandEnabled() const;
    void setDictationCommandEnabled(bool isEnabled);
    /// These two are empty until the command has been registered.
    QString dictationCommandIdentifier() const;
    QString dictationCommandWorkflowURLString() const;
    QDateTime dictationCommandTimeStamp() const;

    /// The command as the dictation services want it described, in a new dictionary.
    Dictionary commandProperties() const;
    /// Takes over what the dictation services answered for the workflow at that URL.
    void setCommandProperties(const Dictionary& properties, const QUrl& url);
    /// Takes over changes to the registered command. Without a URL, the stored one is used.
    void updateDictationCommandProperties(const QUrl& url = {});

    Value valueForKey(const QString& key) const override;
    bool setValueForKey(const QString& key, const Value& value) override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    explicit KTDictationCommandWorkflowMetaData(std::shared_ptr<KTWorkflowPersonality> personality);

    /// Answers whether that changed anything.
    bool setField(const QString& key, const Value& value);

    /// Under their saved keys. None is ever absent.
    Dictionary m_fields;
    Subscription m_commandChanges;
};

} // namespace kestrune
