/*
 * Hands out connections from a cache that belongs to the calling thread, and makes one when the
 * cache has none for the URL. The registry object holds no connections itself.
 */
#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeAppRegistry.h"

#include "Platform/Scripting/Bridge/ScriptingApplication.h"

#include <QCache>
#include <atomic>
#include <mutex>

namespace kestrune {

namespace {

/// Enough for every application that one workflow talks to; the cache only spares making connections again.
constexpr int ApplicationsKept = 32;

using ApplicationCache = QCache<QUrl, std::shared_ptr<ScriptingApplication>>;

ApplicationCache& scriptingApps()
{
    thread_local ApplicationCache cache(ApplicationsKept);
    return cache;
}

} // namespace

namespace {

std::mutex sharedInstanceMutex;
std::atomic<KTScriptingBridgeAppRegistry*> sharedInstance = nullptr;

} // namespace

KTScriptingBridgeAppRegistry& KTScriptingBridgeAppRegistry::sharedAppRegistry()
{
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    // Another thread may have made the registry since the test without the lock, so it is tested
    // again under the lock.
    const std::lock_guard lock(sharedInstanceMutex);
    if (!sharedInstance)
        sharedInstance = new KTScriptingBridgeAppRegistry;
    return *sharedInstance;
}

void KTScriptingBridgeAppRegistry::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    sharedInstance = nullptr;
}

std::shared_ptr<ScriptingApplication> KTScriptingBridgeAppRegistry::scriptingAppForURL(const QUrl& url)
{
    ApplicationCache& cache = scriptingApps();
    if (const auto* cached = cache.object(url))
        return *cached;
    auto application = ScriptingApplication::withURL(url);
    // The cache owns this heap-allocated pointer and deletes it on eviction, but callers hold
    // copies, so a connection in use lives on. A failed lookup is not kept, so the next call tries
    // again.
    if (application)
        cache.insert(url, new std::shared_ptr<ScriptingApplication>(application));
    return application;
}

} // namespace kestrune
