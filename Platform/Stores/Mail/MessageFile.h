#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/Stores/MailItems.h"

/// Reading a message file, as stored in a Maildir. Safe on any thread.
///
/// A file that cannot be read gives nothing and an error in `PosixErrorDomain`. One that holds no message reads as
/// having no headers and no text, with an error in `PlatformErrorDomain` as a warning.
namespace kestrune::MessageFile {

/// Reads no further than the blank line that ends the headers.
std::optional<MailHeaders> readHeaders(const QString& path, Error* error = nullptr);
/// See `MailStore::content`. The empty text for a message without a text part.
std::optional<QString> readContent(const QString& path, Error* error = nullptr);

} // namespace kestrune::MessageFile
