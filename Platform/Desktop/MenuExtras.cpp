/*
 * Has the desktop start a bundle's program at log-in, by writing an entry named after the bundle's
 * identifier into the user's autostart folder. Whether it is installed is read from that same
 * entry, so no other record has to be kept in step.
 */
#include "Platform/Desktop/MenuExtras.h"

#include "Platform/Desktop/Display.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kestrune::MenuExtras {
namespace {

QString entryPath(const QString& identifier)
{
    const QString configuration = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return Files::join(configuration, "autostart/" + identifier + ".desktop");
}

/// An entry's command is unescaped twice: as a string, and as a command line.
QString quotedForEntry(QString argument)
{
    // The backslash must come first, or those put before the other characters would be doubled
    // too.
    for (const QChar special : QStringView(u"\\\"`$"))
        argument.replace(special, QString('\\') + special);
    // This is the string level, applied to the finished command-line level: a $ became \$ and is
    // now \\$, while a % becomes %%.
    return '"' + argument.replace('\\', "\\\\").replace('\n', "\\n").replace('%', "%%") + '"';
}

} // namespace

std::optional<bool> isInstalled(const QString& identifier)
{
    Error error;
    if (const auto entry = Files::read(entryPath(identifier), &error))
        return !entry->split('\n').contains("Hidden=true");
    return error.code() == ENOENT ? std::optional(false) : std::nullopt;
}

bool install(const Bundle& bundle, Error* error)
{
    const QString program = bundle.executablePath();
    if (!QFileInfo(program).isExecutable() || !Files::isPlainName(bundle.identifier()))
        return fail(error, Error::fromErrno(ENOEXEC, bundle.path() + " cannot be started."));

    const QString path = entryPath(bundle.identifier());
    // Simplifying turns a line break in the name into a space; otherwise the rest would be read as
    // another line of the entry.
    const QString entry = formatString("[Desktop Entry]\nType=Application\nName=%@\nExec=%@\n",
        Files::removingExtension(Files::lastComponent(bundle.path())).simplified(), quotedForEntry(program));
    if (!Files::createFolder(Files::parent(path), error) || !Files::writeAtomically(path, entry.toUtf8(), error))
        return false;

    // The outcome of the start is not looked at, since the entry alone makes the installation.
    if (hasDisplay())
        QProcess::startDetached(program, {});
    return true;
}

} // namespace kestrune::MenuExtras
