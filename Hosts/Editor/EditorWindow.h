#pragma once

#include "Engine/Editor/KTWorkflowControllerDelegate.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QMainWindow>

namespace kestrune {

class EditorDocument;
class KTBindingsViewController;
class KTLibraryViewController;
class KTSplitView;
class KTVariablesViewController;
class KTWorkflowView;
class RunLog;

/// The window of one document: the library beside the workflow view, below which are the workflow's variables, the
/// bindings of the selected action and the log, with the menus and the buttons that run it.
///
/// It takes the commands "saveDocument", "saveDocumentAs", "revertDocument", "closeDocument", "undo" and "redo", and
/// those with which the library and the boxes call on their host. It lets the library and the workflow view take their
/// own wherever the keyboard is.
class EditorWindow : public QMainWindow, public Responder, private KTWorkflowControllerDelegate {
public:
    explicit EditorWindow(std::unique_ptr<EditorDocument> document);
    ~EditorWindow() override;

    EditorDocument& document() const { return *m_document; }
    KTWorkflowController& controller() const { return *m_controller; }
    KTWorkflowView& workflowView() const { return *m_view; }
    KTLibraryViewController& library() const { return *m_library; }
    RunLog& log() const { return *m_log; }
    KTVariablesViewController& variablesList() const { return *m_variables; }
    KTBindingsViewController& bindings() const { return *m_bindings; }
    /// The pane of the variables and the bindings.
    bool isShowingVariables() const;
    void setShowsVariables(bool shows);

    /// Shows another document, without asking about the changes of this one.
    void setDocument(std::unique_ptr<EditorDocument> document);
    /// Tells of the actions that are missing or out of date, if there are any.
    void showLoadingErrors();

    /// Each asks the user what it needs to and reports its own failure. True when the document is saved.
    bool save();
    bool saveAs();
    void revert();

    std::optional<Command> commandNamed(const QString& name) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addPanes();
    void keepPanesUsable(int libraryBreadth);
    QWidget* makeVariablesPane();
    void showBindingsOfSelection();
    void addRunItems();
    void updateTitle();
    void updateRunItems();
    Command undoCommand(bool isRedo);

    std::optional<Command> libraryCommandNamed(const QString& name);
    void addKestruneActions(const KTLibraryViewController& library);
    void addKestruneVariables(const KTLibraryViewController& library);
    void restoreLibraryState();
    void saveLibraryState() const;
    void restoreWorkflowViewState();
    void saveWorkflowViewState() const;

    void commitEditing();
    bool isOpenInAnotherWindow(const QString& path) const;
    QString askWhereToSave();
    QString askWhereToInstall();
    bool finishSaving(bool succeeded, const Error& error);
    bool mayDiscardChanges();

    std::shared_ptr<UndoManager> documentUndoManager() override;
    void workflowViewSelectionDidChange(KTWorkflowDisplay&) override;
    void showVariablesView() override;
    void workflowControllerWillRun(KTWorkflowController&) override;
    void workflowControllerDidPause(KTWorkflowController&) override;
    void workflowControllerDidRun(KTWorkflowController&) override;
    void workflowControllerDidStop(KTWorkflowController&) override;
    void workflowControllerDidError(KTWorkflowController&, const Error& error) override;
    void workflowControllerWillRunAction(KTWorkflowController&, const ActionRef& action) override;
    void workflowControllerDidRunAction(KTWorkflowController&, const ActionRef& action) override;
    void workflowControllerDidLogMessage(
        KTWorkflowController&, const QString& message, KTLogLevel level, const ActionRef&) override;

    std::unique_ptr<EditorDocument> m_document;
    std::shared_ptr<KTWorkflowController> m_controller;
    KTWorkflowView* m_view;
    KTLibraryViewController* m_library;
    KTSplitView* m_librarySplitView = nullptr;
    KTVariablesViewController* m_variables;
    KTBindingsViewController* m_bindings;
    KTSplitView* m_variablesSplitView = nullptr;
    QAction* m_variablesItem = nullptr;
    RunLog* m_log;
    KTSplitView* m_logSplitView = nullptr;
    QAction* m_runItem = nullptr;
    QAction* m_stepItem = nullptr;
    QAction* m_pauseItem = nullptr;
    QAction* m_stopItem = nullptr;
    std::vector<Subscription> m_subscriptions;
};

} // namespace kestrune
