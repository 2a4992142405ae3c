/*
 * Builds image descriptions from a path or from icon names, and turns them into archived values
 * and back without loading a picture.
 */
#include "Platform/System/Image.h"

#include "Platform/Objects/Archive.h"

namespace kestrune {

Image Image::fromFile(const QString& path)
{
    Image image;
    image.m_path = path;
    return image;
}

Image Image::fromTheme(const QStringList& iconNames)
{
    Image image;
    image.m_iconNames = iconNames;
    return image;
}

Image Image::withSize(QSize size) const
{
    Image image = *this;
    // No image never takes on a size, so it stays equal to a default-made one.
    if (!isNull())
        image.m_size = size.isValid() ? size : QSize();
    return image;
}

QString Image::description() const
{
    return m_iconNames.value(0, m_path);
}

Value Image::archivedState() const
{
    return Dictionary { { "path", m_path }, { "iconNames", Array(m_iconNames) }, { "width", m_size.width() },
        { "height", m_size.height() } };
}

Value Image::fromArchivedState(const Value& state)
{
    constexpr qint64 largestSide = 16384;
    // Archived numbers are limited to -1 through 16384 before narrowing to int. The -1 must pass,
    // as an unset QSize has it on both sides.
    const auto side = [&](const char* key) { return int(std::clamp<qint64>(state[key].toInteger(), -1, largestSide)); };

    const QString path = state["path"].toString();
    const Image image = path.isEmpty() ? fromTheme(state["iconNames"].toStringList()) : fromFile(path);
    return image.withSize({ side("width"), side("height") });
}

KT_REGISTER_ARCHIVED_TYPE(Image)

} // namespace kestrune
