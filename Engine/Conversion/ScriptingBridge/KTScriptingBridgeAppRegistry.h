#pragma once

#include <QUrl>

#include <memory>

namespace kestrune {

class ScriptingApplication;

/// Connections to scriptable applications by URL, so that asking one application many things makes one connection.
///
/// Each thread has a cache of its own: a connection, and the delegate that its user sets for a while, is never shared
/// between threads, and no lock is needed. A cache may let a connection go at any time. One registry serves the
/// process.
class KTScriptingBridgeAppRegistry {
public:
    static KTScriptingBridgeAppRegistry& sharedAppRegistry();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    /// Null when there is no application at the URL. On one thread the same URL gives the same connection, as long
    /// as the cache keeps it.
    std::shared_ptr<ScriptingApplication> scriptingAppForURL(const QUrl& url);

private:
    KTScriptingBridgeAppRegistry() = default;
};

} // namespace kestrune
