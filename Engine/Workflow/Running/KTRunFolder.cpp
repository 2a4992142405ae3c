#include "Engine/Workflow/Running/KTRunFolder.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <mutex>
#include <sys/stat.h>

#include <unistd.h>

namespace kestrune {

namespace {

/// The file in a run's folder that names the process that made it.
constexpr char OwnerFile[] = ".owner";

QByteArray bootIdentifier()
{
    QFile file("/proc/sys/kernel/random/boot_id");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

/// When the process started, in clock ticks since the system did: with its number, it names the process for good.
/// Nothing for one that has ended, though it may still wait for its parent to learn of it.
QByteArray startTimeOf(qint64 process)
{
    QFile file(QString("/proc/%1/stat").arg(process));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state ppid …": the name may hold blanks and parentheses; the start time is the 22nd field.
    const QByteArray line = file.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(0) == "Z" || fields.value(0) == "X" ? QByteArray() : fields.value(19);
}

QByteArray ownerOfThisProcess()
{
    static const QByteArray owner
        = bootIdentifier() + ' ' + QByteArray::number(qint64(::getpid())) + ' ' + startTimeOf(::getpid());
    return owner;
}

/// A name that cannot be read is taken for that of a living process, whose folder stays.
bool isAlive(const QByteArray& owner)
{
    const QList<QByteArray> fields = owner.trimmed().split(' ');
    if (fields.size() != 3)
        return true;
    if (fields[0] != bootIdentifier())
        return false;
    const QByteArray started = startTimeOf(fields[1].toLongLong());
    return !started.isEmpty() && started == fields[2];
}

/// Written in place: a name that is read half-written is taken for a living process's. A save through a staged file
/// would keep a note of each new folder for the life of the process.
bool writeOwner(const QString& runFolder)
{
    QFile file(Files::join(runFolder, OwnerFile));
    const QByteArray owner = ownerOfThisProcess();
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(owner) == owner.size();
}

bool isOwnFolder(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid();
}

} // namespace

KTRunFolder::KTRunFolder(QString path) : m_path(std::move(path))
{
    static std::once_flag swept;
    std::call_once(swept, &KTRunFolder::removeFoldersOfEndedRuns);
}

void KTRunFolder::removeFoldersOfEndedRuns()
{
    static const QRegularExpression workflowName("^[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}$");
    static const QRegularExpression runName("^[0-9]+$");
    const QString base = Files::parent(Files::parent(pathForRun("00000000-0000-0000-0000-000000000000", 0)));
    for (const QString& workflow : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString workflowFolder = Files::join(base, workflow);
        if (!workflowName.match(workflow).hasMatch() || !isOwnFolder(workflowFolder))
            continue;
        for (const QString& run : QDir(workflowFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString runFolder = Files::join(workflowFolder, run);
            // A folder without its owner's name is still being made, or was made by another version: it stays.
            const auto owner
                = runName.match(run).hasMatch() ? Files::read(Files::join(runFolder, OwnerFile)) : std::nullopt;
            if (owner && !isAlive(*owner))
                Files::remove(runFolder);
        }
        ::rmdir(QFile::encodeName(workflowFolder).constData());
    }
}

QString KTRunFolder::pathForRun(const QString& workflowUUID, quint64 runNumber)
{
    if (!Files::isPlainName(workflowUUID))
        return {};
    QString base = Locations::path(Folder::Temporary);
    if (base.isEmpty() || base.startsWith("/temp"))
        base = "/temp/Kestrune";
    return Files::join(Files::join(base, workflowUUID), QString::number(runNumber));
}

KTRunFolder::~KTRunFolder()
{
    if (!m_isMade)
        return;
    Files::remove(m_path);
    // The workflow's own folder stays while another run has a folder in it.
    ::rmdir(QFile::encodeName(Files::parent(m_path)).constData());
}

void KTRunFolder::provideFolderFor(KTBundleAction& action)
{
    const QString identifier = action.bundleIdentifier();
    auto folder = m_foldersByIdentifier.constFind(identifier);
    if (folder == m_foldersByIdentifier.cend())
        folder = m_foldersByIdentifier.insert(identifier, makeFolder(identifier));
    action.parameters().set(KTTemporaryItemsPathParameter, folder->isEmpty() ? Value() : Value(*folder));
}

QString KTRunFolder::makeFolder(const QString& name)
{
    if (m_path.isEmpty() || !Files::isPlainName(name))
        return {};
    const QString workflowFolder = Files::parent(m_path);
    m_isMade = m_isMade
        || (Files::createFolder(Files::parent(workflowFolder)) && Files::createPrivateFolder(workflowFolder)
            && Files::createPrivateFolder(m_path) && writeOwner(m_path));
    const QString folder = Files::join(m_path, name);
    return m_isMade && Files::createPrivateFolder(folder) ? folder : QString();
}

} // namespace kestrune
