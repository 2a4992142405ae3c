#pragma once

#include <QStringList>

#include <optional>

namespace kestrune {

/// What a ".desktop" file says of the name and the icon of a program. Safe on any thread.
struct DesktopEntry {
    QString path;
    /// The file name without its extension.
    QString identifier;
    QString name;
    /// In the user's language, or else `name`.
    QString localizedName;
    /// The name of an icon of the theme, or the absolute path of a picture.
    QString icon;

    /// Nothing for a file that describes no application, or one that is marked as deleted.
    static std::optional<DesktopEntry> read(const QString& path);
    /// The entries of the desktop's application folders. One of the user's hides the system's of the same name.
    static QList<DesktopEntry> installed();
};

} // namespace kestrune
