#pragma once

#include "Platform/Objects/Error.h"

/// Reads a document for those who run it by its path, and words their errors. Safe on any thread.
namespace kestrune::KTDocumentFile {

/// Of the error for a path at which there is nothing.
inline constexpr char ErrorDomain[] = "NSCocoaErrorDomain";
inline constexpr int NoSuchFileError = 4;

/// From a plain file or from a bundle. The document's version is not checked.
std::optional<Dictionary> readPropertyList(const QString& path, Error* error = nullptr);

Error damagedError(const QString& path);
Error newerVersionError(const QString& path, const QString& recoverySuggestion);

} // namespace kestrune::KTDocumentFile
