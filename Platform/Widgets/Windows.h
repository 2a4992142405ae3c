#pragma once

#include <functional>

class QWidget;

/// Dealings with the window manager. Main thread only.
namespace kestrune::Windows {

/// Shows a tool window and gives it the keyboard. It floats above the window that was active when it opened. The
/// shortcuts of the main window's menus that nothing in it takes reach those menus, and the commands that it does not
/// take go on to the main window (`ResponderChain::mainWindow`).
void orderFrontPanel(QWidget& panel);

/// Does the work once a window that has been shown is on the screen, where only then it has its place.
void whenPlaced(QWidget& window, std::function<void()> work);

} // namespace kestrune::Windows
