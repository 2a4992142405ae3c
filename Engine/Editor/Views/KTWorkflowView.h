#pragma once

#include "Engine/Editor/KTWorkflowDisplay.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QWidget>

class QMimeData;

namespace kestrune {

class KTActionView;
class KTVariable;
class UndoManager;

/// The object is a dictionary with the view under "KTWorkflowView".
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
class KTWorkflowView : public QWidget, public KTWorkflowDisplay, public Responder {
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

    bool isEditable() const { return m_isEditable; }
    void setEditable(bool isEditable) { m_isEditable = isEditable; }
    /// It is editable, and the workflow is neither running nor paused.
    bool _isEditable() const override;

    // The boxes.

    ActionViews actionViews() const;
    KTActionView* viewForAction(const ActionRef& action) const;
    /// -1 for a box that is not here.
    qsizetype indexOfSubview(const KTActionView* box) const;
    void invalidateActionLayout();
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
    /// Puts the keyboard focus into the action's controls, or else on the box.
    void makeActionViewFirstResponder(KTActionView* box);

    // Commands for one box.

    void deleteActionView(KTActionView* box);
    void moveActionViewUp(KTActionView* box);
    void moveActionViewDown(KTActionView* box);
    void enableActionView(KTActionView* box);
    void disableActionView(KTActionView* box);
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

    // Drags. A box brackets its `Drag::run` with these two: the selected boxes are those that a drop here moves.

    void dragViewStarted();
    void dragViewEnded();

    // Variables.

    /// Shows the variable's details beside the control, which may be null.
    void editVariable(const std::shared_ptr<KTVariable>& variable, QWidget* control);
    void closeDetailsWindow();

private:
    std::weak_ptr<KTWorkflowController> m_controller;
    bool m_isEditable = true;
};

} // namespace kestrune
