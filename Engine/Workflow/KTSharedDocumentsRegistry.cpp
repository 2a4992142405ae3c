/*
 * Keeps a property list that maps the file path of a shared workflow to the input types it
 * accepts. The first query or edit reads the list, and later ones work on what was read then.
 * Adding and removing set a flag, and synchronize writes the list out only while that flag is set.
 * A query by type also drops matching entries whose files have gone.
 */
#include "Engine/Workflow/KTSharedDocumentsRegistry.h"

#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"

#include <QFileInfo>
#include <atomic>
#include <mutex>

namespace kestrune {

namespace {

constexpr char InputTypesKey[] = "KTSharedWorkflowInputTypes";

QString archivePath()
{
    return Locations::resolve("/Library/Application Support/Kestrune/Shared Workflows");
}

} // namespace

namespace {

std::mutex sharedInstanceMutex;
std::atomic<KTSharedDocumentsRegistry*> sharedInstance = nullptr;

} // namespace

KTSharedDocumentsRegistry& KTSharedDocumentsRegistry::sharedDocumentsRegistry()
{
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    const std::lock_guard lock(sharedInstanceMutex);
    // Checked again under the lock, since another thread may have made the instance between the
    // load above and the lock.
    if (!sharedInstance)
        sharedInstance = new KTSharedDocumentsRegistry;
    return *sharedInstance;
}

void KTSharedDocumentsRegistry::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // The old instance is not deleted, so references to it stay valid, but its destructor does not
    // run and its unsaved changes are not written.
    sharedInstance = nullptr;
}

KTSharedDocumentsRegistry::~KTSharedDocumentsRegistry()
{
    Log::message("KTSharedDocumentRegistry dealloc");
    synchronize();
}

Dictionary KTSharedDocumentsRegistry::sharedWorkflows()
{
    // An empty optional means "not read yet". A missing file leaves an empty dictionary here, so
    // it is not read again.
    if (!m_sharedWorkflows)
        m_sharedWorkflows = PropertyList::readFile(archivePath()).toDictionary();
    return *m_sharedWorkflows;
}

void KTSharedDocumentsRegistry::addSharedWorkflow(const KTWorkflow& workflow)
{
    const QString path = workflow.fileURL().toLocalFile();
    // A path already listed keeps its entry, including the input types recorded when it was added.
    if (path.isEmpty() || sharedWorkflows().containsKey(path))
        return;
    sharedWorkflows().set(path, Dictionary { { InputTypesKey, Array(workflow.inputTypes()) } });
    m_hasUnsavedChanges = true;
}

void KTSharedDocumentsRegistry::removeSharedWorkflow(const KTWorkflow& workflow)
{
    removePath(workflow.fileURL().toLocalFile());
}

void KTSharedDocumentsRegistry::removePath(const QString& path)
{
    if (!sharedWorkflows().containsKey(path))
        return;
    sharedWorkflows().remove(path);
    m_hasUnsavedChanges = true;
}

QStringList KTSharedDocumentsRegistry::sharedWorkflowsAcceptingType(const QString& type)
{
    QStringList paths;
    for (const auto& [path, entry] : sharedWorkflows()) {
        if (entry[InputTypesKey].toStringList().contains(type))
            paths.append(path);
    }
    // Removal waits until the walk over the entries has ended. It only sets the flag, so the file
    // changes at the next synchronize.
    for (const QString& path : std::as_const(paths)) {
        if (!QFileInfo::exists(path))
            removePath(path);
    }
    return paths;
}

void KTSharedDocumentsRegistry::synchronize()
{
    if (!m_hasUnsavedChanges)
        return;

    const QString path = archivePath();
    // The flag is cleared only when both the folder and the file succeed.
    if (Files::createFolder(Files::parent(path)) && PropertyList::writeFile(path, sharedWorkflows()))
        m_hasUnsavedChanges = false;
    Log::message("KTSharedDocumentsRegistry synchronized\n\n%@", sharedWorkflows());
}

} // namespace kestrune
