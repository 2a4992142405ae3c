#pragma once

#include <QHash>
#include <QString>

namespace kestrune {

class KTBundleAction;

/// The temporary folder of one run, in which each kind of action has a folder of its own. Only the user can enter it,
/// and it is removed, with everything in it, when this object dies.
///
/// A process that is killed leaves its folders behind. Each folder names the process that made it, and the first run
/// of each process removes those of processes that have ended.
class KTRunFolder {
public:
    /// Empty when the UUID cannot name a folder.
    static QString pathForRun(const QString& workflowUUID, quint64 runNumber);

    /// Makes nothing yet. The path may be empty.
    explicit KTRunFolder(QString path);
    KTRunFolder(const KTRunFolder&) = delete;
    KTRunFolder& operator=(const KTRunFolder&) = delete;
    ~KTRunFolder();

    /// Makes the action's folder and names it in the action's parameters. They name none if it cannot be made.
    void provideFolderFor(KTBundleAction& action);

    /// Removes the folders of the runs whose processes have ended, of this user's. The first folder of each process
    /// does it too.
    static void removeFoldersOfEndedRuns();

private:
    QString makeFolder(const QString& name);

    const QString m_path;
    bool m_isMade = false;
    QHash<QString, QString> m_foldersByIdentifier;
};

} // namespace kestrune
