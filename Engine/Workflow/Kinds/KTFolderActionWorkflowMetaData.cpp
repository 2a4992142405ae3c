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
    dictionary.set(FolderPathKey, valueForKey(FolderPathKey));
    return dictionary;
}

void KTFolderActionWorkflowMetaData::setFromDictionary(const Dictionary& dictionary)
{
    KTWorkflowMetaData::setFromDictionary(dictionary);
    setFolderActionFolderPath(dictionary[FolderPathKey].toString());
    m_savedFolderPath = m_folderPath;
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
