/*
 * Reads the main group of each ".desktop" file into a table and makes an entry from it if it
 * describes an application. The list of installed entries is kept between calls, guarded by a
 * mutex, and renewed when the modification date of a folder differs from the one remembered.
 */
#include "Platform/System/DesktopEntry.h"

#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

namespace kestrune {

namespace {

QHash<QString, QString> readMainGroup(const QString& path)
{
    QHash<QString, QString> values;
    bool isInMainGroup = false;
    for (const QByteArray& bytes : Files::read(path).value_or(QByteArray()).split('\n')) {
        // Only the first equals sign divides, so "Exec=a=b" has the value "a=b". A key that comes
        // twice keeps its last value.
        const QString line = QString::fromUtf8(bytes).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        // Tested before the equals sign, so a group header that contains one is not taken for a
        // value.
        if (line.startsWith(u'['))
            isInMainGroup = line == u"[Desktop Entry]";
        else if (isInMainGroup && equals > 0)
            values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

QString localizedNameIn(const QHash<QString, QString>& values)
{
    for (const QString& language : Bundle::preferredLanguages()) {
        if (QString name = values["Name[" + language + "]"]; !name.isEmpty())
            return name;
    }
    return values["Name"];
}

QList<DesktopEntry> readFolders(const QStringList& folders)
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        for (const QString& fileName : QDir(folder).entryList({ "*.desktop" }, QDir::Files, QDir::Name)) {
            if (seen.contains(fileName))
                continue;
            // Noted before the file is read, so that a user's entry with Hidden=true also hides
            // the system's of that name. This relies on the user's folder coming first in the
            // list.
            seen.insert(fileName);
            if (const auto entry = DesktopEntry::read(Files::join(folder, fileName)))
                entries.append(*entry);
        }
    }
    return entries;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString& path)
{
    const auto values = readMainGroup(path);
    if (values["Type"] != u"Application" || values["Hidden"] == u"true" || values["Name"].isEmpty())
        return std::nullopt;
    return DesktopEntry { path, Files::removingExtension(Files::lastComponent(path)), values["Name"],
        localizedNameIn(values), values["Icon"] };
}

QList<DesktopEntry> DesktopEntry::installed()
{
    static std::mutex mutex;
    static QHash<QString, QDateTime> knownDates;
    static QList<DesktopEntry> entries;

    // A desktop has hundreds of these, so they are read again only when one was added or removed.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QHash<QString, QDateTime> dates;
    for (const QString& folder : folders)
        dates.insert(folder, QFileInfo(folder).lastModified());

    const std::lock_guard lock(mutex);
    // Stores the new dates and compares the old ones in one step. They were taken before the
    // reading, so a file added meanwhile makes the folder's date differ at the next call.
    if (std::exchange(knownDates, dates) != dates)
        entries = readFolders(folders);
    // The copy is made while the lock is still held.
    return entries;
}

} // namespace kestrune
