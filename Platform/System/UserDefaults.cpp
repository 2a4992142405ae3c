/*
 * Keeps each domain's settings in memory and writes only the changed keys back to its file.
 * `set()` records a change in both `m_values` and `m_changes`, and unless a save is pending it
 * disables sudden termination and posts one to the main thread; `synchronize()` then merges the
 * changes into what the file holds by that time. `m_mutex` guards one domain's state and
 * `domainsMutex` the table of domains, and where both are taken the table's comes first.
 */
#include "Platform/System/UserDefaults.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/FileDescriptor.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/Termination.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>

namespace kestrune {
namespace {

constexpr char fallbackDomain[] = "com.vantrel.Kestrune";

/// Keeps other processes from saving into the folder while the descriptor is open.
FileDescriptor lockFolder(const QString& path)
{
    FileDescriptor folder(::open(QFile::encodeName(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // `flock` holds off only those who take the same lock. A signal can interrupt the wait, hence
    // the loop.
    while (folder && ::flock(folder.number(), LOCK_EX) != 0 && errno == EINTR) { }
    return folder;
}

std::mutex domainsMutex;

QHash<QString, UserDefaults*>& domains()
{
    static auto& domains = *new QHash<QString, UserDefaults*>;
    return domains;
}

} // namespace

UserDefaults::UserDefaults(const QString& domain)
    : m_path(Locations::path(Folder::Preferences, domain + ".plist"))
    , m_values(PropertyList::readFile(m_path).toDictionary())
{
    // The observer is never removed, which works because the domains in the table are never
    // deleted either.
    NotificationCenter::observe(ApplicationWillTerminateNotification, [this](const Notification&) {
        saveChanges();
    }).detach();
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults& standard = []() -> UserDefaults& {
        const auto host = Bundle::mainBundle();
        const QString identifier = host->infoValue("UserDefaultsDomain").asString().value_or(host->identifier());
        // An improper name is replaced here, since `forDomain()` would answer it with `standard()`
        // and enter this initialization again.
        return forDomain(Files::isPlainName(identifier) ? identifier : fallbackDomain);
    }();
    return standard;
}

UserDefaults& UserDefaults::forDomain(const QString& domain)
{
    if (!requireParameter(Files::isPlainName(domain), "Files::isPlainName(domain)"))
        return standard();

    const std::lock_guard lock(domainsMutex);
    UserDefaults*& defaults = domains()[domain];
    if (!defaults)
        defaults = new UserDefaults(domain);
    return *defaults;
}

Value UserDefaults::value(const QString& key) const
{
    const std::lock_guard lock(m_mutex);
    return m_values[key].deepCopy();
}

void UserDefaults::set(const QString& key, const Value& value)
{
    // One such value would keep the whole domain from ever being saved.
    const bool isStorable = value.isNil() || PropertyList::encode(Array { value }, PropertyList::Format::Binary);
    if (!requireParameter(isStorable, "the value is a property list"))
        return;

    const Value copy = value.deepCopy();
    std::unique_lock lock(m_mutex);
    m_values.set(key, copy);
    m_changes.insert(key, copy);
    // A save is already on its way and will take this change too, so ten changes in a row post one
    // save.
    if (m_pendingSave)
        return;
    m_pendingSave = Termination::disableSuddenTermination();
    lock.unlock();
    MainThread::post([this] { saveChanges(); });
}

bool UserDefaults::synchronize(Error* error)
{
    const std::lock_guard lock(m_mutex);
    // Held to the end of the call, so that a signal does not end the process halfway through a
    // pending save.
    const Subscription pendingSave = std::move(m_pendingSave);
    if (m_changes.isEmpty()) {
        m_values = PropertyList::readFile(m_path).toDictionary();
        return true;
    }

    if (!Files::createFolder(Files::parent(m_path), error))
        return false;
    // Taken before the read and kept past the write, or a save by another process in between would
    // be lost.
    const FileDescriptor folderLock = lockFolder(Files::parent(m_path));
    Error readError;
    Dictionary merged = PropertyList::readFile(m_path, &readError).toDictionary();
    // A damaged file has nothing more to lose, but one that merely cannot be opened has.
    if (readError.domain() == PosixErrorDomain && readError.code() != ENOENT)
        return fail(error, readError);

    // With a=1 and b=2 in the file, and the changes b=nil and c=3, the result holds a=1 and c=3.
    for (auto change = m_changes.cbegin(); change != m_changes.cend(); ++change)
        merged.set(change.key(), change.value());
    m_values = merged;
    if (!PropertyList::writeFile(m_path, merged, PropertyList::Format::Xml, error))
        return false;
    // Reached only after a successful write, so that a failed one leaves the changes for the next
    // save.
    m_changes.clear();
    return true;
}

void UserDefaults::forgetAllForTesting()
{
    const std::lock_guard lock(domainsMutex);
    for (auto domain = domains().cbegin(); domain != domains().cend(); ++domain) {
        UserDefaults& defaults = *domain.value();
        const std::lock_guard valuesLock(defaults.m_mutex);
        defaults.m_path = Locations::path(Folder::Preferences, domain.key() + ".plist");
        defaults.m_values = PropertyList::readFile(defaults.m_path).toDictionary();
        defaults.m_changes.clear();
        defaults.m_pendingSave = {};
    }
}

void UserDefaults::saveChanges()
{
    // The lock ends with this statement, because `synchronize()` takes the same mutex, which is
    // not recursive.
    if (const std::lock_guard lock(m_mutex); m_changes.isEmpty())
        return;
    if (Error error; !synchronize(&error))
        Log::message("The settings could not be saved: %@ %@", error.description(), error.failureReason());
}

} // namespace kestrune
