/*
 * Wraps one output object and finds its name, path and icon on demand, mostly through the type
 * registry. The icon may need the path, and the path of a descriptor needs the name, so one
 * request for the icon can fill all three caches. They are filled without a lock and never
 * cleared, which holds because the object is const.
 */
#include "Engine/Actions/KTResultsItem.h"

#include "Engine/Actions/PropertyTable.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Platform/Objects/Format.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Icons.h"

namespace kestrune {

KTResultsItem::KTResultsItem(Value object) : m_object(std::move(object)), m_uuid(createUUID()) { }

QString KTResultsItem::humanReadableName() const
{
    if (!m_humanReadableName)
        m_humanReadableName = KTTypeRegistry::sharedTypeRegistry().humanReadableNameForObject(m_object);
    return *m_humanReadableName;
}

Image KTResultsItem::icon() const
{
    if (m_icon)
        return *m_icon;
    // An object that is itself a picture supplies the image; otherwise the file's icon is used. An
    // empty image for an object without a file is cached too, so the search is not repeated.
    if (imageRepresentationType() == KTImageRepresentationType::Image)
        m_icon = KTTypeRegistry::sharedTypeRegistry().imageRepresentationForObject(m_object);
    else
        m_icon = iconPath().isEmpty() ? Image() : Icons::forFile(iconPath());
    return *m_icon;
}

QString KTResultsItem::iconPath() const
{
    if (!m_iconPath) {
        const QString path
            = Files::expandTilde(m_object.is<Descriptor>() ? humanReadableName() : m_object.description());
        // An empty string records that the object names no file, while an unset optional means
        // that nobody has asked yet. A relative name such as "notes.txt" gives the empty string.
        m_iconPath = path.startsWith(u'/') && FileNames::status(path, true) ? path : QString();
    }
    return *m_iconPath;
}

KTImageRepresentationType KTResultsItem::imageRepresentationType() const
{
    return KTTypeRegistry::sharedTypeRegistry().imageRepresentationTypeForObject(m_object);
}

QString KTResultsItem::imageTitle() const
{
    const bool isPath = imageRepresentationType() == KTImageRepresentationType::Path;
    // A path such as "/tmp/a.txt" is titled "a.txt".
    return isPath ? Files::lastComponent(humanReadableName()) : humanReadableName();
}

QString KTResultsItem::description() const
{
    return formatString("Kestrune Result Item (Object %@)", m_object);
}

Value KTResultsItem::valueForKey(const QString& key) const
{
    static const PropertyTable<KTResultsItem> properties {
        { "humanReadableName", propertyGetter<&KTResultsItem::humanReadableName> },
        { "icon", propertyGetter<&KTResultsItem::icon> },
        { "iconPath", propertyGetter<&KTResultsItem::iconPath> },
    };
    const auto getter = properties.value(key);
    // An unknown key gives an empty value; the base class is not asked.
    return getter ? getter(*this) : Value();
}

} // namespace kestrune
