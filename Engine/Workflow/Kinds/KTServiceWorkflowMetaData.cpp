#include "Engine/Workflow/Kinds/KTServiceWorkflowMetaData.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTTextDetector.h"
#include "Engine/Core/KTTypeRegistry.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {
namespace {

constexpr char InputTypeKey[] = "serviceInputTypeIdentifier";
constexpr char OutputTypeKey[] = "serviceOutputTypeIdentifier";
constexpr char ProcessesInputKey[] = "serviceProcessesInput";
constexpr char ApplicationBundleIDKey[] = "serviceApplicationBundleID";
constexpr char ApplicationPathKey[] = "serviceApplicationPath";

std::shared_ptr<KTType> orUnknown(std::shared_ptr<KTType> type)
{
    return type ? std::move(type) : KTTypeRegistry::sharedTypeRegistry().unknownType();
}

std::shared_ptr<KTType> typeNamed(const QString& identifier)
{
    return orUnknown(KTTypeRegistry::sharedTypeRegistry().typeWithKestruneIdentifier(identifier));
}

template <auto getter> Value get(const KTServiceWorkflowMetaData& metaData)
{
    return (metaData.*getter)();
}

} // namespace

KTServiceWorkflowMetaData::KTServiceWorkflowMetaData(std::shared_ptr<KTWorkflowPersonality> personality)
    : KTWorkflowMetaData(std::move(personality))
    , m_inputType(typeNamed(KTTypeID::Text))
    , m_outputType(typeNamed(KTTypeID::Nothing))
{
}

Dictionary KTServiceWorkflowMetaData::metaData() const
{
    Dictionary dictionary = KTWorkflowMetaData::metaData();
    dictionary.set(ApplicationBundleIDKey, m_applicationBundleID);
    dictionary.set(ApplicationPathKey, m_applicationPath);
    // A type that is not known here stays as it was read, with what depends on it, for a machine that knows it.
    if (serviceInputTypeUnknown())
        return dictionary;
    dictionary.set(InputTypeKey, serviceInputTypeIdentifier());
    dictionary.set(ProcessesInputKey, serviceProcessesInput());
    if (serviceOutputTypeIdentifier() != KTTypeID::Unknown)
        dictionary.set(OutputTypeKey, serviceOutputTypeIdentifier());
    return dictionary;
}

void KTServiceWorkflowMetaData::setFromDictionary(const Dictionary& dictionary)
{
    if (const auto identifier = dictionary[InputTypeKey].asString())
        setInputType(typeNamed(*identifier));
    if (const auto identifier = dictionary[OutputTypeKey].asString())
        setOutputType(typeNamed(*identifier));
    if (dictionary.containsKey(ProcessesInputKey))
        setServiceProcessesInput(dictionary[ProcessesInputKey].toBool());
    setServiceApplicationBundleID(dictionary[ApplicationBundleIDKey].asString());
    setServiceApplicationPath(dictionary[ApplicationPathKey].asString());
    // Last, because it goes by the types that were just read.
    KTWorkflowMetaData::setFromDictionary(dictionary);
}

QString KTServiceWorkflowMetaData::headerInputType() const
{
    const QString identifier = serviceInputTypeIdentifier();
    if (m_inputType->category() == KTTypeCategory::Text)
        return identifier == KTTypeID::RichText ? TypeId::CocoaAttributedString : TypeId::CocoaString;
    if (m_inputType->category() == KTTypeCategory::FilesAndFolders)
        return TypeId::CocoaPath;
    if (m_inputType->isCustomApplicationType())
        return m_inputType->utiTypes().value(0);
    return identifier == KTTypeID::WebContent ? TypeId::CocoaWebArchive : QString();
}

void KTServiceWorkflowMetaData::setInputType(std::shared_ptr<KTType> type)
{
    const auto change = changing("inputType");
    m_inputType = orUnknown(std::move(type));
    m_outputType = outputType();
}

std::shared_ptr<KTType> KTServiceWorkflowMetaData::outputType() const
{
    return canReplaceSelectedText() ? m_outputType : typeNamed(KTTypeID::Nothing);
}

void KTServiceWorkflowMetaData::setOutputType(std::shared_ptr<KTType> type)
{
    if (!canReplaceSelectedText())
        return;
    const auto change = changing("outputType");
    m_outputType = orUnknown(std::move(type));
}

QString KTServiceWorkflowMetaData::serviceInputTypeIdentifier() const
{
    return m_inputType->kestruneTypeID();
}

QString KTServiceWorkflowMetaData::serviceOutputTypeIdentifier() const
{
    return outputType()->kestruneTypeID();
}

bool KTServiceWorkflowMetaData::serviceHasNoInput() const
{
    return serviceInputTypeIdentifier() == KTTypeID::Nothing;
}

bool KTServiceWorkflowMetaData::serviceInputTypeUnknown() const
{
    return serviceInputTypeIdentifier() == KTTypeID::Unknown;
}

bool KTServiceWorkflowMetaData::canReplaceSelectedText() const
{
    return m_inputType->category() == KTTypeCategory::Text || serviceHasNoInput();
}

bool KTServiceWorkflowMetaData::replacesSelectedText() const
{
    return serviceOutputTypeIdentifier() == KTTypeID::Text;
}

void KTServiceWorkflowMetaData::setReplacesSelectedText(bool replaces)
{
    setOutputType(typeNamed(replaces ? KTTypeID::Text : KTTypeID::Nothing));
}

bool KTServiceWorkflowMetaData::canSelectInputOption() const
{
    return KTTextDetector::sharedTextDetector().supportedTypeIdentifiers().contains(serviceInputTypeIdentifier());
}

QString KTServiceWorkflowMetaData::inputOptionTitle() const
{
    return canSelectInputOption() ? KTLocalized("only %@", _KTKestruneFrameworkString({}, m_inputType->name()))
                                  : QString();
}

void KTServiceWorkflowMetaData::setServiceProcessesInput(bool processes)
{
    const auto change = changing(ProcessesInputKey);
    m_processesInput = processes;
}

void KTServiceWorkflowMetaData::setServiceApplicationBundleID(const std::optional<QString>& identifier)
{
    const auto change = changing(ApplicationBundleIDKey);
    m_applicationBundleID = identifier;
}

void KTServiceWorkflowMetaData::setServiceApplicationPath(const std::optional<QString>& path)
{
    const auto change = changing(ApplicationPathKey);
    m_applicationPath = path;
}

Value KTServiceWorkflowMetaData::valueForKey(const QString& key) const
{
    using Self = KTServiceWorkflowMetaData;
    static const QHash<QString, Value (*)(const Self&)> getters {
        { InputTypeKey, get<&Self::serviceInputTypeIdentifier> },
        { OutputTypeKey, get<&Self::serviceOutputTypeIdentifier> },
        { ProcessesInputKey, get<&Self::serviceProcessesInput> },
        { ApplicationBundleIDKey, get<&Self::serviceApplicationBundleID> },
        { ApplicationPathKey, get<&Self::serviceApplicationPath> },
        { "serviceHasNoInput", get<&Self::serviceHasNoInput> },
        { "serviceInputTypeUnknown", get<&Self::serviceInputTypeUnknown> },
        { "canReplaceSelectedText", get<&Self::canReplaceSelectedText> },
        { "replacesSelectedText", get<&Self::replacesSelectedText> },
        { "canSelectInputOption", get<&Self::canSelectInputOption> },
        { "inputOptionTitle", get<&Self::inputOptionTitle> },
    };
    const auto getter = getters.value(key);
    return getter ? getter(*this) : KTWorkflowMetaData::valueForKey(key);
}

bool KTServiceWorkflowMetaData::setValueForKey(const QString& key, const Value& value)
{
    if (key == u"inputType")
        setInputType(value.as<KTType>());
    else if (key == u"outputType")
        setOutputType(value.as<KTType>());
    else if (key == u"replacesSelectedText")
        setReplacesSelectedText(value.toBool());
    else if (key == ProcessesInputKey)
        setServiceProcessesInput(value.toBool());
    else if (key == ApplicationBundleIDKey)
        setServiceApplicationBundleID(value.asString());
    else if (key == ApplicationPathKey)
        setServiceApplicationPath(value.asString());
    else
        return KTWorkflowMetaData::setValueForKey(key, value);
    return true;
}

QList<KeyPath> KTServiceWorkflowMetaData::keyPathsAffecting(const QString& key) const
{
    static const QStringList followingTheInput { "canReplaceSelectedText", "serviceHasNoInput",
        "serviceInputTypeUnknown", "canSelectInputOption", "inputOptionTitle", "outputType", InputTypeKey,
        ApplicationPathKey, ApplicationBundleIDKey, ProcessesInputKey };

    QList<KeyPath> paths = KTWorkflowMetaData::keyPathsAffecting(key);
    if (followingTheInput.contains(key))
        paths.append("inputType");
    else if (key == u"replacesSelectedText" || key == OutputTypeKey)
        paths.append("outputType");
    else if (key == u"metaData")
        paths += { ApplicationBundleIDKey, ApplicationPathKey, ProcessesInputKey };
    return paths;
}

} // namespace kestrune
