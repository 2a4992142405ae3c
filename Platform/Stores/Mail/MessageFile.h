#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/Stores/MailItems.h"

/// Reading a message file, as stored in a Maildir. Safe on any thread.
///
/// A file that cannot be read gives nothing and an error in `PosixErrorDomain`. The headers end at the blank line, or
/// at the first line that is not a header, which begins the text: a file of text alone is a message without headers.
/// An empty one reads as having no headers and no text, with an error in `PlatformErrorDomain` as a warning.
namespace kestrune::MessageFile {

/// Reads no further than the end of the headers.
std::optional<MailHeaders> readHeaders(const QString& path, Error* error = nullptr);
/// See `MailStore::content`. The empty text for a message without a text part.
std::optional<QString> readContent(const QString& path, Error* error = nullptr);

} // namespace kestrune::MessageFile
