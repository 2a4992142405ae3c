/*
 * Presents the file system to scripts as a media library, with one class playing the application,
 * its playlists or albums, and their tracks or photos. The class code and path given to a
 * MediaItem decide which of these it is, and an empty path marks the application itself. Elements
 * are read from disk on each request, so files added later are seen.
 */
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/System/ClassRegistry.h"
#include "Platform/System/Locations.h"

#include <QDir>

using namespace kestrune;

namespace {

/// A file as a track or a photo, or a folder as a playlist or an album. Its path is its id.
class MediaItem : public ScriptableObject {
public:
    MediaItem(FourCharCode classCode, QString path) : m_classCode(classCode), m_path(std::move(path)) { }

    FourCharCode classCode() const override { return m_classCode; }

    Descriptor specifier() const override
    {
        return m_path.isEmpty() ? Descriptor()
                                : Descriptor::specifier(m_classCode, KeyForm::ID, Descriptor::text(m_path));
    }

    std::optional<Descriptor> property(FourCharCode code) const override
    {
        if (code == PropertyCode::Name)
            return Descriptor::text(QFileInfo(m_path).baseName());
        if (code == "pLoc")
            return Descriptor::alias(m_path);
        // Both codes give the plain path, where "pLoc" gives an alias to the same file.
        if (code == "ipth" || code == "itpt")
            return Descriptor::text(m_path);
        if (code == "alTy")
            return Descriptor::enumerator("fldr", "folder album");
        return {};
    }

    /// A folder's files, and the application's those of the Music folder, are its tracks or photos.
    std::optional<List> elements(FourCharCode classCode) const override
    {
        // Either track code is accepted, but the objects made are always "cFlT": asking a folder
        // with 1.mp3 for "cTrk" gives a "cFlT" item for 1.mp3.
        const bool isTrack = classCode == "cFlT" || classCode == "cTrk";
        const QString folder = m_classCode == ClassCode::Application ? Locations::path(Folder::Music) : m_path;
        // A track or photo is a file, not a folder, so it has no elements. File kinds are not
        // compared: a folder gives the same files as tracks or as photos.
        if (!QFileInfo(folder).isDir() || (!isTrack && classCode != "ipmr"))
            return {};
        List items;
        // Sorting by name gives the fixed order that tests compare with, and subfolders are left
        // out.
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            items.append(std::make_shared<MediaItem>(isTrack ? FourCharCode("cFlT") : classCode, file.filePath()));
        return items;
    }

    // Any existing path is found under whatever class is asked for, wherever it lies. A path that
    // does not exist gives null.
    Pointer elementWithID(FourCharCode classCode, const Descriptor& id) const override
    {
        const QString path = id.stringValue().value_or(QString());
        return QFileInfo::exists(path) ? std::make_shared<MediaItem>(classCode, path) : nullptr;
    }

private:
    FourCharCode m_classCode;
    QString m_path;
};

class MediaApplication : public ScriptableApplication {
public:
    ScriptableObject::Pointer rootObject() override
    {
        return std::make_shared<MediaItem>(ClassCode::Application, QString());
    }
};
KT_REGISTER_CLASS(MediaApplication, ScriptableApplication)

} // namespace
