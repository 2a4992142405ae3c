/*
 * Lists the files of a store, tells their versions apart and hands their text to a parser;
 * `ParsedFiles` builds its cache on these functions.
 */
#include "Platform/Stores/ParsedFiles.h"

#include "Platform/System/Clock.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QDir>

#include <sys/stat.h>

namespace kestrune {
namespace {

QStringList pathsIn(const QString& folder, const QStringList& patterns, QDir::Filters filters)
{
    // `entryList` answers bare names, which the loop turns into paths. Hidden entries are left
    // out, and patterns match in either case.
    QStringList paths = QDir(folder).entryList(patterns, filters | QDir::NoDotAndDotDot, QDir::Name);
    for (QString& path : paths)
        path = Files::join(folder, path);
    return paths;
}

} // namespace

std::optional<FileVersion> FileVersion::of(const QString& path)
{
    // By the bytes of the name, which may not be UTF-8.
    const auto status = FileNames::status(path, true);
    if (!status)
        return std::nullopt;
    // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005.
    return FileVersion { status->st_ino, status->st_size,
        status->st_ctim.tv_sec * 1'000'000'000 + status->st_ctim.tv_nsec, Clock::current()->timeZone().id() };
}

QStringList foldersIn(const QString& folder)
{
    return pathsIn(folder, {}, QDir::Dirs);
}

QStringList filesIn(const QString& folder, const QString& extension)
{
    return pathsIn(folder, { "*." + extension }, QDir::Files);
}

// The function runs at most once and before this returns, so it may capture locals by reference.
void parseStoreFile(const QString& path, const std::function<bool(const QByteArray&)>& parse)
{
    Error error;
    const auto text = Files::read(path, &error);
    if (!text)
        Log::message("Skipping the unreadable file %@: %@", path, error.failureReason());
    else if (!parse(text->startsWith("\xEF\xBB\xBF") ? text->mid(3) : *text))
        Log::message("Skipping the damaged file %@", path);
}

} // namespace kestrune
