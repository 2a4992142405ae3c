#pragma once

#include "Engine/Variables/KTVariable.h"
#include "Platform/Widgets/PopUpButton.h"

// What token fields, variable pop-ups and the bindings outline have in common. Main thread only.

namespace kestrune {

class KTAction;
class KTWorkflow;

/// Marks the items of a pop-up's variables section.
inline constexpr int KTVariablesSectionTag = 1005;

/// Blue-grey for a variable that the user edits, violet for any other.
TokenLook KTTokenLookForVariable(const KTVariable& variable);

/// A text as a token field's objects: each token a piece of its own, with the text between them.
Array KTTokenPiecesOfString(const QString& text);

/// Opens the variables editor beside the control; see `KTVariableEditing`.
void KTEditVariable(const KTWorkflow& workflow, const std::shared_ptr<KTVariable>& variable, QWidget& control,
    std::optional<QPoint> mouseClick = {});
/// Adds the variable's cached text and its edit command, as far as it has them.
void KTFillVariableMenu(QMenu& menu, const std::shared_ptr<KTWorkflow>& workflow,
    const std::shared_ptr<KTVariable>& variable, QWidget& control, std::optional<QPoint> mouseClick = {});
/// Adds a line that only shows the text, shortened to fit a menu.
void KTAddValueItem(QMenu& menu, const QString& text);

/// The items of a variables section, without their actions.
PopUpItem KTMenuItemForVariable(const KTVariable& variable);
PopUpItem KTNewVariableMenuItem();
KTVariableList KTVariablesSortedByName(KTVariableList variables);

/// False without an action, and while the action is shown in the panel of a run.
bool KTCanMakeNewVariable(const KTAction* action);

/// The last key of the first of these bindings that the control has; empty when it has none.
QString KTObservedParameterKey(const QWidget& control, const QStringList& bindingNames);

/// What a control does when the variables of its workflow change. Handlers may be empty.
struct KTVariableNotices {
    /// Asked at each notice. May answer null.
    std::function<std::shared_ptr<KTWorkflow>()> workflow;
    std::function<void()> didAdd;
    std::function<void(const QString& uuid)> didRemove;
    std::function<void(const KTVariable&)> didChange;

    /// The handlers are called on the main thread, whichever thread made the change.
    Subscription observe() const;
};

} // namespace kestrune
