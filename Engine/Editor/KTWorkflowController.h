#pragma once

#include "Engine/Editor/KTWorkflowControllerDelegate.h"
#include "Engine/Editor/KTWorkflowDisplay.h"
#include "Engine/Workflow/KTWorkflowPresenter.h"
#include "Engine/Workflow/Remote/KTRunnerInterface.h"

class QMimeData;

namespace kestrune {

class KTApplicationStub;

/// Posted when an action's input or output type has changed. The object is the action, and the details hold the
/// controller under "WorkflowController".
inline constexpr char KTActionViewSelectedNotification[] = "KTActionViewSelected";

/// User defaults. With the first, holding Option sends a run to the runner process.
inline constexpr char KTRunLocally[] = "KTRunLocally";
inline constexpr char KTSuppressWarningForVariableRemoval[] = "KTSuppressWarningForVariableRemoval";
inline constexpr char KTSuppressWarningForDestructiveActions[] = "KTSuppressWarningForDestructiveActions";

/// Binds a workflow to its view, if it has one, and runs it: in the runner process, or in this one when asked to.
/// It passes the workflow's changes on to the view, and what happens in a run to the view and the delegate.
///
/// Made with `std::make_shared`. Main thread only. The keys "canRun", "running", "paused" and "workflow" can be
/// observed.
class KTWorkflowController : public Object, public KTWorkflowPresenter, public KTRunnerInterfaceDelegate {
public:
    using ActionRef = std::shared_ptr<KTAction>;
    using Actions = QList<ActionRef>;
    using VariableRef = std::shared_ptr<KTVariable>;
    /// A place in the workflow, or nothing for the operation's usual one.
    using Index = std::optional<qsizetype>;

    /// Stops the run, and tells nobody.
    ~KTWorkflowController() override;

    // Binding, in any order.

    std::shared_ptr<KTWorkflow> workflow() const override { return m_workflow; }
    /// Stops the run. The view loads the workflow on the next turn of the event loop.
    void setWorkflow(const std::shared_ptr<KTWorkflow>& workflow);
    KTWorkflowDisplay* workflowView() const { return m_workflowView; }
    void setWorkflowView(KTWorkflowDisplay* view);
    /// Not owned: a delegate that dies before the controller clears this first.
    KTWorkflowControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(KTWorkflowControllerDelegate* delegate) { m_delegate = delegate; }
    /// The view's window, or null.
    KTWorkflowWindow* window() const;
    QString UUID() const override;
    std::shared_ptr<UndoManager> _undoManager() const override;

    // Running.

    bool shouldRunLocally() const { return m_shouldRunLocally; }
    void setRunLocally(bool shouldRunLocally) { m_shouldRunLocally = shouldRunLocally; }
    bool shouldDisplayProgressInMenuBar() const { return m_shouldDisplayProgressInMenuBar; }
    void setShouldDisplayProgressInMenuBar(bool shouldDisplay);

    bool canRun() const;
    bool isRunning() const;
    bool isPaused() const;
    bool isRunningLocally() const { return m_isRunningLocally; }
    bool isActionRunning(const ActionRef& action) const;
    /// The action with the same UUID in the controller's workflow, and in the runner's. Null when there is none.
    ActionRef localActionForAction(const ActionRef& action) const;
    ActionRef runningActionForAction(const ActionRef& action) const;

    /// Starts a run or resumes a paused one. Nothing happens unless `canRun`, or when the user cancels the warning that
    /// the workflow gets no input here.
    void run();
    /// The same for one action. A run that is started in this way is always in process.
    void step();
    void pause();
    void stop();
    /// Stops the run, and makes the actions and the view forget it.
    void reset();

    std::shared_ptr<KTRunner> runner() const { return m_runner; }
    const std::shared_ptr<KTRunnerInterface>& runnerInterface();

    // Inserting. With a window, deprecated actions are refused, and an action that declares a warning waits, with those
    // after it, for the answer to a sheet.

    void _insertActions(const Actions& actions, qsizetype index, bool displaysWarnings, bool refusesDeprecatedActions);
    /// Shows the warnings unless Shift is held.
    void _insertActions(const Actions& actions, qsizetype index);
    void _insertAction(const ActionRef& action, qsizetype index) { _insertActions({ action }, index); }
    /// Appends and answers a copy of the installed action; null when there is none.
    ActionRef _addActionWithBundleIdentifier(const QString& bundleIdentifier);
    /// Makes actions of definitions off the pasteboard, by default at the end. It needs an editable view. False when
    /// no action could be made.
    bool workflowShouldAddActionsWithDefinitions(const Array& definitions, Index index = {});
    bool _shouldDisplayWarningForAction(const ActionRef& action, const ActionRef& previousAction) const;

    // Drops.

    /// What a workflow accepts, the most preferred first.
    static const QStringList& pasteboardTypes();
    /// Makes an action that provides the dropped text, files or other items, by default at the top. False for none.
    bool addActionsWithDataFromPasteboard(const QMimeData& pasteboard, Index index);
    /// Inserts and answers a copy of one of the system's own actions, by default at the end.
    ActionRef addActionWithBundleID(const QString& bundleIdentifier, Index index, const Dictionary& parameters = {});

    // The actions that dropped data becomes. Each inserts the action, by default at the end, and answers it, or null
    // when it is not installed or, for the system's own actions, is no such action (which is also a programming
    // error). Data of which nothing can be read leaves the action empty.

    /// A specified-items action (`KTGetItemsAction`) that lists the items.
    ActionRef addSpecifiedItemsActionWithBundleID(const QString& bundleIdentifier, Index index, const Array& items);
    /// The same with the items that the action itself reads from the pasteboard.
    ActionRef addSpecifiedItemsActionWithBundleID(
        const QString& bundleIdentifier, Index index, const QMimeData& pasteboard);
    /// A list of the pasteboard's web addresses, with their titles where it has them.
    ActionRef addSpecifiedURLsActionAtIndex(Index index, const QMimeData& pasteboard);
    /// A list of the pasteboard's files.
    ActionRef addTavrinItemsActionAtIndex(Index index, const QMimeData& pasteboard);
    /// A list of the pasteboard's contacts groups, or else its people.
    ActionRef addAddressBookItemsActionAtIndex(Index index, const QMimeData& pasteboard);
    /// An action that runs the workflow at the path.
    ActionRef addRunWorkflowActionAtIndex(Index index, const QString& workflowPath);
    /// What the installed specified-items action would read from the pasteboard; empty when there is none, or when it
    /// reads nothing there.
    static Array itemsFromPasteboard(const QMimeData& pasteboard, const QString& bundleIdentifier);

    // Variables.

    VariableRef addVariable(const VariableRef& variable);
    /// Asks the user first, if there is a window to ask in.
    void removeVariable(const VariableRef& variable);
    void _reallyRemoveVariable(const VariableRef& variable);
    bool workflowWouldAddVariable(const VariableRef& variable) const;
    /// Adds the variables, and answers their new UUIDs by their old ones.
    Dictionary workflowShouldAddVariablesWithPropertyLists(const Array& propertyLists);

    // From the view.

    void workflowViewSelectionDidChange(KTWorkflowDisplay& view);

    // From the workflow.

    void workflowWillAddAction(const ActionRef& action) override;
    void workflowDidAddAction(const ActionRef& action) override;
    void workflowDidRemoveAction(const ActionRef& action) override;
    void workflowDidMoveAction(const ActionRef& action, qsizetype from, qsizetype to) override;
    void actionWasModified(const ActionRef& action) override;
    void actionWasRenamed(const ActionRef& action) override;
    void actionDidChangeConnections(const ActionRef& action) override;
    void actionDidChangeInputType(const ActionRef& action) override;
    void actionDidChangeOutputType(const ActionRef& action) override;
    void workflowWasModified() override;
    void workflowDidAddVariable(const VariableRef& variable) override;
    void showVariablesView() override;
    void _clearHeaderView() override;
    void _updateHeaderView() override;
    bool isRunnerRunning() const override { return isRunning(); }

    // From the runner and the runner interface.

    void setRunner(std::shared_ptr<KTRunner> runner) override;
    /// Stops nothing: reports the failure to the delegate and the view.
    void stopWithError(const Error& error) override;
    void workflowDidError(const Error& error) override { stopWithError(error); }

    void workflowRunnerWillRun(KTRunner& runner) override;
    void workflowRunnerWillStop(KTRunner& runner) override;
    void workflowRunnerWillPause(KTRunner& runner) override;
    void workflowRunnerDidPause(KTRunner& runner) override;
    void workflowRunnerDidResumeWithAction(KTRunner& runner, const ActionRef& action) override;
    void workflowRunnerDidRun(KTRunner& runner) override;
    void workflowRunnerDidStop(KTRunner& runner) override;
    void workflowRunnerDidError(KTRunner& runner, const Error& error) override;
    void workflowRunnerDidFinish(KTRunner& runner) override;
    void workflowRunnerWillRunAction(KTRunner& runner, const ActionRef& running) override;
    void workflowRunnerProgressDidChange(KTRunner& runner, double progress, const ActionRef& running) override;
    void workflowRunnerDidLogMessage(
        KTRunner& runner, const QString& message, KTLogLevel level, const ActionRef& action) override;
    void workflowRunnerDidRunAction(KTRunner& runner, const ActionRef& running) override;
    void workflowRunnerWillRunConversion(KTRunner& runner, const std::shared_ptr<KTConversion>& conversion) override;
    void workflowRunnerDidRunConversion(KTRunner& runner, const std::shared_ptr<KTConversion>& conversion) override;

    Value valueForKey(const QString& key) const override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    void _displayWarningsForActions(const Actions& actions, qsizetype index);
    void _warningAlertDidEnd(KTAlert::Answer answer, const Actions& actions, qsizetype index);
    void _showDeprecatedSheetForAction(const ActionRef& action);
    bool isShiftHeld() const;
    bool isBoundTo(const std::weak_ptr<KTWorkflow>& workflow) const;
    void forgetRunAfterEdit();

    bool _shouldRunAfterShowingWarning();
    bool mayStartRun();
    bool isAskedToRunRemotely() const;
    std::shared_ptr<KTRunner> createLocalRunner();
    void runRemotely();
    void announceCanRun();
    void stopIfRunning();
    void postActionViewSelected(const ActionRef& action);

    /// Each does nothing when there is nobody to tell.
    template <class Member, class... Arguments> void tellDelegate(Member member, Arguments&&... arguments)
    {
        if (m_delegate)
            std::invoke(member, m_delegate, *this, arguments...);
    }
    template <class Member, class... Arguments> void tellView(Member member, Arguments&&... arguments)
    {
        if (m_workflowView)
            std::invoke(member, m_workflowView, arguments...);
    }
    template <class Member, class... Arguments> void tellMonitor(Member member, Arguments&&... arguments);

    std::shared_ptr<KTWorkflow> m_workflow;
    KTWorkflowDisplay* m_workflowView = nullptr;
    KTWorkflowControllerDelegate* m_delegate = nullptr;
    std::shared_ptr<KTRunner> m_runner;
    std::shared_ptr<KTRunnerInterface> m_runnerInterface;
    /// The link to the monitor, for a run in process.
    std::shared_ptr<KTApplicationStub> m_localApplicationStub;
    bool m_shouldRunLocally = false;
    bool m_isRunningLocally = false;
    bool m_shouldDisplayProgressInMenuBar = false;
    /// An edit has stopped a runner process, and is to be reported when that has taken effect.
    bool m_isModificationPending = false;
    /// An edit in this turn of the event loop has reset the actions, and nothing has run since.
    bool m_isRunForgotten = false;
    Subscription m_canRunObservation;
};

} // namespace kestrune
