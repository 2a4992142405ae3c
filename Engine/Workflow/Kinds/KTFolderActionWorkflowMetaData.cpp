#include "Engine/Workflow/Kinds/KTFolderActionWorkflowMetaData.h"

#include "Platform/System/Files.h"

#include <QFileInfo>

namespace kestrune {
namespace {

constexpr char FolderPathKey[] = "folderActionFolderPath";

} // namespace

Dictionary KTFolderActionWorkflowMetaData::metaData() const
{
    Dictionary dictionary = KTWorkflowMetaData::metaData();
    // A folder that was not there on reading may be on a disk that comes back, so it stays until another is chosen.
    if (const QString path = m_folderPath.isEmpty() ? m_savedFolderPath : m_folderPath; !path.isEmpty())
        dictionary.set(FolderPathKey, path);
    return dictionary;
}

void KTFolderActionWorkflowMetaData::setFromDictionary(const Dictionary& dictionary)
{
    KTWorkflowMetaData::setFromDictionary(dictionary);
    m_savedFolderPath = dictionary[FolderPathKey].toString();
    setFolderActionFolderPath(m_savedFolderPath);
}

void KTFolderActionWorkflowMetaData::setFolderActionFolderPath(const QString& path)
{
    if (!QFileInfo(Files::expandTilde(path)).isDir())
        return;
    const auto change = changing(FolderPathKey);
    m_folderPath = path;
}

Value KTFolderActionWorkflowMetaData::valueForKey(const QString& key) const
{
    if (key == FolderPathKey)
        return m_folderPath.isEmpty() ? Value() : m_folderPath;
    return KTWorkflowMetaData::valueForKey(key);
}

bool KTFolderActionWorkflowMetaData::setValueForKey(const QString& key, const Value& value)
{
    if (key != FolderPathKey)
        return KTWorkflowMetaData::setValueForKey(key, value);
    setFolderActionFolderPath(value.toString());
    return true;
}

QList<KeyPath> KTFolderActionWorkflowMetaData::keyPathsAffecting(const QString& key) const
{
    QList<KeyPath> paths = KTWorkflowMetaData::keyPathsAffecting(key);
    if (key == u"metaData")
        paths.append(FolderPathKey);
    return paths;
}

} // namespace kestrune
