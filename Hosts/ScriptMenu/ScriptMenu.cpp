/*
 * Fills a tray menu from two Scripts folders and acts on the item that is chosen. The top level is
 * rebuilt each time it is about to show, and a submenu reads its folder only when it opens.
 * commandLineFor() decides twice: while the menu is built, whether a folder becomes a submenu or
 * an item, and on a click, whether the item is started as a process or opened by the desktop.
 * Failures of started processes come back as tray messages.
 */
#include "Hosts/ScriptMenu/ScriptMenu.h"

#include "Engine/Core/KTFramework.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>

namespace kestrune {
namespace {

QString userScriptsFolder()
{
    return Locations::path(Folder::UserLibrary, "Scripts");
}

/// The program and its arguments; empty for an item that cannot be run.
QStringList commandLineFor(const QFileInfo& item)
{
    const QString path = item.absoluteFilePath();
    if (item.suffix() == "workflow")
        return { Locations::path(Folder::Programs, "kestrune"), "run", path };
    // A folder that is named like an application but is no bundle falls through to the last line,
    // gets no command line and so becomes a submenu.
    if (const auto application = item.suffix() == "app" ? Bundle::atPath(path) : nullptr)
        return { application->executablePath() };
    return item.isFile() && item.isExecutable() ? QStringList { path } : QStringList();
}

// QMenu::clear() removes the actions, but the submenus are child objects of the menu and would
// pile up with each rebuild. Deeper ones go with their parents.
void clearMenu(QMenu& menu)
{
    menu.clear();
    qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
}

} // namespace

ScriptMenu::ScriptMenu()
{
    // The folders are read each time, so the menu is never out of date.
    QObject::connect(&m_menu, &QMenu::aboutToShow, [this] { rebuild(); });
    // The context menu does not open on a plain click, which arrives here as Trigger.
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu.popup(QCursor::pos());
    });
    rebuild();
    m_icon.setContextMenu(&m_menu);
    m_icon.setIcon(QIcon(Bundle::mainBundle()->pathForImageResource("Icon")));
    m_icon.setToolTip(KTLocalized("Script Menu"));
    m_icon.show();
}

void ScriptMenu::rebuild()
{
    clearMenu(m_menu);
    for (const QString& folder : { userScriptsFolder(), Locations::path(Folder::LocalLibrary, "Scripts") }) {
        addItemsOfFolder(m_menu, folder);
        m_menu.addSeparator();
    }
    m_menu.addAction(KTLocalized("Open Scripts Folder"), [] {
        if (Files::createFolder(userScriptsFolder()))
            QDesktopServices::openUrl(QUrl::fromLocalFile(userScriptsFolder()));
    });
    m_menu.addAction(KTLocalized("Quit"), &QApplication::quit);
}

void ScriptMenu::addItemsOfFolder(QMenu& menu, const QString& folder)
{
    // A missing folder gives an empty list, and hidden files are left out.
    const auto items
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
    for (const QFileInfo& item : items) {
        const bool isFolder = item.isDir() && commandLineFor(item).isEmpty();
        // "Backup.v2.sh" is shown as "Backup.v2", while a folder keeps its whole name. Qt takes a
        // single "&" for a shortcut mark, so "R&D" must be passed as "R&&D".
        const QString title = (isFolder ? item.fileName() : item.completeBaseName()).replace('&', "&&");
        if (!isFolder) {
            menu.addAction(title, [this, item] { open(item); });
            continue;
        }
        // Filled when it opens, so a link to a folder above does no harm.
        QMenu* submenu = menu.addMenu(title);
        QObject::connect(submenu, &QMenu::aboutToShow, [this, submenu, item] {
            clearMenu(*submenu);
            addItemsOfFolder(*submenu, item.absoluteFilePath());
        });
    }
}

void ScriptMenu::open(const QFileInfo& item)
{
    if (const QStringList commandLine = commandLineFor(item); !commandLine.isEmpty())
        start(item.completeBaseName(), commandLine);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(item.absoluteFilePath()));
}

void ScriptMenu::start(const QString& title, const QStringList& commandLine)
{
    // Without a parent, so that quitting the menu does not kill what it started.
    auto* process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    // Standard error stays connected, because the failure message is taken from its end.
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, &m_icon, [=, this](int exitCode, QProcess::ExitStatus status) {
        if (exitCode != 0 || status != QProcess::NormalExit) {
            const QString errors = QString::fromUtf8(process->readAllStandardError()).trimmed().right(1000);
            m_icon.showMessage(
                title, errors.isEmpty() ? KTLocalized("The script failed.") : errors, QSystemTrayIcon::Critical);
        }
        process->deleteLater();
    });
    // A crash is reported here too, but finished() follows it and does the work. After
    // FailedToStart there is no finished(), so the process must be deleted here.
    QObject::connect(process, &QProcess::errorOccurred, &m_icon, [=, this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            m_icon.showMessage(title, process->errorString(), QSystemTrayIcon::Critical);
            process->deleteLater();
        }
    });
    process->start(commandLine.first(), commandLine.mid(1));
}

} // namespace kestrune
