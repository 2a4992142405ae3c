/*
 * Ties a workflow to its undo history, its file and the installing that its kind does on saving.
 * Whether changes are unsaved depends on the undo manager's position, compared with the position
 * at the last save. Edits that register no undo step are caught separately: those made in one turn
 * of the event loop are gathered, and `endTurn` then checks whether a step came with them. `save`
 * and `saveAs` both go through `write`, which moves the workflow to its new URL, writes it and has
 * the kind finish.
 */
#include "Hosts/Editor/EditorDocument.h"

#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Hosts/Editor/EditorResources.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/Files.h"

#include <QDir>
#include <QScopedValueRollback>
#include <QTimer>

namespace kestrune {

EditorDocument::EditorDocument(std::shared_ptr<KTWorkflow> workflow)
    : m_workflow(std::move(workflow))
    , m_undoManager(std::make_shared<UndoManager>())
    , m_installedMetaData(metaData())
{
    m_workflow->setBeingEdited(true);
    m_undoPositionObservation = m_undoManager->observe("position", [this](auto&) {
        const quint64 position = m_undoManager->position();
        // Undo and redo revisit positions already seen, so only a higher one means a new step.
        // With 2 as the newest, going back to 1 registers nothing, while reaching 3 does.
        if (position > m_newestPosition) {
            m_newestPosition = position;
            m_turnHasStep = true;
        }
        markUnsaved(position != m_savedPosition);
    });
    m_editObservation = m_workflow->observe("editCount", [this](auto&) { noteEdit(); });
}

namespace {

/// No step ever has it.
constexpr quint64 UnreachablePosition = std::numeric_limits<quint64>::max();

} // namespace

void EditorDocument::markUnsaved(bool isUnsaved)
{
    // Setting the flag may itself be reported as an edit. While this is true `noteEdit` ignores
    // such reports.
    const QScopedValueRollback marking(m_isMarking, true);
    m_workflow->setHasUnsavedChanges(isUnsaved);
}

void EditorDocument::noteEdit()
{
    if (m_isMarking || m_undoManager->isUndoing() || m_undoManager->isRedoing())
        return;
    m_turnHasEdit = true;
    // The first edit of a turn schedules the check, and later ones find it pending. The timer is
    // bound to `m_turnContext`, a member, so it cannot fire after the document is destroyed.
    if (std::exchange(m_isTurnPending, true))
        return;
    QTimer::singleShot(0, &m_turnContext, [this] { endTurn(); });
}

void EditorDocument::endTurn()
{
    // An edit that no step can undo leaves no way back to the saved state.
    if (m_turnHasEdit && !m_turnHasStep)
        m_savedPosition = UnreachablePosition;
    m_isTurnPending = m_turnHasEdit = m_turnHasStep = false;
}

void EditorDocument::undo()
{
    // Weighs a pending edit before the position changes. Otherwise an undo could reach the saved
    // position and clear the mark while the edit had not yet been counted.
    endTurn();
    m_undoManager->undo();
}

void EditorDocument::redo()
{
    endTurn();
    m_undoManager->redo();
}

EditorDocument::EditorDocument(const std::shared_ptr<KTWorkflowPersonality>& kind)
    : EditorDocument(KTWorkflow::create())
{
    m_workflow->_setWorkflowPersonality(kind);
    // A new document starts with nothing to save, even if assigning the kind has marked the
    // workflow.
    m_workflow->setHasUnsavedChanges(false);
}

std::unique_ptr<EditorDocument> EditorDocument::open(const QString& path, Error* error)
{
    const QString absolutePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    auto workflow = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(absolutePath), error);
    if (!workflow)
        return nullptr;
    // What others have added to the Info.plist survives a save in this way.
    if (const auto bundle = Bundle::atPath(absolutePath); bundle && workflow->_workflowMetaData())
        workflow->_workflowMetaData()->setInfoPlistFromDisk(bundle->infoDictionary());
    // Uses `new` because `std::make_unique` cannot reach the private constructor.
    return std::unique_ptr<EditorDocument>(new EditorDocument(std::move(workflow)));
}

std::shared_ptr<KTWorkflowPersonality> EditorDocument::kind() const
{
    const auto kind = m_workflow->_workflowPersonality();
    return kind ? kind : KTWorkflowPersonality::generalWorkflowPersonality();
}

QString EditorDocument::path() const
{
    return m_workflow->fileURL().toLocalFile();
}

bool EditorDocument::isAt(const QString& otherPath) const
{
    // Canonical paths make a symbolic link and its target compare equal. They are empty for files
    // that do not exist, hence the check: two missing files would otherwise count as the same one.
    const QString ownPath = QFileInfo(path()).canonicalFilePath();
    return !ownPath.isEmpty() && ownPath == QFileInfo(otherPath).canonicalFilePath();
}

QString EditorDocument::displayName() const
{
    return path().isEmpty() ? editorText("Untitled") : Files::removingExtension(Files::lastComponent(path()));
}

bool EditorDocument::canSaveInPlace() const
{
    return QFileInfo(path()).isDir();
}

bool EditorDocument::hasUnsavedChanges() const
{
    // Takes in what is still being typed into a control, which the flag alone would miss.
    m_workflow->updateParameters();
    return m_workflow->hasUnsavedChanges();
}

bool EditorDocument::save(Error* error)
{
    // A folder action with another folder, or a command with another title, has to be installed anew.
    return write(path(), Value(metaData()) != Value(m_installedMetaData), error);
}

bool EditorDocument::saveAs(const QString& newPath, Error* error)
{
    return write(newPath, true, error);
}

bool EditorDocument::write(const QString& newPath, bool installs, Error* error)
{
    // Comes before the kind's check, so that the check and the file both see the values being
    // typed.
    m_workflow->updateParameters();
    if (!kind()->canSaveDocument(*m_workflow, error))
        return false;

    // The metadata may record where the document is, so it learns of the new place before it is written.
    const QUrl oldURL = m_workflow->fileURL();
    const QUrl url = QUrl::fromLocalFile(newPath);
    moveTo(url);
    const char* type
        = Files::extension(newPath).toLower() == "app" ? KTApplicationDocumentType : KTWorkflowDocumentType;
    if (!m_workflow->writeToURLOfType(url, type, oldURL, error)) {
        // After a failed write the document belongs to its old place again, metadata included.
        moveTo(oldURL);
        return false;
    }

    const Dictionary writtenMetaData = metaData();
    const auto operation = installs ? KTSaveOperation::SaveAs : KTSaveOperation::Save;
    const bool isInstalled = kind()->finishSavingDocument(*m_workflow, operation, url, error);
    // After a failed installation this is left empty, so the next `save` finds a difference from
    // any metadata that the workflow has and installs again.
    m_installedMetaData = isInstalled ? metaData() : Dictionary();
    // Installing may add to the metadata, as it gives a dictation command its identifier.
    endTurn();
    m_savedPosition = m_undoManager->position();
    // What installing added is not in the file yet, so the document is written a second time.
    if (isInstalled && Value(m_installedMetaData) != Value(writtenMetaData))
        return m_workflow->writeToURL(url, error);
    m_workflow->setHasUnsavedChanges(false);
    return isInstalled;
}

void EditorDocument::moveTo(const QUrl& url)
{
    if (url == m_workflow->fileURL())
        return;
    // The URL is set first, as the metadata takes the place from the document.
    m_workflow->setFileURL(url);
    if (const auto metaData = m_workflow->_workflowMetaData())
        metaData->syncMetaDataForDocument(*m_workflow);
}

Dictionary EditorDocument::metaData() const
{
    const auto metaData = m_workflow->_workflowMetaData();
    return metaData ? metaData->metaData() : Dictionary();
}

} // namespace kestrune
