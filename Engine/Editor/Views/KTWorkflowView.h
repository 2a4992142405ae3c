#pragma once

#include "Engine/Editor/KTWorkflowDisplay.h"
#include "Engine/Variables/Views/KTVariableEditing.h"
#include "Engine/Workflow/IndexedList.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

class QMimeData;

namespace kestrune {

class KTActionView;
class KTHeaderViewController;
class KTVariable;
class KTVariablesEditorController;
class KTWidgetWindow; // NOLINT(cppcoreguidelines-virtual-class-destructor): final, as this declaration cannot say
class UndoManager;

/// The object is a dictionary with a `KTWorkflowViewReference` under "KTWorkflowView".
inline constexpr char KTWorkflowViewSelectionChangedNotification[] = "KTWorkflowViewSelectionChanged";
/// Boxes were added or deleted. There is no object.
inline constexpr char KTLayoutViewModifiedNotification[] = "KTLayoutViewModified";

/// A dynamic property. It is true on a window in which the user edits a document.
inline constexpr char KTDocumentWindowProperty[] = "isDocumentWindow";

/// Shows a workflow as a chain of boxes below the header of its kind, and lets the user select, edit, copy, paste and
/// drop. The host makes it the widget of a resizing `QScrollArea` and binds it to a `KTWorkflowController`.
///
/// A box is as wide as the view and as high as it asks to be; it calls `updateGeometry` when that changes. As a
/// responder the view takes the commands below that have no argument, by their names. Main thread only.
class KTWorkflowView : public QWidget, public KTWorkflowDisplay, public KTVariableEditing, public Responder {
    Q_OBJECT

public:
    using ActionViews = QList<KTActionView*>;
    using Actions = QList<ActionRef>;

    explicit KTWorkflowView(QWidget* parent = nullptr);
    ~KTWorkflowView() override;

    // Binding.

    /// Not owned.
    std::shared_ptr<KTWorkflowController> workflowController() const { return m_controller.lock(); }
    void setWorkflowController(const std::shared_ptr<KTWorkflowController>& controller) override;
    std::shared_ptr<KTWorkflow> workflow() const;
    void loadWorkflow(const std::shared_ptr<KTWorkflow>& workflow) override;
    std::shared_ptr<UndoManager> _undoManager() const;
    KTWorkflowWindow* workflowWindow() override;

    bool isEditable() const { return m_isEditable; }
    void setEditable(bool isEditable) { m_isEditable = isEditable; }
    /// It is editable, and the workflow is neither running nor paused.
    bool _isEditable() const override;

    // The boxes.

    ActionViews actionViews() const;
    KTActionView* viewForAction(const ActionRef& action) const;
    /// -1 for a box that is not here.
    qsizetype indexOfSubview(const KTActionView* box) const;
    /// Null for a kind without a header.
    QWidget* headerView() const;
    ActionViews _visibleActionViews() const;
    /// The first child whose frame holds the point, the header and the boxes among them; null for none.
    QWidget* subviewAtPoint(QPoint point) const;
    /// In order.
    ActionViews objectsIntersectingRect(const QRect& rect) const;
    /// What the header and the boxes need, one box overlapping the next: as wide as the widest, at the top.
    QRect actionViewsFrame() const;

    /// Adds a box for an action of the workflow, as `addAction` does, but does not tell the action that it is shown.
    void addActionWithoutOpening(const ActionRef& action);
    /// Adds a box for each, then tells each action that it is shown.
    void addActions(const Actions& actions);
    /// Redraws the action's box.
    void redisplayAction(const ActionRef& action);
    /// The box's size may have changed too: it is laid out again as well.
    void invalidateActionView(const ActionRef& action);

    // Laying out and scrolling wait for the event loop, so that an edit of many boxes pays for them once.

    void invalidateActionLayout();
    void layOutIfNeeded();
    void scrollToAction(const ActionRef& action);

    // The selection.

    ActionViews selectedActionViews() const;
    void selectActionView(KTActionView* box, bool byExtendingSelection);
    /// Adds the box to the selection, without scrolling.
    void _selectActionView(KTActionView* box);
    void selectActionViews(const ActionViews& boxes);
    void selectAll();
    void deselectAll();
    /// Tells nobody.
    void deselectActionView(KTActionView* box);
    void extendSelectionToActionView(KTActionView* box);
    /// From the selected box that lies farthest from it on the other side, or from the box alone, to the box.
    void selectAllToAction(KTActionView* box);
    /// Selects the box at the index alone, or the last box for an index past the end, and gives it the keyboard.
    void selectNextActionAfterIndex(qsizetype index);
    /// Puts the keyboard focus into the action's controls, or else on the box.
    void makeActionViewFirstResponder(KTActionView* box);

    /// The selection as a property list, for a host that restores its windows.
    Dictionary encodeRestorableState() const;
    void restoreState(const Dictionary& state);

    // Commands for one box.

    void deleteActionView(KTActionView* box);
    void moveActionViewUp(KTActionView* box);
    void moveActionViewDown(KTActionView* box);
    void enableActionView(KTActionView* box);
    void disableActionView(KTActionView* box);
    /// Each as one change to undo.
    void enableActionViews(const ActionViews& boxes);
    void disableActionViews(const ActionViews& boxes);
    void duplicateActionView(KTActionView* box);

    // Commands for the selection, or for all boxes.

    void cut();
    void copy();
    void paste();
    void deleteActionViews();
    void deleteAll();
    void duplicateActionViews();
    void moveActionViewsUp();
    void moveActionViewsDown();
    void toggleActionViewsEnabled();
    void toggleActionViewsResults();
    void toggleActionViewInputIgnored();
    void renameActionView();
    void showActionViewInTavrin();
    void showActionViewInLibrary();
    void collapseAll();
    void expandAll();

    std::optional<Command> commandNamed(const QString& name) override;

    // The clipboard, or any pasteboard.

    /// Writes the boxes' actions, but for placeholders, in the editor's own format. False when there is nothing to
    /// copy, or when an action cannot be copied, of which the user is told.
    bool copyActions(const ActionViews& boxes, QMimeData& pasteboard);
    /// Appends the actions that the pasteboard holds in that format. False for none.
    bool pasteWithPasteboard(const QMimeData& pasteboard);
    /// Inserts them at the index, by default at the end.
    bool addActionsInPasteboard(const QMimeData& pasteboard, std::optional<qsizetype> index);

    // Drags. A box brackets its `Drag::run` with these two: the selected boxes are those that a drop here moves.

    void dragViewStarted();
    void dragViewEnded();
    /// Where a drop would insert now.
    std::optional<qsizetype> draggingIndex() const { return m_draggingIndex; }

    // Variables.

    /// Shows the variable's details beside the control, which may be null, unless the editor that is shown refuses to
    /// close.
    void editVariable(
        const std::shared_ptr<KTVariable>& variable, QWidget* control, std::optional<QPoint> mouseClick = {}) override;
    /// Closes the variables editor when it shows a variable of this view, unless its edit has changes.
    void closeDetailsWindow();
    /// Made on first use.
    KTVariablesEditorController& variablesEditorController();

    // From the controller.

    void _clearHeaderView() override;
    void _updateHeaderView() override;
    void addAction(const ActionRef& action) override;
    void removeAction(const ActionRef& action) override;
    void moveActionAtIndex(qsizetype from, qsizetype to) override;
    void actionViewDidChangeConnections(const ActionRef& action) override;
    void actionViewDidChangeInput(const ActionRef& action) override;
    void actionViewDidChangeOutput(const ActionRef& action) override;
    void actionViewWasModified(const ActionRef& action) override;
    void actionViewWasRenamed(const ActionRef& action) override;
    void reset() override;
    void workflowControllerWillRun() override;
    void workflowControllerWillRunAction(const ActionRef& action) override;
    /// The box of an action that was still running shows that it no longer is.
    void workflowControllerWillStep() override;
    void workflowControllerDidRunAction(const ActionRef& action) override;
    void workflowControllerDidStop() override;
    void workflowControllerDidError(const Error& error) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum Direction { Up = -1, Down = 1 };

    struct RubberBand {
        QPoint origin;
        bool deselects = false;
        QRect rect;
        QSet<KTActionView*> boxes;
    };

    /// What is being dragged over the view.
    enum class DragContent { Unusable, OwnActions, OtherActions, Data };

    // Boxes
    bool showsControllersWorkflow() const;
    KTActionView* boxAt(qsizetype index) const;
    static Actions actionsOf(const ActionViews& boxes);
    void _addAction(const ActionRef& action);
    void insertBox(const ActionRef& action);
    void restack(qsizetype index);
    void removeActionView(KTActionView* box);
    void removeAllActionViews();
    void refreshActionView(const ActionRef& action);
    void refreshEnabledBoxBefore(qsizetype index);
    void endEditingShowWhenRunItems();
    static void modified();

    // Layout
    void performPendingUpdates();
    QRect visibleRect() const;
    void scrollRectToVisible(const QRect& rect);
    void drawPrompt(QPainter& painter) const;

    // Selection
    bool markSelected(KTActionView* box);
    void reportSelectionChange();
    void selectAndFocus(KTActionView* box);
    KTActionView* onlySelectedActionView() const;
    void selectRange(qsizetype first, qsizetype last);
    void moveSelection(Direction direction, bool extends);
    void setRubberBandRect(const QRect& rect);

    // Editing
    bool requireEditable() const;
    void endEditing();
    void removeActionsOf(const ActionViews& boxes);
    bool canMove(const ActionViews& boxes, Direction direction) const;
    void moveOnePlace(const ActionViews& boxes, Direction direction);
    void setActionsEnabled(const Actions& actions, bool isEnabled);
    std::unique_ptr<QMimeData> copyActions(const ActionViews& boxes);
    bool copySelectionToClipboard();
    void duplicate(const ActionViews& boxes);

    // Drops
    DragContent contentOf(const QMimeData& pasteboard) const;
    Qt::DropAction dragOperation() const;
    std::optional<qsizetype> dropIndexAt(QPoint point) const;
    void setDraggingIndex(std::optional<qsizetype> index);
    bool concludeDrop(const QMimeData& pasteboard, Qt::DropAction operation, qsizetype index);
    bool addVariablesInPasteboard(const QMimeData& pasteboard, qsizetype index);

    std::weak_ptr<KTWorkflowController> m_controller;
    /// That of the boxes. The controller's is another until the view has been told to load that.
    std::weak_ptr<KTWorkflow> m_workflow;
    std::unique_ptr<KTWidgetWindow> m_window;
    bool m_isEditable = true;

    /// Set while the view is being deleted, and so its boxes with it.
    bool m_isClosing = false;
    /// A box that leaves this list is deleted later, since its own button may have asked for that; but at once when
    /// the view itself is being deleted.
    IndexedList<KTActionView> m_boxes;
    QHash<const KTAction*, KTActionView*> m_boxesByAction;
    std::unique_ptr<KTHeaderViewController> m_headerViewController;
    std::unique_ptr<KTVariablesEditorController> m_variablesEditorController;

    bool m_needsLayout = false;
    int m_laidOutWidth = 0;
    QPointer<QWidget> m_boxToReveal;
    QTimer m_updateTimer;
    Subscription m_delayedScroll;

    QSet<KTActionView*> m_selection;
    std::optional<RubberBand> m_rubberBand;

    Actions m_draggedActions;
    DragContent m_dragContent = DragContent::Unusable;
    std::optional<qsizetype> m_draggingIndex;
};

/// Names a workflow view in a notification.
struct KTWorkflowViewReference : Object {
    QPointer<KTWorkflowView> view;
};

} // namespace kestrune
