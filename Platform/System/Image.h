#pragma once

#include "Platform/Objects/Value.h"

#include <QSize>

namespace kestrune {

/// Where a picture comes from and how large it is shown. Plain data: only the views library loads and draws it.
///
/// A default-made Image is "no image" and tests as false.
class Image {
public:
    static constexpr char boxedName[] = "Image";

    Image() = default;
    /// The picture in a file, which need not exist yet. No image for an empty path.
    static Image fromFile(const QString& path);
    /// The first of the named icons that the desktop's icon theme has. No image for no names.
    static Image fromTheme(const QStringList& iconNames);

    bool isNull() const { return m_path.isEmpty() && m_iconNames.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    /// Empty for an icon of the theme.
    const QString& path() const { return m_path; }
    /// Empty for a picture in a file.
    const QStringList& iconNames() const { return m_iconNames; }
    /// In points. Not valid for an image that is shown at its own size.
    QSize size() const { return m_size; }
    /// The same picture at another size.
    Image withSize(QSize size) const;

    QString description() const;
    bool operator==(const Image& other) const = default;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);

private:
    QString m_path;
    QStringList m_iconNames;
    QSize m_size;
};

} // namespace kestrune
