#include "Platform/Stores/Media/PictureMetadataReading.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QCollator>
#include <QMimeDatabase>

#include <dirent.h>

namespace kestrune {
namespace {

struct Source {
    Folder folder;
    const char* mimePrefix;
};

const Source& sourceOf(MediaType type)
{
    // In the order of `MediaType`.
    static constexpr Source sources[]
        = { { Folder::Music, "audio/" }, { Folder::Pictures, "image/" }, { Folder::Movies, "video/" } };
    return sources[static_cast<int>(type)];
}

/// Goes by the name alone, so that listing opens no file.
bool holdsMedia(const QString& fileName, MediaType type)
{
    return std::ranges::any_of(QMimeDatabase().mimeTypesForFileName(fileName),
        [&](const QMimeType& mimeType) { return mimeType.name().startsWith(sourceOf(type).mimePrefix); });
}

/// "Track 2" comes before "Track 10". Each name's key is made once, so that a large library sorts quickly.
template <class Item> QList<Item> sortedByName(QList<Item> items)
{
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setNumericMode(true);
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype index = 0; index < items.size(); ++index)
        keys.emplace_back(collator.sortKey(items[index].name), index);
    std::ranges::sort(keys, [&](const auto& key, const auto& other) {
        const int order = key.first.compare(other.first);
        return order != 0 ? order < 0 : items[key.second].path < items[other.second].path;
    });
    QList<Item> sorted;
    sorted.reserve(items.size());
    for (const auto& [key, index] : keys)
        sorted.append(std::move(items[index]));
    return sorted;
}

bool isHidden(const QString& name)
{
    return name.startsWith(u'.');
}

/// Whether the entry is of that type, or a link to one.
bool isOfType(const FileNames::Entry& entry, mode_t type)
{
    if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
        return entry.type == (type == S_IFDIR ? DT_DIR : DT_REG);
    const auto status = FileNames::status(entry.path, true);
    return status && (status->st_mode & S_IFMT) == type;
}

/// The user's Music, Pictures and Videos folders, each folder in them a group. Hidden items are left out.
class FolderMediaStore final : public MediaStore {
public:
    MediaGroup rootMediaGroup(MediaType type) const override
    {
        const QString path = Locations::path(sourceOf(type).folder);
        return { type, MediaNames::NVFolderRootGroupTypeIdentifier, Files::lastComponent(path), path };
    }

    QList<MediaGroup> childGroups(const MediaGroup& group) const override
    {
        QList<MediaGroup> groups;
        // A link to a folder is a group too. Names are taken by their bytes, which may not be UTF-8.
        FileNames::walk({ group.path }, [&](const FileNames::Entry& entry) {
            const QString name = Files::lastComponent(entry.path);
            if (!isHidden(name) && isOfType(entry, S_IFDIR))
                groups.append({ group.mediaType, MediaNames::NVFolderGroupTypeIdentifier, name, entry.path });
            return false;
        });
        return sortedByName(groups);
    }

    QList<MediaObject> mediaObjects(const MediaGroup& group, std::stop_token stop) const override
    {
        QList<MediaObject> objects;
        // The types of media go by the extension, and a library has few of them and many files.
        QHash<QString, bool> isMediaExtension;
        // A link to a folder may lead in a circle, so it is entered only as a group of its own.
        FileNames::walk(
            { group.path },
            [&](const FileNames::Entry& entry) {
                const QString name = Files::lastComponent(entry.path);
                if (isHidden(name))
                    return false;
                const qsizetype dot = name.lastIndexOf(u'.');
                const QString extension = dot < 0 ? QString() : name.sliced(dot + 1).toLower();
                auto known = isMediaExtension.constFind(extension);
                if (known == isMediaExtension.cend())
                    known = isMediaExtension.insert(extension, holdsMedia("name." + extension, group.mediaType));
                if (*known && isOfType(entry, S_IFREG))
                    objects.append({ dot < 0 ? name : name.first(dot), entry.path });
                return true;
            },
            stop);
        return stop.stop_requested() ? QList<MediaObject>() : sortedByName(objects);
    }

    std::shared_ptr<const PictureMetadata> pictureMetadata(const QString& path) const override
    {
        return readPictureMetadata(path);
    }
};

} // namespace
} // namespace kestrune

KT_EXPORT_STORE(kestrune::MediaStore, kestrune::FolderMediaStore)
