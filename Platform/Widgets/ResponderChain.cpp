/*
 * Finds who carries out a named command, and keeps menu items enabled and titled to match. A
 * search climbs from the widget that has the keyboard through its parents, goes on to the main
 * window if it began in a panel, and ends at the application. A connected item repeats the search
 * when its menu opens and again when it is triggered. Two watchers remember the widget that had
 * the keyboard before a menu and the last ordinary window; connecting an item creates them, as
 * they learn of focus changes only while they exist.
 */
#include "Platform/Widgets/ResponderChain.h"

#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/Beep.h"
#include "Platform/Widgets/Sheets.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace kestrune::ResponderChain {

namespace {

/// A responder's place in the chain, as a child of what it follows.
struct Attachment : QObject {
    // As a child it goes with the link at the latest. The responder is merely referred to and must
    // outlast it.
    Attachment(QObject& link, Responder& responder) : QObject(&link), responder(responder) { }
    Responder& responder;
};

/// What a menu item sends, as its child.
class ItemConnection : public QObject {
public:
    ItemConnection(QAction& item, QString command, QWidget* first)
        : QObject(&item)
        , m_item(item)
        , m_command(std::move(command))
        , m_first(first)
        , m_ownTitle(item.text())
        , m_shownTitle(item.text())
    {
        connect(&item, &QAction::triggered, this, &ItemConnection::trigger);
    }

    bool validate() const
    {
        // A title that one responder gave the item is wrong for the next, which may give none: a text field's "Undo"
        // must not go on naming the document's last step. A title that was set otherwise becomes the item's own.
        if (m_item.text() != m_shownTitle)
            m_ownTitle = m_item.text();
        // If the item's own title is "Undo" and the last responder made it "Undo Typing", the text
        // still equals the shown title, and "Undo" is put back before the next responder is asked.
        m_item.setText(m_ownTitle);
        const std::optional<Command> command = find(m_command, m_first);
        // False beforehand, so that a missing command or a validation that throws leaves the item
        // disabled. A command without a `validate` counts as enabled.
        bool isEnabled = false;
        logExceptions([&] { isEnabled = command && (!command->validate || command->validate(m_item)); });
        m_item.setEnabled(isEnabled);
        m_shownTitle = m_item.text();
        return isEnabled;
    }

    // Qt does not trigger a disabled action by its shortcut. While its menu is closed the item
    // therefore stays enabled, and `trigger` decides whether it may run.
    void enableForShortcut() const { m_item.setEnabled(true); }

private:
    void trigger()
    {
        // A shortcut comes without the menu being opened, so the check is made here. It may
        // disable the item, which would then miss its next shortcut, hence the enabling after it.
        const bool isValid = validate();
        enableForShortcut();
        if (isValid)
            send(m_command, &m_item, m_first);
        else
            Beep::play();
    }

    QAction& m_item;
    const QString m_command;
    // Becomes null when the widget is deleted; the search then starts where the keyboard is.
    const QPointer<QWidget> m_first;
    mutable QString m_ownTitle;
    mutable QString m_shownTitle;
};

// Uses `dynamic_cast` because the types sought have no `Q_OBJECT`, which `findChildren` would
// need. The result is a list of its own, so its members can be deleted while it is walked.
template <class T> QList<T*> childrenOfType(const QObject& parent)
{
    QList<T*> found;
    for (QObject* child : parent.children()) {
        if (auto* match = dynamic_cast<T*>(child))
            found.append(match);
    }
    return found;
}

bool isMenu(const QWidget* widget)
{
    return widget && (widget->inherits("QMenu") || widget->inherits("QMenuBar"));
}

/// Sees every menu open and close, whenever and however an item was put into it.
class MenuWatcher : public QObject {
public:
    // Made at the first call, by which time the application object must exist.
    static MenuWatcher& shared()
    {
        static auto* watcher = new MenuWatcher;
        return *watcher;
    }

    /// Menus take the keyboard while they are worked, but their commands are for the widget that had it.
    QWidget* focusBeforeMenus() const { return m_focusBeforeMenus; }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Opening a menu validates its connected items, and closing it enables them again for
        // their shortcuts. The answer is false throughout, so the menu still gets the event.
        const bool isShown = event->type() == QEvent::Show;
        auto* menu = isShown || event->type() == QEvent::Hide ? qobject_cast<QMenu*>(object) : nullptr;
        if (!menu)
            return false;
        for (const QAction* item : menu->actions()) {
            for (const ItemConnection* connection : childrenOfType<ItemConnection>(*item)) {
                if (isShown)
                    connection->validate();
                else
                    connection->enableForShortcut();
            }
        }
        return false;
    }

private:
    MenuWatcher() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        // Notes the widget that loses the keyboard unless it is a menu. From a text field to the
        // menu bar and on to a menu, the field stays noted.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget*) {
            if (!isMenu(before))
                m_focusBeforeMenus = before;
        });
    }

    QPointer<QWidget> m_focusBeforeMenus;
};

/// Follows which ordinary window was active last: panels, sheets and menus pass the keyboard on only for a while.
class MainWindowWatcher : public QObject {
public:
    static MainWindowWatcher& shared()
    {
        static auto* watcher = new MainWindowWatcher;
        return *watcher;
    }

    QWidget* mainWindow() const { return m_mainWindow; }

private:
    MainWindowWatcher() : QObject(qApp)
    {
        // A window that is active already sends no signal of its own, so it is noted at once.
        noteActiveWindow();
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainWindowWatcher::noteActiveWindow);
    }

    void noteActiveWindow()
    {
        // Dialogs and tool windows have other types, and there may be no active window at all.
        // Both leave the last ordinary window in place.
        if (QWidget* window = QApplication::activeWindow(); window && window->windowType() == Qt::Window)
            m_mainWindow = window;
    }

    QPointer<QWidget> m_mainWindow;
};

bool isInPanel(const QWidget* widget)
{
    return widget && widget->window()->windowType() == Qt::Tool;
}

struct TextState {
    bool hasSelection;
    bool canUndo;
    bool canRedo;
    std::function<void()> deleteSelection;
};

TextState stateOf(QLineEdit* field)
{
    // Without a selection `del` would remove the character after the cursor, so the command for it
    // is enabled only when there is one.
    return { field->hasSelectedText(), field->isUndoAvailable(), field->isRedoAvailable(), [field] { field->del(); } };
}

TextState stateOf(auto* view)
{
    return { view->textCursor().hasSelection(), view->document()->isUndoAvailable(),
        view->document()->isRedoAvailable(), [view] { view->textCursor().removeSelectedText(); } };
}

template <class Editor> std::optional<Command> textCommand(QObject& link, const QString& name)
{
    auto* editor = qobject_cast<Editor*>(&link);
    if (!editor)
        return std::nullopt;
    // Taken at the time of the lookup. `validate` and `send` look the command up anew, so neither
    // works with an old state.
    const TextState state = stateOf(editor);
    const bool isEditable = !editor->isReadOnly();
    const auto command = [editor](auto operation, bool isEnabled) {
        return Command { [=](QObject*) { std::invoke(operation, editor); }, [=](QAction&) { return isEnabled; } };
    };

    if (name == CommandName::Cut)
        return command(&Editor::cut, isEditable && state.hasSelection);
    if (name == CommandName::Copy)
        return command(&Editor::copy, state.hasSelection);
    if (name == CommandName::Paste)
        return command(&Editor::paste, isEditable);
    if (name == CommandName::Delete)
        return command([state](Editor*) { state.deleteSelection(); }, isEditable && state.hasSelection);
    if (name == CommandName::SelectAll)
        return command(&Editor::selectAll, true);
    // With nothing to undo the editor gives no command, and the search climbs on, to a document's
    // undo for example. Cut without a selection is found but disabled, and so ends the search
    // here. Redo behaves like undo.
    if (name == CommandName::Undo && state.canUndo)
        return command(&Editor::undo, isEditable);
    if (name == CommandName::Redo && state.canRedo)
        return command(&Editor::redo, isEditable);
    return std::nullopt;
}

// The link's own answer comes before an editor's built-in commands, so a responder widget can
// replace them. Attached responders come last, in the order of their attachment, and are asked
// just for what the link has not answered.
std::optional<Command> commandAt(QObject& link, const QString& name)
{
    auto* responder = dynamic_cast<Responder*>(&link);
    if (auto command = responder ? responder->commandNamed(name) : std::nullopt)
        return command;
    for (const auto lookUp : { textCommand<QLineEdit>, textCommand<QPlainTextEdit>, textCommand<QTextEdit> }) {
        if (auto command = lookUp(link, name))
            return command;
    }
    for (const Attachment* attachment : childrenOfType<Attachment>(link)) {
        if (auto command = attachment->responder.commandNamed(name))
            return command;
    }
    return std::nullopt;
}

QWidget* firstResponder()
{
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* before = isMenu(focus) ? MenuWatcher::shared().focusBeforeMenus() : nullptr)
        return before;
    return focus ? focus : QApplication::activeWindow();
}

std::optional<Command> findAlong(const QString& name, QWidget* first)
{
    // The parent of a dialog or panel is the window it was made for, so the climb crosses windows.
    // A modal one is still asked itself before it ends the climb.
    for (QWidget* link = first; link; link = link->parentWidget()) {
        if (auto command = commandAt(*link, name))
            return command;
        // What a sheet blocks takes no commands.
        if (link->isModal())
            break;
    }
    return std::nullopt;
}

} // namespace

Subscription attach(QObject& link, Responder& responder)
{
    // The pointer turns null if the link is deleted first, and there is then nothing left to
    // delete.
    return Subscription([attachment = QPointer(new Attachment(link, responder))] { delete attachment; });
}

std::optional<Command> find(const QString& name, QWidget* first)
{
    QWidget* start = first ? first : firstResponder();
    // When a sheet or a panel has gone and nothing has taken the keyboard back, as without a window manager, the
    // commands still belong to the window that had it last.
    if (!start)
        start = mainWindow();
    if (auto command = findAlong(name, start))
        return command;
    // A panel passes commands on to the widget that holds the focus within the main window, so
    // they reach what the user was working on there.
    if (QWidget* window = isInPanel(start) ? mainWindow() : nullptr) {
        if (auto command = findAlong(name, window->focusWidget() ? window->focusWidget() : window))
            return command;
    }
    return commandAt(*qApp, name);
}

QWidget* mainWindow()
{
    QWidget* window = MainWindowWatcher::shared().mainWindow();
    // A window that is hidden or has a sheet gives null, and no other window takes its place.
    return window && window->isVisible() && !Sheets::attachedSheet(*window) ? window : nullptr;
}

bool send(const QString& name, QObject* sender, QWidget* first)
{
    // Performs without validating, which `trigger` has done beforehand. The result tells that a
    // command was found, not that it succeeded.
    const std::optional<Command> command = find(name, first);
    if (command)
        logExceptions([&] { command->perform(sender); });
    return command.has_value();
}

void connectItem(QAction& item, const QString& command, QWidget* first)
{
    MenuWatcher::shared();
    MainWindowWatcher::shared();
    // An item keeps one connection at most, since two would both act on a single trigger.
    qDeleteAll(childrenOfType<ItemConnection>(item));
    new ItemConnection(item, command, first);
}

QAction* addItem(QMenu& menu, const QString& title, const QString& command, QWidget* first)
{
    QAction* item = menu.addAction(title);
    connectItem(*item, command, first);
    return item;
}

bool validate(QAction& item)
{
    // An item that was never connected answers with the state it has.
    const ItemConnection* connection = childrenOfType<ItemConnection>(item).value(0);
    return connection ? connection->validate() : item.isEnabled();
}

} // namespace kestrune::ResponderChain
