#pragma once

#include "Platform/Objects/Value.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <map>

namespace kestrune {

class SocketConnection;

/// The tray icon that shows the workflows which are running: a ring that fills as they proceed, and a menu in which
/// each can be stopped. A failure is shown as a desktop notification.
///
/// The icon is there only while there is something to show, and the application quits when no host is left.
class RunMonitor {
public:
    RunMonitor();

    void addHost(const std::shared_ptr<SocketConnection>& connection);

private:
    /// A program that has connected. It has lines in the menu while it is running a workflow.
    struct Host {
        std::shared_ptr<SocketConnection> connection;
        std::unique_ptr<QAction> statusItem;
        std::unique_ptr<QAction> stopItem;
        double progress = 0;
    };

    void handleMessage(Host& host, const Value& message);
    void showRun(Host& host, const Value& message);
    void showFailure(const Value& message);
    void update();

    QMenu m_menu;
    QSystemTrayIcon m_icon;
    std::map<const SocketConnection*, Host> m_hosts;
    /// Set while a notification is up, which would go with the icon.
    Subscription m_notificationTimeout;
    Subscription m_pendingQuit;
};

} // namespace kestrune
