/*
 * Puts one document on screen: the library, the workflow's boxes, the variables with the bindings,
 * and the run log, in nested split views. A workflow controller stands between the document and
 * the view; it runs the workflow and reports back to the window as its delegate, and the window
 * passes these reports to the log and keeps its title and run items up to date. `setDocument` can
 * replace the document while the window stays. The destructor takes things down in a fixed order,
 * because the views refer to the actions of the workflow.
 */
#include "Hosts/Editor/EditorWindow.h"

#include "Application/Views/KTSplitView.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Bindings/KTBindingsViewController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Library/Views/KTLibraryViewController.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Hosts/Editor/EditorDocument.h"
#include "Hosts/Editor/EditorMenus.h"
#include "Hosts/Editor/EditorResources.h"
#include "Hosts/Editor/KTVariablesViewController.h"
#include "Hosts/Editor/RunLog.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/Alert.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

namespace kestrune {
namespace {

// The size wanted on a large screen. `keepPanesUsable` also takes a window narrower than this for
// a cramped one.
constexpr QSize DefaultSize(1120, 740);

} // namespace

EditorWindow::EditorWindow(std::unique_ptr<EditorDocument> document)
    : m_controller(std::make_shared<KTWorkflowController>())
    , m_view(new KTWorkflowView)
    , m_library(new KTLibraryViewController)
    , m_variables(new KTVariablesViewController(m_controller))
    , m_bindings(new KTBindingsViewController)
    , m_log(new RunLog)
{
    setProperty(KTDocumentWindowProperty, true);
    // However the screen is scaled, the window starts within the room that it leaves for windows. The size given is
    // that of the contents: the window manager's title bar and borders, not known before the window is shown, come on
    // top of it.
    const int line = fontMetrics().height();
    // Leaves one line of text for the borders and two for the title bar. With lines of 20 and 1280
    // × 720 available, the limit is 1260 × 680 and the window gets 1120 × 680.
    resize(DefaultSize.boundedTo(screen()->availableGeometry().size() - QSize(line, 2 * line)));
    addPanes();
    addRunItems();
    // Comes after the two calls above, which create the actions that are passed here.
    addEditorMenus(*menuBar(), { m_runItem, m_stepItem, m_pauseItem, m_stopItem }, { m_variablesItem });

    m_controller->setDelegate(this);
    // In this process, the variables list and the boxes show what the run has left in the variables.
    const Value runsLocally = UserDefaults::standard().value(KTRunLocally);
    // Without a setting the workflow runs in this process; it takes an explicit false to change
    // that.
    m_controller->setRunLocally(runsLocally.isNil() || runsLocally.toBool());
    m_subscriptions.push_back(ResponderChain::attach(*this, *m_view));
    m_subscriptions.push_back(ResponderChain::attach(*this, *m_library));
    // These subscriptions are made once, on the controller, and `setDocument` does not renew them
    // when it changes the workflow.
    m_subscriptions.push_back(m_controller->observe("workflow.hasUnsavedChanges", [this](auto&) { updateTitle(); }));
    for (const char* key : { "canRun", "running", "paused" })
        m_subscriptions.push_back(m_controller->observe(key, [this](auto&) { updateRunItems(); }));

    // Needs the panes, the run items and the delegate in place, since it fills and updates them.
    setDocument(std::move(document));
    restoreLibraryState();
    if (m_view->actionViews().isEmpty())
        m_library->find();
}

EditorWindow::~EditorWindow()
{
    // Ended first, so that no change reported during the rest calls into widgets that are going
    // away. The delegate and the view are then taken from the controller, which is shared and may
    // live on for a while.
    m_subscriptions.clear();
    m_controller->setDelegate(nullptr);
    m_controller->setWorkflowView(nullptr);
    // The boxes go while the actions that they show are still there.
    delete takeCentralWidget();
}

void EditorWindow::addPanes()
{
    auto* scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(m_view);

    using Pane = KTSplitView::CollapsiblePane;
    // Nested from the inside out: the variables lie under the workflow, the log under both, and
    // the library to the left of it all.
    m_variablesSplitView
        = new KTSplitView(Qt::Vertical, scrollArea, makeVariablesPane(), Pane::RightOrBottom, 170, "Variables");
    m_logSplitView = new KTSplitView(Qt::Vertical, m_variablesSplitView, m_log, Pane::RightOrBottom, 120, "Log");
    // Unless the user has given it a breadth, the library starts wide enough for the names that it lists.
    const int libraryBreadth = std::max(400, m_library->sizeHint().width());
    m_librarySplitView
        = new KTSplitView(Qt::Horizontal, m_library, m_logSplitView, Pane::LeftOrTop, libraryBreadth, "Library");
    // The window now owns the whole tree, which lets the destructor delete it in one call.
    setCentralWidget(m_librarySplitView);
    keepPanesUsable(libraryBreadth);

    m_variablesItem = new QAction(editorText("&Variables"), this);
    m_variablesItem->setCheckable(true);
    // The menu item and the pane follow each other. This does not go round in circles, as
    // `setShowsVariables` returns when the pane is already in the wanted state, and `setChecked`
    // emits nothing when the mark stays the same.
    connect(m_variablesItem, &QAction::toggled, this, &EditorWindow::setShowsVariables);
    connect(m_variablesSplitView, &KTSplitView::collapsedChanged, this,
        [this] { m_variablesItem->setChecked(isShowingVariables()); });
    m_variablesItem->setChecked(isShowingVariables());
}

/// A breadth that the user gave a pane in another window, or in a larger one, is not kept where it would leave too
/// little to work in: the library keeps room for its names, and the workflow half of the window.
void EditorWindow::keepPanesUsable(int libraryBreadth)
{
    const int usableLibrary = m_library->minimumSizeHint().width();
    const int half = width() / 2;
    const int breadth = m_librarySplitView->expandedPosition();
    // Say the names need 250. In a window 1000 wide, a library of 100 is set to the starting
    // breadth of 400; at a width of 700 it gets half, 350. Where half is less than 250, the names
    // win.
    if (breadth < usableLibrary)
        m_librarySplitView->setExpandedPosition(std::min(libraryBreadth, std::max(usableLibrary, half)));
    else if (breadth > half && width() < DefaultSize.width())
        m_librarySplitView->setExpandedPosition(std::max(usableLibrary, half));

    const int line = fontMetrics().height();
    for (KTSplitView* split : { m_logSplitView, m_variablesSplitView }) {
        // With lines of 18, a pane lower than 54 is opened to 108.
        if (split->expandedPosition() < 3 * line)
            split->setExpandedPosition(6 * line);
    }
}

/// The workflow's variables, with the buttons that add and remove them, beside the bindings of the selected action.
QWidget* EditorWindow::makeVariablesPane()
{
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(2);
    // The connection has `m_variables` as its context, so clicks stop reaching the list once it is
    // deleted.
    const auto addButton = [&](const QString& title, const QString& toolTip,
                               void (KTVariablesViewController::*command)()) {
        auto* button = new QToolButton;
        button->setText(title);
        button->setToolTip(toolTip);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, m_variables, [this, command] { std::invoke(command, m_variables); });
        buttons->addWidget(button);
        return button;
    };
    addButton("+", editorText("Add a text variable"), &KTVariablesViewController::addVariable);
    QToolButton* remove = addButton(QString(QChar(0x2212)), editorText("Remove the selected variable"),
        &KTVariablesViewController::removeSelectedVariable);
    buttons->addStretch();
    // Removing takes both a selected variable and permission to change variables. The selection
    // and the state of the run are observed for this reason. The function holds a plain pointer to
    // the button, and the window's destructor ends the controller's subscriptions before it
    // deletes the pane.
    const auto updateButtons
        = [this, remove] { remove->setEnabled(m_variables->selectedVariable() && m_variables->canChangeVariables()); };
    connect(m_variables, &QTreeWidget::itemSelectionChanged, remove, updateButtons);
    for (const char* key : { "running", "paused" })
        m_subscriptions.push_back(m_controller->observe(key, [updateButtons](auto&) { updateButtons(); }));
    updateButtons();

    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_variables, 1);
    column->addLayout(buttons);

    using Pane = KTSplitView::CollapsiblePane;
    return new KTSplitView(Qt::Horizontal, list, m_bindings, Pane::RightOrBottom, 380, "Bindings");
}

bool EditorWindow::isShowingVariables() const
{
    return !m_variablesSplitView->isCollapsed();
}

void EditorWindow::setShowsVariables(bool shows)
{
    if (shows == isShowingVariables())
        return;
    shows ? m_variablesSplitView->expand() : m_variablesSplitView->collapse();
}

void EditorWindow::showBindingsOfSelection()
{
    const KTWorkflowView::ActionViews selected = m_view->selectedActionViews();
    // With no box selected, or with several, there is no single action to show and the pane is
    // given none.
    m_bindings->setAction(selected.size() == 1 ? selected.first()->action() : nullptr);
}

void EditorWindow::addRunItems()
{
    QToolBar* bar = addToolBar(editorText("Workflow"));
    bar->setMovable(false);
    bar->setIconSize({ 16, 16 });
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Takes the tool bar out of the window's context menu, through which the user could otherwise
    // hide it.
    bar->toggleViewAction()->setVisible(false);

    // The name serves twice: "Run" is the key of the text and, as "RunTemplate", the name of the
    // icon.
    const auto addItem = [&](const QString& name, const QString& shortcut, void (KTWorkflowController::*command)()) {
        QAction* item = bar->addAction(editorIcon(name + "Template"), editorText(name));
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, [this, command] {
            logExceptions([&] {
                // A value still being typed has to reach the workflow before the command does, or
                // the run would use the old one.
                commitEditing();
                // The copy of the pointer keeps the controller alive until the command returns.
                std::invoke(command, std::shared_ptr(m_controller));
            });
        });
        return item;
    };
    m_runItem = addItem("Run", "Ctrl+R", &KTWorkflowController::run);
    m_stepItem = addItem("Step", "Ctrl+Shift+R", &KTWorkflowController::step);
    m_pauseItem = addItem("Pause", "Ctrl+Shift+P", &KTWorkflowController::pause);
    m_stopItem = addItem("Stop", "Ctrl+.", &KTWorkflowController::stop);
}

void EditorWindow::setDocument(std::unique_ptr<EditorDocument> document)
{
    // The old document lives until the end of this function, so the view, the variables and the
    // bindings can let go of its workflow first. The new one is stored before the controller is
    // touched, because `documentUndoManager` reads it from `m_document`.
    const auto previous = std::exchange(m_document, std::move(document));
    // Bound last, the view loads the workflow at once.
    m_controller->setWorkflowView(nullptr);
    m_controller->setWorkflow(m_document->workflow());
    m_controller->setWorkflowView(m_view);
    restoreWorkflowViewState();
    m_variables->reloadData();
    showBindingsOfSelection();
    // The pane makes room for variables only where there are some.
    if (m_document->workflow()->variables().isEmpty())
        setShowsVariables(false);
    updateTitle();
    updateRunItems();
}

void EditorWindow::showLoadingErrors()
{
    QStringList texts;
    for (const Error& error : m_document->workflow()->loadingErrors())
        texts.append(QString(error.description() + u' ' + error.recoverySuggestion()).trimmed());
    // Several actions can fail for the same reason. Eight errors with two different texts make an
    // alert with two paragraphs.
    texts.removeDuplicates();
    if (texts.isEmpty())
        return;

    // Each box says what is wrong with its own action, so the alert need not outgrow the screen.
    constexpr qsizetype mostShown = 5;
    Alert { .message = editorText("Some actions of “%@” need your attention.", m_document->displayName()),
        .informativeText = texts.mid(0, mostShown).join("\n\n") }
        .begin(this);
}

void EditorWindow::updateTitle()
{
    // "[*]" is where Qt marks unsaved changes, and doubled it stands for itself.
    setWindowTitle(m_document->displayName().replace("[*]", "[*][*]") + "[*]");
    // Asks the workflow and not the document, whose own answer would first take in what the user
    // is still typing.
    setWindowModified(m_document->workflow()->hasUnsavedChanges());
}

void EditorWindow::updateRunItems()
{
    // A paused run can be continued, stepped or stopped, but not paused again. With nothing
    // running, pausing and stopping are off, and the other two depend on `canRun`.
    const bool isPaused = m_controller->isPaused();
    const bool canGoOn = isPaused || m_controller->canRun();
    m_runItem->setEnabled(canGoOn);
    m_stepItem->setEnabled(canGoOn);
    m_pauseItem->setEnabled(m_controller->isRunning() && !isPaused);
    m_stopItem->setEnabled(m_controller->isRunning() || isPaused);
}

void EditorWindow::changeEvent(QEvent* event)
{
    // Qt sends this event for losing activation as well, so the second condition picks out the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_document->workflow()->activated();
    QMainWindow::changeEvent(event);
}

// Commands

std::optional<Command> EditorWindow::commandNamed(const QString& name)
{
    if (name == "saveDocument")
        return Command { [this](QObject*) { save(); } };
    if (name == "saveDocumentAs")
        return Command { [this](QObject*) { saveAs(); } };
    if (name == "revertDocument") {
        return Command { [this](QObject*) { revert(); },
            [this](QAction&) { return !m_document->path().isEmpty() && m_document->hasUnsavedChanges(); } };
    }
    if (name == "closeDocument")
        return Command { [this](QObject*) { close(); } };
    if (name == CommandName::Undo || name == CommandName::Redo)
        return undoCommand(name == CommandName::Redo);
    return libraryCommandNamed(name);
}

Command EditorWindow::undoCommand(bool isRedo)
{
    // The validation keeps the undo manager of the document that is open now, while the command
    // itself looks up `m_document` when it is carried out.
    const auto manager = m_document->undoManager();
    const auto validate = [=, this](QAction& item) {
        const QString step = isRedo ? manager->redoActionName() : manager->undoActionName();
        // A step named "Move" gives "&Undo Move". Without a name the space at the end is trimmed,
        // which leaves "&Undo".
        item.setText(editorText(isRedo ? "&Redo %@" : "&Undo %@", step).trimmed());
        return m_view->_isEditable() && (isRedo ? manager->canRedo() : manager->canUndo());
    };
    // Goes through the document, which weighs pending edits before the undo manager moves.
    return { [this, isRedo](QObject*) { isRedo ? m_document->redo() : m_document->undo(); }, validate };
}

// From the controller

std::shared_ptr<UndoManager> EditorWindow::documentUndoManager()
{
    // Has to be the document's own: steps registered anywhere else would not move the position by
    // which it tells saved from unsaved.
    return m_document->undoManager();
}

void EditorWindow::workflowViewSelectionDidChange(KTWorkflowDisplay&)
{
    showBindingsOfSelection();
}

void EditorWindow::showVariablesView()
{
    setShowsVariables(true);
}

void EditorWindow::workflowControllerWillRun(KTWorkflowController&)
{
    m_log->beginRun();
}

void EditorWindow::workflowControllerDidPause(KTWorkflowController&)
{
    // Pausing just adds a line; the run stays open in the log.
    m_log->addMessage(editorText("Workflow paused"), KTLogLevelInfo);
}

void EditorWindow::workflowControllerDidRun(KTWorkflowController&)
{
    m_log->runDidComplete();
}

void EditorWindow::workflowControllerDidStop(KTWorkflowController&)
{
    m_log->runDidStop();
}

void EditorWindow::workflowControllerDidError(KTWorkflowController&, const Error& error)
{
    // The log gets the error in either case, so it is there when the pane is opened again.
    m_log->runDidFail(error);
    // With the log pushed out of sight, the reason would go unseen.
    if (m_logSplitView->isCollapsed())
        Alert::forError(error).begin(this);
}

void EditorWindow::workflowControllerWillRunAction(KTWorkflowController&, const ActionRef& action)
{
    m_log->beginAction(*action);
}

void EditorWindow::workflowControllerDidRunAction(KTWorkflowController&, const ActionRef& action)
{
    m_log->endAction(*action);
}

void EditorWindow::workflowControllerDidLogMessage(
    KTWorkflowController&, const QString& message, KTLogLevel level, const ActionRef&)
{
    m_log->addMessage(message, level);
}

} // namespace kestrune
