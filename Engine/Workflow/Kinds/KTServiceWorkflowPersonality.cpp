#include "Engine/Workflow/Kinds/KTServiceWorkflowPersonality.h"

#include "Engine/Core/KTType.h"
#include "Engine/Workflow/Kinds/KTInstallation.h"
#include "Engine/Workflow/Kinds/KTServiceWorkflowMetaData.h"
#include "Platform/Desktop/Services.h"
#include "Platform/System/Bundle.h"

namespace kestrune {
namespace {

Value listOfOne(const QString& text)
{
    return text.isEmpty() ? Value() : Array { text };
}

QString applicationIdentifier(const KTServiceWorkflowMetaData& service)
{
    if (!service.serviceApplicationBundleID().isEmpty() || service.serviceApplicationPath().isEmpty())
        return service.serviceApplicationBundleID();
    const auto application = Bundle::atPath(service.serviceApplicationPath());
    return application ? application->identifier() : QString();
}

Dictionary serviceEntry(const KTServiceWorkflowMetaData& service)
{
    const auto input = service.inputType();
    const Dictionary context {
        { "NSDetectedDataTypes", listOfOne(input->detectedDataType()) },
        { "NSTextContent", nilIfEmpty(input->textContent()) },
        { "NSApplicationIdentifier", nilIfEmpty(applicationIdentifier(service)) },
    };
    Dictionary entry {
        { "NSSendTypes", nilIfEmpty(Array(input->utiTypes())) },
        { "NSSendFileTypes", listOfOne(input->fileType()) },
        { "NSRequiredContext", nilIfEmpty(context) },
        { "NSReturnTypes", listOfOne(service.outputType()->utiTypes().value(0)) },
    };
    if (!service.documentSaveName().isEmpty()) {
        entry.set("NSMenuItem", Dictionary { { "default", service.documentSaveName() } });
        entry.set("NSMessage", "runWorkflowAsService");
    }
    return entry;
}

} // namespace

std::shared_ptr<KTWorkflowMetaData> KTServiceWorkflowPersonality::defaultWorkflowMetaData()
{
    return std::make_shared<KTServiceWorkflowMetaData>(sharedFrom(this));
}

std::optional<KTPluginHeader> KTServiceWorkflowPersonality::pluginHeaderViewController() const
{
    return KTPluginHeader { KTPluginHeader::Controller::Service, "KTServiceWorkflowHeaderView" };
}

std::optional<Dictionary> KTServiceWorkflowPersonality::infoPlistForWorkflowMetaData(
    const KTWorkflowMetaData& metaData, Error*) const
{
    const auto* service = KTRequireMetaData<const KTServiceWorkflowMetaData>(
        &metaData, "Service personality got non-service metadata!");
    if (!service)
        return std::nullopt;
    return Dictionary { { "NSServices", Array { serviceEntry(*service) } } };
}

bool KTServiceWorkflowPersonality::finishSavingDocument(
    KTWorkflow&, KTSaveOperation operation, const QUrl&, Error*) const
{
    if (operation == KTSaveOperation::SaveAs)
        Services::announceChange();
    return true;
}

} // namespace kestrune
