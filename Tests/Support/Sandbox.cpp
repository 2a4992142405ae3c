/*
 * Makes a temporary folder and points the environment's home, cache, runtime and scratch variables
 * at folders inside it, then unsets those that lead to a display, a session bus or the user's
 * desktop settings. It changes the environment of the whole process, so it must be made while no
 * other thread reads that.
 */
#include "Tests/Support/Sandbox.h"

#include <QDir>
#include <QFileInfo>

#include <ctime>
#include <sys/xattr.h>

namespace kestrune {
namespace {

bool keepsExtendedAttributes(const QString& folder)
{
    // Sets a real attribute on a throwaway folder, since support depends on the file system
    // beneath; the probe is removed on return.
    QTemporaryDir probe(folder + "/kt-probe-XXXXXX");
    const char value = 1;
    return probe.isValid()
        && ::setxattr(QFile::encodeName(probe.path()).constData(), "user.kestrune.probe", &value, 1, 0) == 0;
}

/// Quarantine marks, labels and keywords are extended attributes, which some temporary folders cannot keep; the
/// build tree, beside the test programs, then holds the sandboxes instead.
QString sandboxesFolder()
{
    QString temporary = QDir::tempPath();
    if (keepsExtendedAttributes(temporary))
        return temporary;
    const QString besideTests = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).path() + "/../sandboxes";
    QDir().mkpath(besideTests);
    return QDir::cleanPath(besideTests);
}

} // namespace

Sandbox::Sandbox() : m_folder(sandboxesFolder() + "/kt-XXXXXX")
{
    // Ends the program, so that no test goes on with the user's real home.
    if (!m_folder.isValid())
        qFatal("The sandbox could not be made: %s", qPrintable(m_folder.errorString()));

    const std::pair<const char*, const char*> folders[] = {
        { "HOME", "home" },
        { "XDG_DATA_HOME", "home/.local/share" },
        { "XDG_CONFIG_HOME", "home/.config" },
        { "XDG_CACHE_HOME", "home/.cache" },
        { "XDG_RUNTIME_DIR", "run" },
        { "TMPDIR", "tmp" },
        { "KESTRUNE_LOCAL_ROOT", "local" },
        { "KESTRUNE_TEST_SCRATCH", "scratch" },
    };
    for (const auto& [variable, name] : folders) {
        const QString path = m_folder.filePath(name);
        QDir().mkpath(path);
        // Mode 0700 whatever the umask, as Qt expects of the runtime folder.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }

    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
             "XDG_DATA_DIRS", "MAILDIR", "LANGUAGE", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR" })
        qunsetenv(variable);
    // LC_ALL overrides LANG and the other locale variables. The C library takes up the new time
    // zone when tzset is called.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "UTC");
    ::tzset();
}

} // namespace kestrune
