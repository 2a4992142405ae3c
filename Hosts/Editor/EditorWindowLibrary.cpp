// An EditorWindow as the host of a library pane.

#include "Hosts/Editor/EditorWindow.h"

#include "Application/Views/KTSplitView.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Library/KTAssetKind.h"
#include "Engine/Library/Views/KTLibraryViewController.h"
#include "Hosts/Editor/EditorDocument.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/Beep.h"

namespace kestrune {
namespace {

constexpr char LibraryStateKey[] = "LibraryState";
constexpr char ShowsVariablesKey[] = "showsVariables";
/// The state of the workflow view, such as its selection, by the path of the document that it showed.
constexpr char WorkflowViewStatesKey[] = "WorkflowViewStates";
/// Documents long unopened are forgotten.
constexpr qsizetype MostWorkflowViewStates = 50;

} // namespace

std::optional<Command> EditorWindow::libraryCommandNamed(const QString& name)
{
    // The sender may be a pane in a panel of its own.
    const auto libraryOf = [this](QObject* sender) -> const KTLibraryViewController& {
        const auto* library = dynamic_cast<KTLibraryViewController*>(sender);
        return library ? *library : *m_library;
    };
    if (name == KTAddActionsCommand)
        return Command { [=, this](QObject* sender) { addKestruneActions(libraryOf(sender)); } };
    if (name == KTAddVariablesCommand)
        return Command { [=, this](QObject* sender) { addKestruneVariables(libraryOf(sender)); } };
    if (name == KTSelectActionInLibraryCommand) {
        return Command { [this](QObject* sender) {
            m_librarySplitView->expand();
            m_library->selectAction(sender ? sender->property(KTBundleIdentifierProperty).toString() : QString());
        } };
    }
    return std::nullopt;
}

void EditorWindow::addKestruneActions(const KTLibraryViewController& library)
{
    Array definitions;
    for (const auto& action : library.selectedActions())
        definitions.append(action->_definitionForPasteboard());
    if (!m_controller->workflowShouldAddActionsWithDefinitions(definitions))
        Beep::play();
}

// They go by way of a pasteboard, so that they arrive as dragged ones do.
void EditorWindow::addKestruneVariables(const KTLibraryViewController& library)
{
    const KTVariableList variables = library.selectedVariables();
    QMimeData pasteboard;
    if (!m_view->_isEditable() || !KTAssetKind::variables().write({ variables.begin(), variables.end() }, pasteboard))
        return Beep::play();
    for (const auto& variable : KTPasteboardVariables::read(pasteboard))
        m_controller->addVariable(variable);
}

void EditorWindow::restoreLibraryState()
{
    const Dictionary state = UserDefaults::standard().value(LibraryStateKey).toDictionary();
    m_library->restoreState(state);
    if (state[ShowsVariablesKey].toBool())
        m_library->displayVariables();
}

void EditorWindow::restoreWorkflowViewState()
{
    const QString path = m_document->path();
    if (path.isEmpty())
        return;
    const Dictionary states = UserDefaults::standard().value(WorkflowViewStatesKey).toDictionary();
    m_view->restoreState(states[path].toDictionary());
}

void EditorWindow::saveWorkflowViewState() const
{
    const QString path = m_document->path();
    if (path.isEmpty())
        return;
    const Dictionary saved = UserDefaults::standard().value(WorkflowViewStatesKey).toDictionary();
    Dictionary states;
    // The latest comes last, and the oldest go first.
    for (const auto& [key, state] : saved) {
        if (key != path)
            states.set(key, state);
    }
    while (states.size() >= MostWorkflowViewStates)
        states.remove(states.keys().first());
    states.set(path, m_view->encodeRestorableState());
    UserDefaults::standard().set(WorkflowViewStatesKey, states);
}

void EditorWindow::saveLibraryState() const
{
    Dictionary state = m_library->encodeRestorableState();
    state.set(ShowsVariablesKey, m_library->isShowingVariables());
    UserDefaults::standard().set(LibraryStateKey, state);
}

} // namespace kestrune
