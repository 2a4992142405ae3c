#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/Objects/Subscription.h"

#include <QObject>

namespace kestrune {

class KTWorkflow;
class KTWorkflowPersonality;
class UndoManager;

/// A workflow that is open in the editor, with its undo history. It reads and saves, and asks the user nothing.
/// Owned by its window. Main thread only.
class EditorDocument {
public:
    /// An empty one that has never been saved.
    explicit EditorDocument(const std::shared_ptr<KTWorkflowPersonality>& kind);
    static std::unique_ptr<EditorDocument> open(const QString& path, Error* error = nullptr);

    const std::shared_ptr<KTWorkflow>& workflow() const { return m_workflow; }
    const std::shared_ptr<UndoManager>& undoManager() const { return m_undoManager; }
    /// The general kind stands in for one that is not known here.
    std::shared_ptr<KTWorkflowPersonality> kind() const;

    /// Empty until it is saved.
    QString path() const;
    bool isAt(const QString& path) const;
    /// The file's name without its extension, or "Untitled".
    QString displayName() const;
    /// False also for a bare property list, which would become a bundle under the name of a plain file.
    bool canSaveInPlace() const;
    /// Counts what the user has typed into a control and not yet confirmed.
    bool hasUnsavedChanges() const;

    /// Both make the kind's check, write, and let the kind install the document. When only that last step fails, the
    /// document is saved and the answer is still false.
    bool save(Error* error = nullptr);
    bool saveAs(const QString& path, Error* error = nullptr);

    /// As the undo manager's, but an edit made before that registered no step of its own keeps the document unsaved
    /// even when the steps lead back to where it was saved.
    void undo();
    void redo();

private:
    explicit EditorDocument(std::shared_ptr<KTWorkflow> workflow);

    bool write(const QString& path, bool installs, Error* error);
    void moveTo(const QUrl& url);
    Dictionary metaData() const;

    std::shared_ptr<KTWorkflow> m_workflow;
    std::shared_ptr<UndoManager> m_undoManager;
    /// As the kind last saw it.
    Dictionary m_installedMetaData;
    /// Undoing or redoing back to it leaves nothing unsaved.
    quint64 m_savedPosition = 0;
    Subscription m_undoPositionObservation;

    /// Edits are weighed once the event that made them has been handled, as one may register its step after it.
    void noteEdit();
    void endTurn();
    void markUnsaved(bool isUnsaved);
    Subscription m_editObservation;
    QObject m_turnContext;
    quint64 m_newestPosition = 0;
    bool m_isTurnPending = false;
    bool m_turnHasEdit = false;
    bool m_turnHasStep = false;
    bool m_isMarking = false;
};

} // namespace kestrune
