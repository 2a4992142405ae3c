#include "Engine/Workflow/Kinds/KTDictationCommandWorkflowMetaData.h"

#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Kinds/KTInstallation.h"
#include "Platform/Desktop/DistributedNotifications.h"
#include "Platform/System/Clock.h"

namespace kestrune {
namespace {

using Dictation = KTDictationServicesSoftLinking;

constexpr char TitleKey[] = "dictationCommandTitle";
constexpr char EnabledKey[] = "dictationCommandEnabled";
constexpr char IdentifierKey[] = "dictationCommandIdentifier";
constexpr char UrlKey[] = "dictationCommandWorkflowURLString";
constexpr char TimeStampKey[] = "dictationCommandTimeStamp";

/// The fields that the dictation services keep too, with their keys there.
constexpr std::pair<const char*, const char*> sharedFields[] = {
    { TitleKey, Dictation::kSODictationCustomCommandTitleKey },
    { EnabledKey, Dictation::kSODictationCustomCommandEnabledKey },
    { IdentifierKey, Dictation::kSODictationCustomCommandIdentifierKey },
};

/// The value as that field holds it, which for nil is the field's default.
Value fieldValue(const QString& key, const Value& value)
{
    if (key == EnabledKey)
        return value.toBool();
    if (key == TimeStampKey)
        return value.isDate() ? value : Clock::current()->now();
    return value.toString();
}

} // namespace

std::shared_ptr<KTDictationCommandWorkflowMetaData> KTDictationCommandWorkflowMetaData::create(
    std::shared_ptr<KTWorkflowPersonality> personality)
{
    std::shared_ptr<KTDictationCommandWorkflowMetaData> metaData(
        new KTDictationCommandWorkflowMetaData(std::move(personality)));
    metaData->m_commandChanges = DistributedNotifications::observe(
        Dictation::kSODictationCustomCommandChangedNotification, [weak = std::weak_ptr(metaData)] {
            if (const auto self = weak.lock())
                self->updateDictationCommandProperties();
        });
    return metaData;
}

KTDictationCommandWorkflowMetaData::KTDictationCommandWorkflowMetaData(
    std::shared_ptr<KTWorkflowPersonality> personality)
    : KTWorkflowMetaData(std::move(personality))
{
    for (const char* key : { TitleKey, EnabledKey, IdentifierKey, UrlKey, TimeStampKey })
        m_fields.set(key, fieldValue(key, {}));
}

Dictionary KTDictationCommandWorkflowMetaData::metaData() const
{
    Dictionary dictionary = KTWorkflowMetaData::metaData();
    dictionary.addEntries(m_fields);
    return dictionary;
}

void KTDictationCommandWorkflowMetaData::setFromDictionary(const Dictionary& dictionary)
{
    KTWorkflowMetaData::setFromDictionary(dictionary);
    for (const QString& key : m_fields.keys())
        setField(key, dictionary[key]);
}

void KTDictationCommandWorkflowMetaData::syncMetaDataForDocument(const KTWorkflow& document)
{
    updateDictationCommandProperties(KTStandardizedFileURL(document.fileURL()));
}

QString KTDictationCommandWorkflowMetaData::dictationCommandTitle() const
{
    return m_fields[TitleKey].toString();
}

void KTDictationCommandWorkflowMetaData::setDictationCommandTitle(const QString& title)
{
    setField(TitleKey, title);
}

bool KTDictationCommandWorkflowMetaData::dictationCommandEnabled() const
{
    return m_fields[EnabledKey].toBool();
}

void KTDictationCommandWorkflowMetaData::setDictationCommandEnabled(bool isEnabled)
{
    setField(EnabledKey, isEnabled);
}

QString KTDictationCommandWorkflowMetaData::dictationCommandIdentifier() const
{
    return m_fields[IdentifierKey].toString();
}

QString KTDictationCommandWorkflowMetaData::dictationCommandWorkflowURLString() const
{
    return m_fields[UrlKey].toString();
}

QDateTime KTDictationCommandWorkflowMetaData::dictationCommandTimeStamp() const
{
    return m_fields[TimeStampKey].toDate();
}

Dictionary KTDictationCommandWorkflowMetaData::commandProperties() const
{
    Dictionary properties;
    for (const auto& [field, property] : sharedFields)
        properties.set(property, m_fields[field]);
    if (dictationCommandIdentifier().isEmpty())
        properties.remove(Dictation::kSODictationCustomCommandIdentifierKey);
    return properties;
}

void KTDictationCommandWorkflowMetaData::setCommandProperties(const Dictionary& properties, const QUrl& url)
{
    for (const auto& [field, property] : sharedFields)
        setField(field, properties[property]);
    setField(UrlKey, url.toString(QUrl::FullyEncoded));
    setField(TimeStampKey, properties[SOCustomModifyDateKey]);
}

void KTDictationCommandWorkflowMetaData::updateDictationCommandProperties(const QUrl& url)
{
    const QUrl location = url.isEmpty() ? KTStandardizedFileURL(QUrl(dictationCommandWorkflowURLString())) : url;
    if (location.isEmpty() || dictationCommandIdentifier().isEmpty())
        return;

    Dictionary properties = commandProperties();
    properties.set(SOCustomModifyDateKey, dictationCommandTimeStamp());
    const auto registered
        = Dictation::SODictationSynchronizeOpenFileCommandProperties(properties, location, false, nullptr);
    if (!registered)
        return;

    bool hasChanged = false;
    for (const auto& [field, property] : sharedFields)
        hasChanged |= setField(field, (*registered)[property]);
    if (hasChanged)
        setField(TimeStampKey, (*registered)[SOCustomModifyDateKey]);
}

bool KTDictationCommandWorkflowMetaData::setField(const QString& key, const Value& value)
{
    const Value newValue = fieldValue(key, value);
    if (m_fields[key] == newValue)
        return false;
    const auto change = changing(key);
    m_fields.set(key, newValue);
    return true;
}

Value KTDictationCommandWorkflowMetaData::valueForKey(const QString& key) const
{
    return m_fields.containsKey(key) ? m_fields[key] : KTWorkflowMetaData::valueForKey(key);
}

bool KTDictationCommandWorkflowMetaData::setValueForKey(const QString& key, const Value& value)
{
    if (!m_fields.containsKey(key))
        return KTWorkflowMetaData::setValueForKey(key, value);
    setField(key, value);
    return true;
}

QList<KeyPath> KTDictationCommandWorkflowMetaData::keyPathsAffecting(const QString& key) const
{
    QList<KeyPath> paths = KTWorkflowMetaData::keyPathsAffecting(key);
    if (key == u"metaData")
        paths += { TitleKey, EnabledKey, IdentifierKey, UrlKey, TimeStampKey };
    return paths;
}

} // namespace kestrune
