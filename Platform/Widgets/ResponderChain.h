#pragma once

#include "Platform/Objects/Subscription.h"

#include <QString>

#include <optional>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace kestrune {

/// What a responder does for a command. The sender is a menu item, a control or null.
struct Command {
    std::function<void(QObject* sender)> perform;
    /// Whether the item is enabled; this may also set its title and check mark. Always enabled when empty.
    std::function<bool(QAction& item)> validate = {};
};

/// Something that takes commands by name: a widget that derives from this too, or a controller attached to one.
class Responder {
public:
    /// Nothing passes the command on along the chain.
    virtual std::optional<Command> commandNamed(const QString& name) = 0;

protected:
    ~Responder() = default;
};

/// The commands that text fields and text views take by themselves. They pass undo and redo on when they have nothing
/// to undo or redo.
namespace CommandName {
inline constexpr char Cut[] = "cut";
inline constexpr char Copy[] = "copy";
inline constexpr char Paste[] = "paste";
inline constexpr char Delete[] = "delete";
inline constexpr char SelectAll[] = "selectAll";
inline constexpr char Undo[] = "undo";
inline constexpr char Redo[] = "redo";
} // namespace CommandName

} // namespace kestrune

/// Finds who takes a command. The chain leads from a widget (for null, the one with the keyboard, or else the main
/// window) through its parents
/// to the application object; each is followed by the responders attached to it. From a floating panel (a tool window)
/// it leads on through the main window, from the widget there that had the keyboard, before the application object.
/// Main thread only.
namespace kestrune::ResponderChain {

/// Puts a controller into the chain, after a widget or the application object.
Subscription attach(QObject& link, Responder& responder);

std::optional<Command> find(const QString& name, QWidget* first = nullptr);
/// The ordinary window that was active last, whose commands the floating panels serve. Null when there is none, or
/// while a sheet blocks it.
QWidget* mainWindow();
/// False when nobody takes the command. It is not validated.
bool send(const QString& name, QObject* sender = nullptr, QWidget* first = nullptr);

/// Makes the item send the command. It is validated each time one of its menus opens, and again when it is triggered;
/// while its menus are closed it is enabled, so that its shortcut always gets that far.
void connectItem(QAction& item, const QString& command, QWidget* first = nullptr);
/// Adds such an item to a menu.
QAction* addItem(QMenu& menu, const QString& title, const QString& command, QWidget* first = nullptr);
/// Brings the item's enabled state and title up to date, as a tool bar needs. Answers whether it is enabled.
bool validate(QAction& item);

} // namespace kestrune::ResponderChain
