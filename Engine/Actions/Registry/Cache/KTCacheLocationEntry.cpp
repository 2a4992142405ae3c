#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"

#include "Platform/Objects/Format.h"
#include "Platform/System/Files.h"

#include <QFile>

#include <sys/stat.h>

namespace kestrune {

namespace {

/// Finer than the milliseconds of a QDateTime, so that two changes in quick succession are told apart.
Value modificationTime(const QString& path)
{
    struct stat status { };
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

} // namespace

QString KTCacheLocationEntry::kestruneDirectoryPath() const
{
    return isApplication() ? Files::join(m_locationPath, "Contents/Library/Kestrune") : m_locationPath;
}

const KTCacheLocationEntry::Proxies& KTCacheLocationEntry::actionsForActionType(KTActionType type)
{
    auto& actions = m_actionsByType[size_t(type)];
    if (!actions)
        actions = _generateActionsForActionType(type);
    return *actions;
}

Value KTCacheLocationEntry::valueForKeyForStoredAction(const QString&, qsizetype) const
{
    return {};
}

QStringList KTCacheLocationEntry::stringsForKeyForStoredAction(const QString& key, qsizetype storedAction) const
{
    return valueForKeyForStoredAction(key, storedAction).toStringList();
}

QList<Dictionary::Entry> KTCacheLocationEntry::modificationDates() const
{
    QList<Dictionary::Entry> dates;
    if (isApplication())
        dates.append({ KTCacheLocationKey::RootDate, modificationTime(m_locationPath) });
    dates.append({ KTCacheLocationKey::KestruneDate, modificationTime(kestruneDirectoryPath()) });
    return dates;
}

QString KTCacheLocationEntry::description() const
{
    const auto count = [this](KTActionType type) { return m_actionsByType[size_t(type)].value_or(Proxies()).size(); };
    return formatString("%@: %@ (%lu actions, %lu conversion actions)", className(), m_locationPath,
        count(KTActionType::Regular), count(KTActionType::Conversion));
}

} // namespace kestrune
