#include "Engine/Workflow/Running/KTRunFolder.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QFile>

#include <unistd.h>

namespace kestrune {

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
            && Files::createPrivateFolder(m_path));
    const QString folder = Files::join(m_path, name);
    return m_isMade && Files::createPrivateFolder(folder) ? folder : QString();
}

} // namespace kestrune
