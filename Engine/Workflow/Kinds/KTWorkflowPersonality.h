#pragma once

#include "Engine/Workflow/KTWorkflow.h"

#include <QMap>
#include <QSizeF>

namespace kestrune {

class Image;
class KTPersonalityChooserItem;

inline constexpr char KTWorkflowTypeIdentifierWorkflow[] = "com.vantrel.Kestrune.workflow";
inline constexpr char KTWorkflowTypeIdentifierApplication[] = "com.vantrel.Kestrune.application";
inline constexpr char KTWorkflowTypeIdentifierServicesMenu[] = "com.vantrel.Kestrune.servicesMenu";
inline constexpr char KTWorkflowTypeIdentifierScriptMenu[] = "com.vantrel.Kestrune.scriptMenu";
inline constexpr char KTWorkflowTypeIdentifierPrintPlugin[] = "com.vantrel.Kestrune.printPlugin";
inline constexpr char KTWorkflowTypeIdentifierFolderAction[] = "com.vantrel.Kestrune.folderAction";
inline constexpr char KTWorkflowTypeIdentifierHoravelAlarm[] = "com.vantrel.Kestrune.horavelAlarm";
inline constexpr char KTWorkflowTypeIdentifierPicavell[] = "com.vantrel.Kestrune.picavell";
inline constexpr char KTWorkflowTypeIdentifierDictationCommand[] = "com.vantrel.Kestrune.dictationCommand";
/// No registered kind has this identifier.
inline constexpr char KTWorkflowTypeIdentifierUnknown[] = "com.vantrel.Kestrune.unknown";

/// How the host came to save a document.
enum class KTSaveOperation { Save = 0, SaveAs = 1, SaveTo = 2, Autosave = 3 };

/// What the views library needs to make a kind's part of the workflow header.
struct KTPluginHeader {
    /// `KTSimpleStringPluginHeaderViewController`, `KTPluginHeaderViewController` and
    /// `KTServicePluginHeaderViewController`.
    enum class Controller { SimpleString, Plain, Service };

    Controller controller = Controller::SimpleString;
    /// The library's form, for all but a simple string.
    QString nibName;
    QString headerViewString;
};

/// A kind of workflow: a plain one, an application, a service, a folder action and so on.
///
/// Each kind has one instance, which lasts as long as the process. What a kind says of itself is a row of settings in
/// KTWorkflowKinds.cpp; its subclass holds what it does when it is saved and installed. The registry and the settings
/// are safe on any thread; the rest is for the main thread.
class KTWorkflowPersonality : public Object {
public:
    using Ptr = std::shared_ptr<KTWorkflowPersonality>;

    /// Texts are localised, and empty for none.
    struct Settings {
        QString workflowTypeIdentifier;
        QString displayLabel;
        /// The kind's name within a sentence, between "%[" and "]@".
        QString unlocalizedWorkflowType;
        QString templateDescription;
        QSizeF templateImageInset { 0, 0 };
        int templateImageDimension = 0;
        /// Null for no image.
        Image (*image)() = nullptr;
        bool isPluginType = true;
        QString documentType = KTWorkflowDocumentType;
        bool shouldShowInTemplates = true;
        bool hasHeaderView = false;
        QString headerInputType;
        QString headerViewString;
        /// Below the user's Library folder.
        QString directorySubPath;
        QString infoStringForInstallation;
        QString infoStringForCompleteInstallation;
        QString installationAccessoryViewNibName;
    };

    /// Null for an identifier that no kind has.
    static Ptr workflowPersonalityForTypeIdentifier(const QString& typeIdentifier);
    static const QMap<QString, Ptr>& workflowPersonalitiesByIdentifier();
    /// In the order of the template chooser.
    static const QList<Ptr>& workflowPersonalities();
    static Ptr generalWorkflowPersonality();
    static Ptr applicationWorkflowPersonality();

    explicit KTWorkflowPersonality(Settings settings);

    const QString& workflowTypeIdentifier() const { return m_settings.workflowTypeIdentifier; }
    const QString& displayLabel() const { return m_settings.displayLabel; }
    const QString& unlocalizedWorkflowType() const { return m_settings.unlocalizedWorkflowType; }
    /// The user default that turns off the warning that this kind gets no input in the editor.
    QString disableWarningDefaultsKey() const;
    /// New metadata of the kind's own class.
    virtual std::shared_ptr<KTWorkflowMetaData> defaultWorkflowMetaData();

    // The template chooser

    bool shouldShowInTemplates() const { return m_settings.shouldShowInTemplates; }
    const QString& templateDescription() const { return m_settings.templateDescription; }
    double templateImageDimension() const { return m_settings.templateImageDimension; }
    QSizeF templateImageInset() const { return m_settings.templateImageInset; }
    virtual Image imageRepresentation() const;
    /// Null for a kind without a template description.
    std::shared_ptr<KTPersonalityChooserItem> personalityChooserItem();

    // The header above the actions

    bool hasHeaderView() const { return m_settings.hasHeaderView; }
    const QString& headerInputType() const { return m_settings.headerInputType; }
    const QString& headerViewString() const { return m_settings.headerViewString; }
    /// By default the header text, if the kind has one.
    virtual std::optional<KTPluginHeader> pluginHeaderViewController() const;

    // Saving and installing

    bool isPluginType() const { return m_settings.isPluginType; }
    const QString& documentType() const { return m_settings.documentType; }
    QString extension() const;
    const QString& libraryDirectoryPathComponent() const { return m_settings.directorySubPath; }
    /// Where documents of the kind are saved: its folder in the Library for a plug-in, else Documents. Empty when
    /// the folder cannot be made.
    QUrl parentDirectoryURLCreatingIfNecessary(bool creates, Error* error = nullptr) const;
    const QString& infoStringForInstallation() const { return m_settings.infoStringForInstallation; }
    const QString& installationAccessoryViewNibName() const { return m_settings.installationAccessoryViewNibName; }

    /// For the document's bundle. With nothing, the bundle keeps the Info.plist it has.
    virtual std::optional<Dictionary> infoPlistForWorkflowMetaData(
        const KTWorkflowMetaData& metaData, Error* error = nullptr) const;
    /// The host calls these three: before it saves, after it has saved, and for the text that confirms an installation.
    virtual bool canSaveDocument(const KTWorkflow& document, Error* error = nullptr) const;
    virtual bool finishSavingDocument(
        KTWorkflow& document, KTSaveOperation operation, const QUrl& url, Error* error = nullptr) const;
    virtual QString infoStringForCompleteInstallationWithMetaData(const KTWorkflowMetaData& metaData) const;

private:
    const Settings m_settings;
    std::shared_ptr<KTPersonalityChooserItem> m_chooserItem;
};

} // namespace kestrune
