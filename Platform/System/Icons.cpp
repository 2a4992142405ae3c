/*
 * Chooses an icon for a path or a type, as either a picture file or a list of theme icon names to
 * try in order. `forFile` tries a bundle, then a desktop entry, then the file name; `forFileType`
 * goes through a table of kinds and falls back to the same lookup by name. Each list of names is
 * built by `themeIcon`, which puts the generic icon last.
 */
#include "Platform/System/Icons.h"

#include "Platform/System/Bundle.h"
#include "Platform/System/DesktopEntry.h"
#include "Platform/System/Files.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QMimeDatabase>

namespace kestrune::Icons {

namespace {

Image themeIcon(QStringList names, const char* generic)
{
    names.append(generic);
    // Callers may pass empty names for icons they do not have, and these are dropped here. For
    // "'fldr'" only "folder" remains.
    names.removeAll(QString());
    names.removeDuplicates();
    return Image::fromTheme(names);
}

Image iconForFileName(const QString& name)
{
    // Matching by extension looks at the name alone, so the file need not exist or be readable.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return themeIcon(
        type.isDefault() ? QStringList() : QStringList { type.iconName(), type.genericIconName() }, GenericDocument);
}

Image iconForBundle(const Bundle& bundle)
{
    const QString name = bundle.infoValue("CFBundleIconFile").toString();
    // Without a picture in the bundle, the name still serves as a theme icon if the bundle is an
    // "app".
    if (const QString picture = name.isEmpty() ? name : bundle.pathForImageResource(name); !picture.isEmpty())
        return Image::fromFile(picture);
    return Files::extension(bundle.path()) == u"app" ? themeIcon({ name }, GenericApplication)
                                                     : themeIcon({}, GenericFolder);
}

Image iconForDesktopEntry(const DesktopEntry& entry)
{
    return entry.icon.startsWith(u'/') ? Image::fromFile(entry.icon) : themeIcon({ entry.icon }, GenericApplication);
}

} // namespace

Image forFile(const QString& path)
{
    if (const auto bundle = Bundle::atPath(path))
        return iconForBundle(*bundle);
    // An entry that cannot be read falls through to the icon for its file name.
    if (const auto entry = Files::extension(path) == u"desktop" ? DesktopEntry::read(path) : std::nullopt)
        return iconForDesktopEntry(*entry);
    return iconForFileName(path);
}

Image forFileType(const QString& type)
{
    static constexpr struct {
        const char* type;
        const char* icon;
        const char* generic;
    } kinds[] = {
        { "'fldr'", "", GenericFolder },
        { "'burn'", "media-optical", GenericFolder },
        { "'APPL'", "", GenericApplication },
        { "app", "", GenericApplication },
        { TypeId::Application, "", GenericApplication },
        { TypeId::Folder, "", GenericFolder },
        { TypeId::PDF, "application-pdf", GenericDocument },
        { TypeId::Image, GenericImage, GenericDocument },
        { TypeId::Movie, GenericMovie, GenericDocument },
        { TypeId::Audio, GenericAudio, GenericDocument },
        { TypeId::Presentation, "x-office-presentation", GenericDocument },
    };
    for (const auto& kind : kinds) {
        // The first kind that the type conforms to wins, so the order of the table matters.
        if (TypeIdentifiers::conformsTo(type, kind.type))
            return themeIcon({ kind.icon }, kind.generic);
    }
    // Whatever matches no kind is treated as an extension: "txt" is looked up as "file.txt".
    return iconForFileName("file." + type);
}

bool isPicture(const QString& path)
{
    // The formats that Qt draws without further plug-ins.
    static const QStringList extensions { "svg", "svgz", "png", "jpg", "jpeg", "gif", "bmp", "ico", "pbm", "pgm", "ppm",
        "xbm", "xpm" };
    return extensions.contains(Files::extension(path), Qt::CaseInsensitive);
}

} // namespace kestrune::Icons
