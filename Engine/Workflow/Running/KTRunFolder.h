#pragma once

#include <QHash>
#include <QString>

namespace kestrune {

class KTBundleAction;

/// The temporary folder of one run, in which each kind of action has a folder of its own. Only the user can enter it,
/// and it is removed, with everything in it, when this object dies.
class KTRunFolder {
public:
    /// Empty when the UUID cannot name a folder.
    static QString pathForRun(const QString& workflowUUID, quint64 runNumber);

    /// Makes nothing yet. The path may be empty.
    explicit KTRunFolder(QString path) : m_path(std::move(path)) { }
    KTRunFolder(const KTRunFolder&) = delete;
    KTRunFolder& operator=(const KTRunFolder&) = delete;
    ~KTRunFolder();

    /// Makes the action's folder and names it in the action's parameters. They name none if it cannot be made.
    void provideFolderFor(KTBundleAction& action);

private:
    QString makeFolder(const QString& name);

    const QString m_path;
    bool m_isMade = false;
    QHash<QString, QString> m_foldersByIdentifier;
};

} // namespace kestrune
