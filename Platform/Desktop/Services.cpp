/*
 * Collects service entries by scanning the three Services folders at each call, without a cache.
 * Each entry carries the path of its bundle, which the title falls back on.
 */
#include "Platform/Desktop/Services.h"

#include "Platform/Desktop/DistributedNotifications.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QDir>

namespace kestrune::Services {
namespace {

QList<Dictionary> entriesOf(const QString& bundlePath)
{
    const auto bundle = Bundle::atPath(bundlePath);
    QList<Dictionary> entries;
    for (const Value& service : bundle ? bundle->infoDictionary()["NSServices"].toArray() : Array()) {
        // Items that are no dictionaries are skipped, and the bundle's other services are kept.
        if (auto entry = service.asDictionary()) {
            // Set last, so it replaces whatever the bundle itself lists under this key.
            entry->set(BundlePathKey, bundle->path());
            entries.append(*entry);
        }
    }
    return entries;
}

} // namespace

QList<Dictionary> entries()
{
    QList<Dictionary> entries;
    // Nothing is merged: a bundle that is in two of the libraries has its entries listed twice.
    for (const Folder library : { Folder::UserLibrary, Folder::LocalLibrary, Folder::SystemLibrary }) {
        const QDir folder(Locations::path(library, "Services"));
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            entries += entriesOf(folder.filePath(name));
    }
    return entries;
}

QString title(const Dictionary& entry)
{
    const QString title = entry["NSMenuItem"]["default"].toString();
    return title.isEmpty() ? Files::removingExtension(Files::lastComponent(entry[BundlePathKey].toString())) : title;
}

void announceChange()
{
    DistributedNotifications::post(ChangedNotification);
}

} // namespace kestrune::Services
