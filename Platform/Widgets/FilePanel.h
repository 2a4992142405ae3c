#pragma once

#include "Platform/Objects/Subscription.h"

#include <QStringList>

class QWidget;

namespace kestrune {

/// Asks the user for files or folders, in a sheet (see `Sheets`). Main thread only.
struct FilePanel {
    enum class Mode { Files, Folders, FilesAndFolders, Save };

    Mode mode = Mode::Files;
    bool allowsMultipleSelection = false;
    QString title;
    /// The title of the confirming button; the usual one when empty.
    QString prompt;
    /// Where the panel starts; when it is missing, the nearest folder above it that exists.
    QString directory;
    /// The name proposed for saving.
    QString fileName;
    /// The extensions, without a dot, of the files that can be chosen; any when empty. A folder with one of them is a
    /// bundle: it is chosen as a file is, not entered. The first is added to a saved name that has none of them.
    QStringList extensions;
    /// What the files with these extensions are, in the plural, as the panel's filter names them: "Workflows".
    QString typeName;
    /// Whether the user may make folders, rename and delete in the panel.
    bool canCreateFolders = true;

    /// Returns at once. The handler gets the chosen paths, none when the user cancelled.
    void begin(QWidget* view, std::function<void(const QStringList&)> handler) const;
    /// Serves events until the user has chosen.
    QStringList run(QWidget* view) const;

    /// Takes the place of the user, and answers at once.
    static Subscription replace(std::function<QStringList(const FilePanel&)> chooser);
};

} // namespace kestrune
