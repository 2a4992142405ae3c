#pragma once

#include "Platform/Objects/Error.h"

#include <mutex>

namespace kestrune {

/// The user's settings of one domain, kept as a property list in the Preferences folder. Safe on any thread.
///
/// Changes are saved without being asked for: on the next turn of the main event loop, and at exit. Only the changed
/// keys are written over what the file then holds, so processes keep one another's settings.
class UserDefaults {
public:
    /// The domain of the main bundle's identifier, or "com.vantrel.Kestrune" for a program without a bundle. A
    /// helper program shares another's settings by naming that domain as "UserDefaultsDomain" in its Info.plist.
    static UserDefaults& standard();
    static UserDefaults& forDomain(const QString& domain);

    /// A deep copy, or nil.
    Value value(const QString& key) const;
    /// Keeps a deep copy of a property-list value. Nil removes the key.
    void set(const QString& key, const Value& value);

    /// Saves the changes now, and picks up those of other processes.
    bool synchronize(Error* error = nullptr);

    /// For tests only: every domain drops its unsaved changes and reads its file again, from where the Preferences
    /// folder now is, as in a new process.
    static void forgetAllForTesting();

private:
    explicit UserDefaults(const QString& domain);

    void saveChanges();

    QString m_path;
    mutable std::mutex m_mutex;
    Dictionary m_values;
    QHash<QString, Value> m_changes;
    Subscription m_pendingSave;
};

} // namespace kestrune
