#pragma once

#include "Platform/System/ThreadMemo.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace kestrune {

/// An installed application: an ".app" bundle, or a desktop entry.
struct InstalledApplication {
    /// Of the bundle, or of the ".desktop" file.
    QString path;
    /// In the user's language, without an extension.
    QString displayName;
    /// A desktop entry's is its file name without ".desktop".
    QString identifier;
    /// "CFBundleShortVersionString". Empty when there is none, as for every desktop entry.
    QString version;

    bool isDesktopEntry() const { return path.endsWith(u".desktop"); }
};

} // namespace kestrune

/// Finds applications: the running one, then the bundles in the user's, the local and the system Applications folders
/// and in "/System/Library/CoreServices", then desktop entries. A bundle that is marked as downloaded and not approved
/// comes after all other bundles. Safe on any thread.
namespace kestrune::Applications {

/// While one lives, the searches made on its thread answer from those made before, and the folders of applications are
/// listed once: a load that asks for the same application for many actions searches once. Made around a load, not for
/// longer, since applications may be installed in the meantime. Memos nest; the outermost keeps the answers.
struct MemoAnswers;
class Memo : public ThreadMemo<MemoAnswers> {
public:
    Memo();
    ~Memo();
};

/// By file name, with or without ".app", or by the name that the application gives itself, in any case. The absolute
/// path of a bundle finds that bundle.
std::optional<InstalledApplication> withName(const QString& name);
/// In any case.
std::optional<InstalledApplication> withIdentifier(const QString& identifier);
/// By the four characters of "CFBundleSignature".
std::optional<InstalledApplication> withCreatorCode(const QString& code);

/// The paths of all application bundles, in the order of the search. Opens none of them.
QStringList bundlePaths();
/// The items with that extension (as "action") in the folder "Contents/Library/<folderName>" of every bundle.
QStringList libraryItems(const QString& folderName, const QString& extension);

} // namespace kestrune::Applications
