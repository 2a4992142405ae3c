/*
 * Builds a window's menu bar from constant tables of titles, commands and shortcuts. `addMenu`
 * turns one table into a menu whose items name a command for the responder chain, so nothing here
 * knows who carries it out. The Workflow menu and the end of the Window menu are filled with
 * ready-made actions from the caller instead.
 */
#include "Hosts/Editor/EditorMenus.h"

#include "Hosts/Editor/EditorResources.h"
#include "Platform/Widgets/ResponderChain.h"

#include <QMenuBar>

namespace kestrune {
namespace {

/// Without a title, a separator.
struct Item {
    // Also the key for the translated text, so a changed title needs its entry in the text table
    // changed too.
    const char* title = nullptr;
    const char* command = nullptr;
    // The empty string makes an empty key sequence, which means no shortcut.
    const char* shortcut = "";
};

// `{}` leaves the title null and so gives a separator. The window's run items take Ctrl+R,
// Ctrl+Shift+R, Ctrl+Shift+P and Ctrl+., which have to stay out of these tables: Qt treats a
// shortcut shared by two enabled actions as ambiguous and triggers neither.
constexpr Item fileItems[] = {
    { "&New", "newDocument", "Ctrl+N" },
    { "&Open…", "openDocument", "Ctrl+O" },
    {},
    { "&Save", "saveDocument", "Ctrl+S" },
    { "Save &As…", "saveDocumentAs", "Ctrl+Shift+S" },
    { "&Revert to Saved", "revertDocument" },
    {},
    { "&Close", "closeDocument", "Ctrl+W" },
    { "&Quit", "terminate", "Ctrl+Q" },
};

// The titles of Undo and Redo are those shown at first. `EditorWindow::undoCommand` puts the name
// of the step into them when the item is validated.
constexpr Item editItems[] = {
    { "&Undo", CommandName::Undo, "Ctrl+Z" },
    { "&Redo", CommandName::Redo, "Ctrl+Shift+Z" },
    {},
    { "Cu&t", CommandName::Cut, "Ctrl+X" },
    { "&Copy", CommandName::Copy, "Ctrl+C" },
    { "&Paste", CommandName::Paste, "Ctrl+V" },
    { "D&uplicate", "duplicateActionViews", "Ctrl+D" },
    { "&Delete", CommandName::Delete },
    { "Delete A&ll", "deleteAll" },
    {},
    { "Select &All", CommandName::SelectAll, "Ctrl+A" },
    { "D&eselect All", "deselectAll", "Ctrl+Shift+A" },
    {},
    { "&Find in Library", "find", "Ctrl+F" },
};

constexpr Item actionItems[] = {
    { "Move &Up", "moveActionViewsUp", "Alt+Up" },
    { "Move &Down", "moveActionViewsDown", "Alt+Down" },
    {},
    { "Disable", "toggleActionViewsEnabled" },
    { "Ignore Input", "toggleActionViewInputIgnored" },
    { "Show Results", "toggleActionViewsResults", "Ctrl+K" },
    { "&Rename…", "renameActionView", "F2" },
    {},
    { "Show in &Tavrin", "showActionViewInTavrin" },
    { "Show in &Library", "showActionViewInLibrary" },
    {},
    { "&Collapse All", "collapseAll" },
    { "&Expand All", "expandAll" },
};

constexpr Item windowItems[] = {
    { "&Library Panel", "orderFrontKestruneLibraryPanel", "Ctrl+Shift+L" },
    { "&Media Panel", "toggleMediaPanel", "Ctrl+Shift+M" },
};

// The span carries the length of its table, so a new row needs no other change. The menu is
// returned for callers that add more to it.
QMenu* addMenu(QMenuBar& bar, const char* title, std::span<const Item> items)
{
    QMenu* menu = bar.addMenu(editorText(title));
    for (const Item& item : items) {
        if (item.title)
            ResponderChain::addItem(*menu, editorText(item.title), item.command)->setShortcut(QString(item.shortcut));
        else
            menu->addSeparator();
    }
    return menu;
}

} // namespace

void addEditorMenus(QMenuBar& bar, const QList<QAction*>& workflowItems, const QList<QAction*>& paneItems)
{
    addMenu(bar, "&File", fileItems);
    addMenu(bar, "&Edit", editItems);
    addMenu(bar, "&Action", actionItems);
    bar.addMenu(editorText("&Workflow"))->addActions(workflowItems);
    // The letter for Alt is n, as Workflow already has the W.
    QMenu* window = addMenu(bar, "Wi&ndow", windowItems);
    window->addSeparator();
    window->addActions(paneItems);
}

} // namespace kestrune
