/*
 * Small helpers for making a folder on disk and for editing the entries of a folder wrapper.
 */
#include "Engine/Core/KTFileExtensions.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/System/Files.h"

namespace kestrune {

bool createDirectoryAtPath(const QString& path)
{
    return Files::createFolder(Files::expandTilde(path));
}

void _kt_removeFileWrapperIfPresentNamed(FileWrapper& folder, const QString& fileWrapperName)
{
    if (requireParameter(!fileWrapperName.isEmpty(), "fileWrapperName"))
        folder.removeChild(fileWrapperName);
}

void _kt_replaceOrAddFileWrapper(FileWrapper& folder, std::shared_ptr<FileWrapper> fileWrapper)
{
    // The null test has to stand first, since the name is read through the pointer. Only then is
    // ownership moved on.
    if (requireParameter(fileWrapper && !fileWrapper->preferredFilename().isEmpty(), "[fileWrapper preferredFilename]"))
        folder.setChild(std::move(fileWrapper));
}

} // namespace kestrune
