#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

/// Data in several types that the processes of one user pass to one another under a name. It is kept in the user's
/// private runtime folder (mode 0700), in a file of mode 0600, until it is removed. A name is any text; it is hashed,
/// never used as a path.
class NamedPasteboard {
public:
    static constexpr char stringType[] = "public.utf8-plain-text";
    /// An `AttributedText`.
    static constexpr char attributedTextType[] = "com.vantrel.cocoa.attributed-string";
    /// A list of paths.
    static constexpr char filenamesType[] = "NSFilenamesPboardType";

    explicit NamedPasteboard(const QString& name);

    /// The values by their types. Empty when nothing was put there, or nothing that can be read.
    Dictionary contents() const;
    /// Replaces all that is there.
    bool setContents(const Dictionary& valuesByType, Error* error = nullptr) const;
    void remove() const;

private:
    QString m_path;
};

} // namespace kestrune
