#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

/// A property list in the Preferences folder that several processes share. Unlike user defaults it is read anew each
/// time, and a failure to change it is reported. A missing file is an empty dictionary; one that cannot be read is an
/// error, and is never replaced. Safe on any thread.
class PreferencesFile {
public:
    explicit PreferencesFile(const QString& domain);

    std::optional<Dictionary> read(Error* error = nullptr) const;
    /// Reads, edits and writes, while other processes that want to do so wait.
    bool change(const std::function<void(Dictionary&)>& edit, Error* error = nullptr) const;

private:
    QString m_path;
};

} // namespace kestrune
