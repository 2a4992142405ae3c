/*
 * Finds the registered kinds of workflow by their identifiers and gives the behaviour that a kind
 * has unless its subclass overrides it. Lookups go through one map, built on first use from the
 * list of kinds. Most answers come straight from the kind's settings, while the save hooks accept
 * the document as it stands.
 */
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"

#include "Engine/Workflow/Kinds/KTPersonalityChooserItemSource.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/System/Files.h"
#include "Platform/System/Image.h"
#include "Platform/System/Locations.h"

#include <QDir>

namespace kestrune {

const QMap<QString, KTWorkflowPersonality::Ptr>& KTWorkflowPersonality::workflowPersonalitiesByIdentifier()
{
    // Built once, under the lock that C++ puts on a local static, so threads may race to the first
    // call. The map is never deleted, so references to it stay good even while the process exits.
    static const auto* const byIdentifier = [] {
        QMap<QString, Ptr> kinds;
        for (const Ptr& kind : workflowPersonalities()) {
            if (kinds.contains(kind->workflowTypeIdentifier()))
                assertionFailure("Workflow Personalities must have unique worfklow type identifiers.");
            // A repeated identifier would replace the earlier kind here, which is why it is
            // asserted first.
            kinds.insert(kind->workflowTypeIdentifier(), kind);
        }
        return new QMap(kinds);
    }();
    return *byIdentifier;
}

KTWorkflowPersonality::Ptr KTWorkflowPersonality::workflowPersonalityForTypeIdentifier(const QString& typeIdentifier)
{
    // `value` gives a null pointer for a missing key and, unlike `[]`, adds nothing to the shared
    // map.
    return workflowPersonalitiesByIdentifier().value(typeIdentifier);
}

KTWorkflowPersonality::Ptr KTWorkflowPersonality::generalWorkflowPersonality()
{
    return workflowPersonalityForTypeIdentifier(KTWorkflowTypeIdentifierWorkflow);
}

KTWorkflowPersonality::Ptr KTWorkflowPersonality::applicationWorkflowPersonality()
{
    return workflowPersonalityForTypeIdentifier(KTWorkflowTypeIdentifierApplication);
}

KTWorkflowPersonality::KTWorkflowPersonality(Settings settings) : m_settings(std::move(settings)) { }

QString KTWorkflowPersonality::disableWarningDefaultsKey() const
{
    // The key is made from the class name, so an instance of the base class itself would have no
    // key of its own.
    if (typeid(*this) == typeid(KTWorkflowPersonality))
        assertionFailure("KTWorkflowPersonality should not be used directly.");
    return "KTSuppressWarningOnRunFor" + className();
}

std::shared_ptr<KTWorkflowMetaData> KTWorkflowPersonality::defaultWorkflowMetaData()
{
    return std::make_shared<KTWorkflowMetaData>(sharedFrom(this));
}

Image KTWorkflowPersonality::imageRepresentation() const
{
    return m_settings.image ? m_settings.image() : Image();
}

std::shared_ptr<KTPersonalityChooserItem> KTWorkflowPersonality::personalityChooserItem()
{
    // Made on the first call and then kept. Without a description nothing is made, and the answer
    // stays null.
    if (!m_chooserItem && !templateDescription().isEmpty())
        m_chooserItem = KTPersonalityChooserItemSource::itemFor(*this);
    return m_chooserItem;
}

std::optional<KTPluginHeader> KTWorkflowPersonality::pluginHeaderViewController() const
{
    if (headerViewString().isEmpty())
        return std::nullopt;
    return KTPluginHeader { .headerViewString = headerViewString() };
}

QString KTWorkflowPersonality::extension() const
{
    return documentType() == KTWorkflowDocumentType ? "workflow" : "app";
}

QUrl KTWorkflowPersonality::parentDirectoryURLCreatingIfNecessary(bool creates, Error* error) const
{
    // With `creates` false the disk is not touched, so the URL may name a folder that does not
    // exist.
    const QString path = isPluginType() ? Locations::path(Folder::UserLibrary, libraryDirectoryPathComponent())
                                        : Locations::path(Folder::Documents);
    if (creates && !Files::createFolder(path, error))
        return {};
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

std::optional<Dictionary> KTWorkflowPersonality::infoPlistForWorkflowMetaData(
    const KTWorkflowMetaData& metaData, Error*) const
{
    // This is a deep copy, so setting the name leaves the metadata as it was. A document saved as
    // "Resize" gets the `CFBundleName` "Resize"; with an empty save name, the entry from the
    // attached Info.plist stays.
    Dictionary infoPlist = metaData.infoPlistFromDisk();
    if (!metaData.documentSaveName().isEmpty())
        infoPlist.set("CFBundleName", metaData.documentSaveName());
    return infoPlist;
}

bool KTWorkflowPersonality::canSaveDocument(const KTWorkflow&, Error*) const
{
    return true;
}

bool KTWorkflowPersonality::finishSavingDocument(KTWorkflow&, KTSaveOperation, const QUrl&, Error*) const
{
    return true;
}

QString KTWorkflowPersonality::infoStringForCompleteInstallationWithMetaData(const KTWorkflowMetaData&) const
{
    return m_settings.infoStringForCompleteInstallation;
}

} // namespace kestrune
