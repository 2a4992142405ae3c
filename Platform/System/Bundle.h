#pragma once

#include "Platform/Objects/Value.h"

#include <mutex>

namespace kestrune {

/// A folder with "Contents/Info.plist", resources in "Contents/Resources" (localised ones in "<language>.lproj"
/// folders there) and code in "Contents/Linux". Making one reads nothing; files are read when first needed.
///
/// Safe on any thread. Code is loaded by `BundleCode`, which also loads only code that lies within the bundle.
class Bundle : public Object {
public:
    /// Null when there is no folder at the path. One object serves a path for as long as anyone holds it and its
    /// Info.plist is not replaced.
    static std::shared_ptr<Bundle> atPath(const QString& path);
    /// One of the bundles that are open in this process, or null.
    static std::shared_ptr<Bundle> withIdentifier(const QString& identifier);
    /// The bundle that holds the running program, or the program's folder when it is in none. Never null.
    static std::shared_ptr<Bundle> mainBundle();

    /// The user's languages, best first, as "de_AT", "de", "en". English is always among them.
    static QStringList preferredLanguages();

    /// Whether the item lies within the bundle once its links are followed. The bundle reads nothing else: a link
    /// that leads out of it is not followed, for its Info.plist, its string tables, its resources or its code.
    bool holds(const QString& path) const;
    /// Whether a link anywhere inside the bundle leads out of it.
    bool hasLinksLeadingOut() const;

    /// Absolute, without a trailing slash.
    const QString& path() const { return m_path; }
    QString identifier() const;
    /// The file in "Contents/Linux" that "CFBundleExecutable" names; empty when it names none. It need not exist.
    QString executablePath() const;
    QString resourcesPath() const;

    /// A deep copy of the Info.plist, which the caller may keep and change. Empty when missing or damaged.
    Dictionary infoDictionary() const;
    /// The entries of the localised table "InfoPlist".
    Dictionary localizedInfoDictionary() const;
    /// The localised entry, else a deep copy of that of the Info.plist, else nil.
    Value infoValue(const QString& key) const;

    /// The path of a resource, or the empty string. The name may carry its own extension.
    QString pathForResource(const QString& name, const QString& type = {}, const QString& subfolder = {}) const;
    /// The path of an SVG, PNG or other picture with that base name, whichever extension the name has.
    QString pathForImageResource(const QString& name) const;

    /// The entry of a string table ("Localizable" when the name is empty), else the fallback, else the key.
    QString localizedString(const QString& key, const QString& table = {}, const QString& fallback = {}) const;

    QString description() const override { return m_path; }

private:
    explicit Bundle(QString path);

    Dictionary info() const;
    Dictionary stringTable(const QString& name) const;

    const QString m_path;
    /// With every link followed.
    mutable QString m_canonicalPath;
    mutable std::once_flag m_canonicalPathOnce;
    mutable std::mutex m_mutex;
    mutable std::optional<Dictionary> m_info;
    mutable QHash<QString, Dictionary> m_stringTables;
};

} // namespace kestrune
