/*
 * Keeps a list of application paths in one preferences file, which add() extends and contains()
 * searches.
 */
#include "Platform/Desktop/AlarmApplications.h"

#include "Platform/Desktop/PreferencesFile.h"

#include <QDir>

namespace kestrune::AlarmApplications {
namespace {

constexpr char Domain[] = "com.vantrel.CalendarAlarms";
constexpr char ApplicationsKey[] = "Applications";

} // namespace

bool add(const QString& path, Error* error)
{
    const auto edit = [&](Dictionary& preferences) {
        // "/a//b/" is stored as "/a/b", and adding it again changes nothing.
        QStringList paths = preferences[ApplicationsKey].toStringList() << QDir::cleanPath(path);
        paths.removeDuplicates();
        preferences.set(ApplicationsKey, Array(paths));
    };
    return PreferencesFile(Domain).change(edit, error);
}

bool contains(const QString& path)
{
    const auto preferences = PreferencesFile(Domain).read();
    // The path is compared as given, so it must already be in clean form. Preferences that cannot
    // be read count as not containing it.
    return preferences && (*preferences)[ApplicationsKey].toStringList().contains(path);
}

} // namespace kestrune::AlarmApplications
