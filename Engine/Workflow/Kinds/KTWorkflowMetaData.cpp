#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"

#include "Engine/Core/KTTypeRegistry.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

namespace kestrune {

namespace {

bool isUnknown(const std::shared_ptr<KTType>& type)
{
    return type && type == KTTypeRegistry::sharedTypeRegistry().unknownType();
}

} // namespace

std::shared_ptr<KTWorkflowMetaData> KTWorkflowMetaData::workflowMetaDataForPersonality(
    std::shared_ptr<KTWorkflowPersonality> personality, const Dictionary& dictionary)
{
    if (!personality) {
        personality = KTWorkflowPersonality::workflowPersonalityForTypeIdentifier(
            dictionary[KTWorkflowTypeIdentifierKey].toString());
    }
    if (!personality)
        return nullptr;

    auto metaData = personality->defaultWorkflowMetaData();
    metaData->setFromDictionary(dictionary);
    return metaData;
}

KTWorkflowMetaData::KTWorkflowMetaData(std::shared_ptr<KTWorkflowPersonality> personality)
    : m_personality(std::move(personality))
{
}

std::shared_ptr<KTWorkflowMetaData> KTWorkflowMetaData::copy() const
{
    auto copy = workflowMetaDataForPersonality(m_personality, metaData());
    if (copy) {
        copy->setMetaDataFromDisk(m_metaDataFromDisk);
        copy->setDocumentSaveName(m_documentSaveName);
        copy->setInfoPlistFromDisk(m_infoPlistFromDisk);
    }
    return copy;
}

QString KTWorkflowMetaData::workflowTypeIdentifier() const
{
    return m_personality ? m_personality->workflowTypeIdentifier() : QString();
}

bool KTWorkflowMetaData::canDescribeItself() const
{
    return m_personality && !isUnknown(inputType()) && !isUnknown(outputType());
}

Dictionary KTWorkflowMetaData::metaData() const
{
    if (!canDescribeItself())
        return metaDataFromDisk();
    return Dictionary { { KTWorkflowTypeIdentifierKey, workflowTypeIdentifier() } };
}

void KTWorkflowMetaData::setFromDictionary(const Dictionary& dictionary)
{
    if (!canDescribeItself())
        setMetaDataFromDisk(dictionary);
}

QString KTWorkflowMetaData::headerInputType() const
{
    return m_personality ? m_personality->headerInputType() : QString();
}

Value KTWorkflowMetaData::valueForKey(const QString& key) const
{
    if (key == u"metaData")
        return metaData();
    if (key == u"personality")
        return m_personality;
    if (key == u"inputType")
        return inputType();
    if (key == u"outputType")
        return outputType();
    return {};
}

QList<KeyPath> KTWorkflowMetaData::keyPathsAffecting(const QString& key) const
{
    return key == u"metaData" ? QList<KeyPath> { "inputType", "outputType" } : QList<KeyPath>();
}

} // namespace kestrune
