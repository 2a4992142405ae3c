#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

class QFileInfo;

namespace kestrune {

/// A tray menu of what is in the Scripts folders, with a submenu for each folder. Choosing a workflow, an application
/// or a program runs it, and a failure is shown as a desktop notification; any other file is opened.
class ScriptMenu {
public:
    ScriptMenu();

private:
    void rebuild();
    void addItemsOfFolder(QMenu& menu, const QString& folder);
    void open(const QFileInfo& item);
    void start(const QString& title, const QStringList& commandLine);

    QMenu m_menu;
    QSystemTrayIcon m_icon;
};

} // namespace kestrune
