#pragma once

#include "Platform/System/FileWrapper.h"

namespace kestrune {

/// Expands a leading tilde and makes the folder with its missing parents. True when it is a folder afterwards.
bool createDirectoryAtPath(const QString& path);

void _kt_removeFileWrapperIfPresentNamed(FileWrapper& folder, const QString& fileWrapperName);
/// Puts the wrapper into the folder in place of any entry of its preferred file name.
void _kt_replaceOrAddFileWrapper(FileWrapper& folder, std::shared_ptr<FileWrapper> fileWrapper);

} // namespace kestrune
