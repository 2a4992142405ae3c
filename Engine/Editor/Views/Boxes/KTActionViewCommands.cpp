#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/Views/Boxes/KTActionTitleBar.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/Files.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Beep.h"
#include "Platform/Widgets/ModifierKeys.h"

#include <QDesktopServices>
#include <QMenu>
#include <QPointer>

// A box's commands and its menu.

namespace kestrune {
namespace {

/// What a command needs beyond an action that was loaded. It may also give the menu item its title.
using Condition = bool (*)(const KTAction& action, QAction& item);

bool canToggleDisabled(const KTAction& action, QAction& item)
{
    item.setText(action.isDisabled() ? KTLocalized("Enable") : KTLocalized("Disable"));
    return true;
}

bool canToggleInputIgnored(const KTAction& action, QAction& item)
{
    const bool canIgnore = action.canIgnoreInput();
    item.setText(canIgnore && action.ignoresInput() ? KTLocalized("Accept Input") : KTLocalized("Ignore Input"));
    return canIgnore;
}

bool canMoveUp(const KTAction& action, QAction&)
{
    const auto workflow = action.workflow();
    return workflow && workflow->indexOfAction(&action) > 0;
}

bool canMoveDown(const KTAction& action, QAction&)
{
    const auto workflow = action.workflow();
    const qsizetype index = workflow ? workflow->indexOfAction(&action) : -1;
    return index >= 0 && index < workflow->actions().size() - 1;
}

struct BoxCommand {
    const char* name = nullptr;
    void (KTActionView::*perform)() = nullptr;
    /// Null for a command that is not in the menu.
    const char* title = nullptr;
    bool edits = false;
    Condition condition = nullptr;
    bool endsGroup = false;
};

constexpr BoxCommand BoxCommands[] = {
    { "toggleDisabled", &KTActionView::toggleDisabled, "Disable", true, canToggleDisabled },
    { "toggleInputIgnored", &KTActionView::toggleInputIgnored, "Ignore Input", true, canToggleInputIgnored, true },
    { "rename", &KTActionView::rename, "Rename", true },
    { "duplicate", &KTActionView::duplicate, "Duplicate", true },
    { "deleteAction", &KTActionView::deleteAction, "Delete", true, nullptr, true },
    { "moveUp", &KTActionView::moveUp, "Move Up", true, canMoveUp },
    { "moveDown", &KTActionView::moveDown, "Move Down", true, canMoveDown, true },
    { "showInLibrary", &KTActionView::showInLibrary, "Show in Library" },
    { "showInTavrin", &KTActionView::showInTavrin, "Show in Tavrin" },
    { "toggleCollapsed", &KTActionView::toggleCollapsed },
    { "showResults", &KTActionView::showResults },
    { "hideResults", &KTActionView::hideResults },
    { "toggleResults", &KTActionView::toggleResults },
    { "toggleShowWhenRun", &KTActionView::toggleShowWhenRun },
};

} // namespace

std::optional<Command> KTActionView::commandNamed(const QString& name)
{
    const auto* command = std::ranges::find_if(BoxCommands, [&](const BoxCommand& each) { return name == each.name; });
    if (command == std::end(BoxCommands))
        return std::nullopt;
    return Command {
        [this, command](QObject*) { (this->*command->perform)(); },
        [this, command](QAction& item) {
            return !isPlaceholder() && (!command->condition || command->condition(*m_action, item))
                && (!command->edits || isEditable());
        },
    };
}

QMenu& KTActionView::optionsMenu()
{
    if (!m_optionsMenu) {
        m_optionsMenu = new QMenu(this);
        for (const BoxCommand& command : BoxCommands) {
            if (command.title)
                ResponderChain::addItem(*m_optionsMenu, KTLocalized(command.title), command.name, this);
            if (command.endsGroup)
                m_optionsMenu->addSeparator();
        }
    }
    return *m_optionsMenu;
}

bool KTActionView::isEditable() const
{
    return m_workflowView && m_workflowView->_isEditable();
}

bool KTActionView::checkEditable() const
{
    if (!isEditable())
        Beep::play();
    return isEditable();
}

void KTActionView::deleteAction()
{
    if (checkEditable())
        m_workflowView->deleteActionView(this);
}

void KTActionView::duplicate()
{
    if (checkEditable())
        m_workflowView->duplicateActionView(this);
}

void KTActionView::moveUp()
{
    if (checkEditable())
        m_workflowView->moveActionViewUp(this);
}

void KTActionView::moveDown()
{
    if (checkEditable())
        m_workflowView->moveActionViewDown(this);
}

void KTActionView::toggleInputIgnored()
{
    if (!checkEditable())
        return;
    m_action->setIgnoresInput(!m_action->ignoresInput());
    if (const auto workflow = m_action->workflow())
        workflow->actionDidChangeIgnoringInput(m_action);
}

void KTActionView::toggleDisabled()
{
    if (!checkEditable())
        return;
    if (isActionEnabled())
        m_workflowView->disableActionView(this);
    else
        m_workflowView->enableActionView(this);
}

void KTActionView::toggleCollapsed()
{
    toggleCollapsedWithKeys(ModifierKeys::current());
}

void KTActionView::toggleCollapsedWithKeys(Qt::KeyboardModifiers keys)
{
    if (!keys.testFlag(Qt::AltModifier) || !m_workflowView)
        setCollapsed(!m_isCollapsed);
    else if (m_isCollapsed)
        m_workflowView->expandAll();
    else
        m_workflowView->collapseAll();
}

void KTActionView::rename()
{
    if (isPlaceholder() || !checkEditable())
        return;
    const QString comment = m_action->comment();
    m_titleBar->beginEditing(
        comment.isEmpty() ? m_action->name() : comment, std::bind_front(&KTActionView::endRenaming, this));
}

void KTActionView::endRenaming(const QString& text)
{
    if (text != m_action->name() && text != m_action->comment())
        setComment(text);
    setTitle(m_action->name());
}

void KTActionView::setComment(const QString& comment)
{
    const QString previous = m_action->comment();
    m_action->setComment(comment);
    // The title shows the comment beside the name, whether it was typed, undone or redone.
    setTitle(m_action->name());
    const auto undoManager = m_workflowView ? m_workflowView->_undoManager() : nullptr;
    if (!undoManager)
        return;
    // The box may have been made anew by the time this is undone, as when its removal was undone.
    undoManager->registerUndo([view = QPointer(m_workflowView), action = std::weak_ptr(m_action), previous] {
        const auto renamed = action.lock();
        if (KTActionView* box = view && renamed ? view->viewForAction(renamed) : nullptr)
            box->setComment(previous);
        else if (renamed)
            renamed->setComment(previous);
    });
    if (!undoManager->isUndoing() && !undoManager->isRedoing())
        undoManager->setActionName(KTLocalized("Rename Action"));
}

void KTActionView::showInTavrin()
{
    // Opening a folder is all that every file manager can be asked for.
    const QString path = m_action->bundlePath();
    if (!path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(Files::parent(path))))
        return;
    Alert {
        .message = KTLocalized("The action \\U201C%@\\U201D cannot be shown in Tavrin.", m_action->name()),
        .informativeText = path.isEmpty()
            ? KTLocalized("The action is not kept in a bundle of its own.")
            : KTLocalized("No file manager could open the folder \\U201C%@\\U201D.", Files::parent(path)),
    }
        .begin(this);
}

void KTActionView::showInLibrary()
{
    const QString identifier = m_action->bundleIdentifier();
    if (!KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier))
        return;
    QObject sender;
    sender.setProperty(KTBundleIdentifierProperty, identifier);
    ResponderChain::send(KTSelectActionInLibraryCommand, &sender, this);
}

} // namespace kestrune
