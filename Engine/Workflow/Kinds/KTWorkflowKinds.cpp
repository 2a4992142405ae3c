// What each kind of workflow says of itself.

#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/Kinds/KTApplicationWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTDictationCommandWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTFolderActionWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTGeneralWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTHoravelPluginWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTPicavellWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTPrintWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTScriptMenuWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTServiceWorkflowPersonality.h"
#include "Engine/Workflow/Kinds/KTWorkflowUnknownPersonality.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

namespace {

using Settings = KTWorkflowPersonality::Settings;

Image editorImage(const char* name)
{
    return KTImageRegistry::sharedImageRegistry().imageFromKestruneApplicationNamed(name, KTImageSize::Natural);
}

Image systemImage(const char* name)
{
    return KTImageRegistry::sharedImageRegistry().imageFromSystemNamed(name, KTImageSize::Large);
}

/// The library has a picture to stand in where the application is not installed.
Image applicationIcon(const char* identifier, const char* standIn)
{
    auto& images = KTImageRegistry::sharedImageRegistry();
    const Image icon = images.iconForApplicationWithIdentifier(identifier, KTImageSize::Large);
    return icon ? icon : images.imageFromFrameworkNamed(standIn, "svg", KTImageSize::Large);
}

Settings general()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierWorkflow,
        .displayLabel = KTLocalized("Workflow"),
        .templateDescription = KTLocalized("Workflows can be run from within Kestrune."),
        .templateImageInset = { 0, 3 },
        .templateImageDimension = 74,
        .image = [] { return editorImage("KestruneDocument"); },
        .isPluginType = false,
    };
}

Settings application()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierApplication,
        .displayLabel = KTLocalized("Application"),
        .unlocalizedWorkflowType = "%[application]@",
        .templateDescription = KTLocalized("Applications are self-running workflows. Any files or folders dropped onto "
                                           "an Application will be used as input to the workflow."),
        .templateImageInset = { 0, 2 },
        .templateImageDimension = 80,
        .image = [] { return editorImage("KestruneApplet"); },
        .isPluginType = false,
        .documentType = KTApplicationDocumentType,
        .hasHeaderView = true,
        .headerInputType = TypeId::CocoaPath,
        .headerViewString = KTLocalized("Application receives files and folders as input"),
    };
}

Settings service()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierServicesMenu,
        .displayLabel = KTLocalized("Service"),
        .unlocalizedWorkflowType = "%[service]@",
        .templateDescription
        = KTLocalized("Services are contextual workflows available throughout Norvik. They accept text or files from "
                      "the current application or the Tavrin. Services appear in the Services menu."),
        .templateImageInset = { 8, 4 },
        .templateImageDimension = 70,
        .image = [] { return systemImage("ToolbarAdvanced"); },
        .hasHeaderView = true,
        .headerInputType = TypeId::CocoaPath,
        .directorySubPath = "Services",
        .infoStringForInstallation
        = KTLocalized("Services are contextual workflows available throughout Norvik. Installing this workflow will "
                      "make it available in the Services menu."),
        .infoStringForCompleteInstallation = KTLocalized("The workflow is now installed in the Services menu."),
    };
}

Settings scriptMenu()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierScriptMenu,
        .displayLabel = KTLocalized("Script Menu"),
        .shouldShowInTemplates = false,
        .directorySubPath = "Scripts",
    };
}

Settings printPlugin()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierPrintPlugin,
        .displayLabel = KTLocalized("Print Plugin"),
        .unlocalizedWorkflowType = "%[print plugin]@",
        .templateDescription = KTLocalized("Print plugins are workflows that are available in the print dialog. They "
                                           "accept PDF versions of the document being printed."),
        .templateImageInset = { 0, 2 },
        .templateImageDimension = 74,
        .image = [] { return applicationIcon("com.vantrel.print.add", "Printer"); },
        .hasHeaderView = true,
        .headerInputType = TypeId::CocoaPath,
        .headerViewString = KTLocalized("Print Plugin receives PDF files from the print system"),
        .directorySubPath = "PDF Services",
        .infoStringForInstallation
        = KTLocalized("Print plugins are workflows that automate tasks in the print dialog. Installing this workflow "
                      "will make it available in the print dialog's PDF menu."),
        .infoStringForCompleteInstallation
        = KTLocalized("The workflow is now installed in the print dialog's PDF menu."),
    };
}

Settings folderAction()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierFolderAction,
        .displayLabel = KTLocalized("Folder Action"),
        .unlocalizedWorkflowType = "%[folder action]@",
        .templateDescription
        = KTLocalized("Folder Actions are workflows that are attached to a folder in the Tavrin. Items added to the "
                      "folder cause the workflow to run and are used as input to the workflow."),
        .templateImageInset = { 0, 4 },
        .templateImageDimension = 76,
        .image = [] { return systemImage("GenericFolderIcon"); },
        .hasHeaderView = true,
        .headerInputType = TypeId::CocoaPath,
        .directorySubPath = "Workflows/Applications/Folder Actions",
        .infoStringForInstallation
        = KTLocalized("Folder Actions are workflows that run when items are added to a folder in the Tavrin. "
                      "Installing this workflow will make it available for attaching to a folder."),
        .installationAccessoryViewNibName = "KTPluginInstallerAccessoryView",
    };
}

Settings calendarAlarm()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierHoravelAlarm,
        .displayLabel = KTLocalized("Calendar Alarm"),
        .unlocalizedWorkflowType = "%[Calendar alarm]@",
        .templateDescription = KTLocalized("Calendar Alarms are workflows that are run when triggered by an event in "
                                           "Calendar. They receive no input."),
        .templateImageInset = { 8, 2 },
        .templateImageDimension = 74,
        .image = [] { return applicationIcon("com.vantrel.Horavel", "KTCategoryCalendar"); },
        .documentType = KTApplicationDocumentType,
        .hasHeaderView = true,
        .headerViewString = KTLocalized("Calendar Alarm is run when triggered by a Calendar event"),
        .directorySubPath = "Workflows/Applications/Calendar",
        .infoStringForInstallation
        = KTLocalized("Calendar Alarms are workflows that run when triggered by an event in Calendar. Installing this "
                      "workflow will make it available as an alarm in Calendar."),
        .infoStringForCompleteInstallation = KTLocalized("The workflow is now installed as an alarm in Calendar."),
    };
}

Settings cameraImport()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierPicavell,
        .displayLabel = KTLocalized("Picavell Plugin"),
        .unlocalizedWorkflowType = "%[Picavell plugin]@",
        .templateDescription = KTLocalized(
            "Picavell plugins are workflows that are available in Picavell. They receive image files as input."),
        .templateImageInset = { 0, 2 },
        .templateImageDimension = 76,
        .image = [] { return applicationIcon("com.vantrel.Picavell", "KTCategoryPhotos"); },
        .hasHeaderView = true,
        .headerInputType = TypeId::CocoaPath,
        .headerViewString = KTLocalized("Picavell Plugin receives image files"),
        .directorySubPath = "Workflows/Applications/Picavell",
        .infoStringForInstallation
        = KTLocalized("Picavell plugins are workflows that automate tasks in the Picavell application.  Installing "
                      "this workflow will make it available in Picavell."),
        .infoStringForCompleteInstallation = KTLocalized("The workflow is now installed in Picavell."),
    };
}

Settings dictationCommand()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierDictationCommand,
        .displayLabel = KTLocalized("Dictation Command"),
        .unlocalizedWorkflowType = "%[Dictation Command]@",
        .templateDescription = KTLocalized(
            "Dictation Commands are workflows that are run when triggered by Dictation. They receive no input."),
        .templateImageInset = { 8, 2 },
        .templateImageDimension = 74,
        .documentType = KTApplicationDocumentType,
        .hasHeaderView = true,
        .headerViewString = KTLocalized("Dictation Command is run when triggered by Dictation"),
        .directorySubPath = "Speech/Vocalle",
        .infoStringForInstallation
        = KTLocalized("Dictation Commands are workflows that run when triggered by Dictation. Installing this workflow "
                      "will make it available as a Dictation Command via Dictation."),
        .infoStringForCompleteInstallation = KTLocalized("The workflow is now installed as a Dictation Command."),
    };
}

Settings unknown()
{
    return {
        .workflowTypeIdentifier = KTWorkflowTypeIdentifierUnknown,
        .shouldShowInTemplates = false,
        .hasHeaderView = true,
        .headerViewString = KTLocalized("Unknown workflow type"),
    };
}

} // namespace

const QList<KTWorkflowPersonality::Ptr>& KTWorkflowPersonality::workflowPersonalities()
{
    static const auto* const kinds = new QList<Ptr> {
        std::make_shared<KTGeneralWorkflowPersonality>(general()),
        std::make_shared<KTApplicationWorkflowPersonality>(application()),
        std::make_shared<KTServiceWorkflowPersonality>(service()),
        std::make_shared<KTScriptMenuWorkflowPersonality>(scriptMenu()),
        std::make_shared<KTPrintWorkflowPersonality>(printPlugin()),
        std::make_shared<KTFolderActionWorkflowPersonality>(folderAction()),
        std::make_shared<KTHoravelPluginWorkflowPersonality>(calendarAlarm()),
        std::make_shared<KTPicavellWorkflowPersonality>(cameraImport()),
        std::make_shared<KTDictationCommandWorkflowPersonality>(dictationCommand()),
    };
    return *kinds;
}

KTWorkflowUnknownPersonality::KTWorkflowUnknownPersonality() : KTWorkflowPersonality(unknown()) { }

} // namespace kestrune
