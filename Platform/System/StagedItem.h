#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

/// A file or folder that is put together under a hidden name beside its destination, and then takes that place in one
/// step. Whatever is left under the hidden name, the unfinished item or the replaced one, is removed with this object.
class StagedItem {
public:
    /// A destination that is a link stands for what it points to.
    explicit StagedItem(const QString& destination);
    StagedItem(const StagedItem&) = delete;
    ~StagedItem();

    /// Where to make the item. Nothing is there yet.
    const QString& path() const { return m_path; }
    const QString& destination() const { return m_destination; }

    /// Moves the finished and synced item to the destination. False, with `errno` set, when it stays as it was.
    bool commit();

    /// Removes what processes that were killed while they saved have left in the destination's folder. This lists the
    /// folder, so a small file that is saved often has it done once for its folder by `Files::writeAtomically`.
    void removeAbandonedItems() const;

    /// Makes a new file whose content is on the disk when this returns. False, with `errno` set, on failure.
    static bool writeFile(const QString& path, const QByteArray& content, std::optional<unsigned> mode);
    /// Puts a folder's list of entries on the disk.
    static bool syncFolder(const QString& path);

private:
    QString m_destination;
    QString m_path;
};

} // namespace kestrune
