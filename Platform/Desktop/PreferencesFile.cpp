/*
 * Reads and rewrites one property list as a whole. A change locks the folder, reads the file
 * afresh, edits and writes it, and only then lets go, so that changes made this way follow one
 * another. Plain reads take no lock.
 */
#include "Platform/Desktop/PreferencesFile.h"

#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kestrune {

PreferencesFile::PreferencesFile(const QString& domain)
    : m_path(Locations::path(Folder::Preferences, domain + ".plist"))
{
}

std::optional<Dictionary> PreferencesFile::read(Error* error) const
{
    Error failure;
    if (auto content = PropertyList::readFile(m_path, &failure).asDictionary())
        return content;
    // Only a missing file counts as empty. Any other failure also stops change() before it writes.
    if (failure.domain() == PosixErrorDomain && failure.code() == ENOENT)
        return Dictionary();
    if (!failure)
        failure = Error(PlatformErrorDomain, UnreadableData, m_path + " does not hold a dictionary.");
    reportError(error, failure.withDetail(ErrorKey::FilePath, m_path));
    return std::nullopt;
}

bool PreferencesFile::change(const std::function<void(Dictionary&)>& edit, Error* error) const
{
    const QString folder = Files::parent(m_path);
    if (!Files::createFolder(folder, error))
        return false;

    // The file is replaced by each write, so the lock is on its folder. Where there are no locks, we go without.
    const int lock = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Closing the descriptor releases the lock, on every way out.
    const auto unlock = qScopeGuard([lock] { close(lock); });
    while (flock(lock, LOCK_EX) != 0 && errno == EINTR) { }

    auto content = read(error);
    if (!content)
        return false;
    // The lock is still held here, so an edit that changed a preferences file in the same folder
    // would wait for itself forever.
    edit(*content);
    return PropertyList::writeFile(m_path, *content, PropertyList::Format::Xml, error);
}

} // namespace kestrune
