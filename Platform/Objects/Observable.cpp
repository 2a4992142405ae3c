/*
 * Implements reading, writing and observing values by key path. An observation places a watch on
 * the first key of its path, and that watch places others on the object behind the key and on the
 * paths the key depends on. A change is bracketed by a scope: making it asks the watches of the
 * key to read the old value, and destroying it runs the notices they returned, which read the new
 * value and call the handler. Locks guard only the tables and links and are released before a
 * handler runs.
 */
#include "Platform/Objects/Observable.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/MainThread.h"

#include <map>
#include <mutex>

namespace kestrune {
namespace {

constexpr QLatin1String anyKey("*");

/// Reads the value at the end of an observed path.
using Reader = std::function<Value()>;
/// What is left to do once a change is made.
using Notice = std::function<void()>;
/// Takes a watch off its object.
using Removal = std::function<void()>;
/// Hears that a key is about to change.
using Listener = std::function<Notice(const QString& key, const Reader& read)>;

/// The caller's end of an observation.
class Observer : public std::enable_shared_from_this<Observer> {
public:
    Observer(ChangeHandler handler, ObservingOptions options) : m_handler(std::move(handler)), m_options(options) { }

    void end() { m_isActive = false; }

    // Reads the old value at once, while it is still there. The returned notice calls read again
    // after the change and keeps the observer alive until then.
    Notice willChange(const QString& key, const Reader& read)
    {
        const Value oldValue = read();
        if (m_options.prior)
            deliver(key, oldValue, {}, true);
        return [self = shared_from_this(), key, oldValue, read] { self->deliver(key, oldValue, read(), false); };
    }

private:
    void deliver(const QString& key, const Value& oldValue, const Value& newValue, bool isPrior)
    {
        // The queued call holds copies of the key and values, since the handler gets only
        // references. It enters deliver again on the main thread, where an observation that has
        // ended in the meantime is dropped.
        if (m_options.delivery == Delivery::MainThread && !MainThread::isCurrent())
            MainThread::post([=, self = shared_from_this()] { self->deliver(key, oldValue, newValue, isPrior); });
        else if (m_isActive)
            m_handler({ key, oldValue, newValue, isPrior });
    }

    const ChangeHandler m_handler;
    const ObservingOptions m_options;
    std::atomic<bool> m_isActive = true;
};

} // namespace

/// Watches the first key of a path on one object, and keeps further watches on the rest of the path and on the paths
/// that the key depends on. The object owns it, so all of them end with the object.
class Observable::Watch : public std::enable_shared_from_this<Watch> {
public:
    static Removal attach(const Observable& source, const QStringList& keys, Listener listener);

    Watch(const Observable& source, QStringList keys, Listener listener)
        : m_source(source)
        , m_keys(std::move(keys))
        , m_listener(std::move(listener))
    {
    }

    // Runs before the change and returns what to do after it. An ended watch returns an empty
    // notice, which changing() leaves out.
    Notice willChange(const QString& changedKey)
    {
        if (!m_isActive)
            return {};
        Notice notice
            = m_listener(changedKey, [self = shared_from_this(), changedKey] { return self->read(changedKey); });
        return [self = shared_from_this(), notice = std::move(notice)] {
            if (!self->m_isActive)
                return;
            // The watch moves to the new link before the handler is told, so a change that the
            // handler makes there is already noticed.
            self->followLink();
            if (notice)
                notice();
        };
    }

    void end() { m_isActive = false; }

private:
    Value read(const QString& changedKey) const
    {
        // The object may be gone once the watch has ended, so m_source must not be touched.
        if (!m_isActive)
            return {};
        QStringList keys = m_keys;
        // The first key may be the wildcard, so the key that really changed takes its place. For
        // the path "*" and a change of "a" this reads "a"; for "link.*" and a new link it reads
        // "link" itself.
        keys.first() = changedKey;
        if (keys.size() > 1 && keys.last() == anyKey)
            keys.removeLast();
        return m_source.valueForKeyPath(KeyPath::fromKeys(keys));
    }

    // Watches the rest of the path on the object now behind the first key, with the same listener.
    // If there is no such object, the old watch is just dropped.
    void followLink()
    {
        if (m_keys.size() == 1)
            return;
        const auto link = m_source.valueForKey(m_keys.first()).observable();
        // Declared before the lock and therefore destroyed after it: the swapped-out subscription
        // ends its watch with m_mutex already released.
        Subscription rest(link ? attach(*link, m_keys.mid(1), m_listener) : Removal());
        const std::lock_guard lock(m_mutex);
        std::swap(m_rest, rest);
    }

    void followDependencies()
    {
        // The pointer is weak because this watch owns the subscriptions. A strong one would keep
        // it, and the watches on its dependencies, alive after its removal.
        const Listener listener = [weak = weak_from_this()](const QString&, const Reader&) {
            const auto self = weak.lock();
            // Reports the dependent key, not the one that changed on the other path.
            return self ? self->willChange(self->m_keys.first()) : Notice();
        };
        // Attaching follows the dependencies of the path's first key in turn, so keyPathsAffecting
        // must not lead back in a circle.
        for (const KeyPath& path : m_source.keyPathsAffecting(m_keys.first()))
            m_dependencies.emplace_back(attach(m_source, path.keys(), listener));
    }

    const Observable& m_source;
    const QStringList m_keys;
    const Listener m_listener;
    std::atomic<bool> m_isActive = true;
    std::vector<Subscription> m_dependencies;
    std::mutex m_mutex;
    Subscription m_rest;
};

/// The watches on one object. Made on first use, since most dictionaries are never observed.
class Observable::WatchList {
public:
    static WatchList& of(const Observable& source)
    {
        WatchList* list = source.m_watches;
        if (list)
            return *list;
        auto made = std::make_unique<WatchList>();
        // If two threads get here together, one list wins. The loser's exchange puts the winner
        // into list, and its own is deleted.
        return source.m_watches.compare_exchange_strong(list, made.get()) ? *made.release() : *list;
    }

    ~WatchList()
    {
        std::unique_lock lock(m_entries->mutex);
        // Taken out of the table so that the watches die after the unlock. Their own subscriptions
        // may lock this same mutex when they end.
        const auto watches = std::exchange(m_entries->watches, {});
        lock.unlock();
        for (const auto& [place, watch] : watches)
            watch->end();
    }

    Removal add(const QString& key, std::shared_ptr<Watch> watch)
    {
        const std::lock_guard lock(m_entries->mutex);
        const std::pair place(key, m_entries->nextNumber++);
        m_entries->watches.emplace(place, std::move(watch));
        return [weak = std::weak_ptr(m_entries), place] {
            const auto entries = weak.lock();
            if (!entries)
                return;
            std::unique_lock lock(entries->mutex);
            const auto removed = entries->watches.extract(place);
            // Unlocked before the removed watch dies, for its subscriptions may have entries in
            // this table too.
            lock.unlock();
            if (removed)
                removed.mapped()->end();
        };
    }

    // Returns shared copies, so that the listeners run without the lock and a watch removed
    // meanwhile stays valid.
    std::vector<std::shared_ptr<Watch>> watching(const QString& key) const
    {
        static const QString wildcard = anyKey;
        std::vector<std::shared_ptr<Watch>> found;
        const std::lock_guard lock(m_entries->mutex);
        const auto collect = [&](const QString& wanted) {
            const auto& watches = m_entries->watches;
            // Numbers start at 0, so this bound is the first entry of the key, and the loop stops
            // at the next key.
            for (auto at = watches.lower_bound({ wanted, 0 }); at != watches.end() && at->first.first == wanted; ++at)
                found.push_back(at->second);
        };
        collect(key);
        // A change of "*" itself would otherwise find the same watches twice.
        if (key != wildcard)
            collect(wildcard);
        return found;
    }

private:
    /// Subscriptions hold this weakly, because they may outlive the object.
    struct Entries {
        std::mutex mutex;
        // Ordered by key, and for one key by the time of subscribing.
        std::map<std::pair<QString, quint64>, std::shared_ptr<Watch>> watches;
        quint64 nextNumber = 0;
    };

    const std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

Removal Observable::Watch::attach(const Observable& source, const QStringList& keys, Listener listener)
{
    const auto watch = std::make_shared<Watch>(source, keys, std::move(listener));
    // Done here and not in the constructor, where weak_from_this() would still be empty.
    watch->followDependencies();
    watch->followLink();
    return WatchList::of(source).add(keys.first(), watch);
}

// A destructor is noexcept by default, so an exception leaving it would end the process.
Observable::ChangeScope::~ChangeScope()
{
    for (const Notice& notice : m_notices)
        logExceptions(notice);
}

Observable::~Observable()
{
    // Subscriptions that outlive the object find its entries gone and do nothing.
    delete m_watches.load();
}

Value Observable::valueForKey(const QString&) const
{
    return {};
}

bool Observable::setValueForKey(const QString&, const Value&)
{
    return false;
}

Value Observable::valueForKeyPath(const KeyPath& path) const
{
    const QStringList& keys = path.keys();
    if (keys.isEmpty())
        return {};
    Value value = valueForKey(keys.first());
    // A link without keys of its own gives nil, and so does each step after it.
    for (qsizetype index = 1; index < keys.size(); ++index)
        value = value[keys[index]];
    return value;
}

bool Observable::setValueForKeyPath(const KeyPath& path, const Value& value)
{
    QStringList keys = path.keys();
    if (keys.isEmpty())
        return false;
    const QString lastKey = keys.takeLast();
    if (keys.isEmpty())
        return setValueForKey(lastKey, value);
    // For "parameters.shell" this reads "parameters" and then writes "shell" on what it finds.
    // Without an owner the result is false.
    const auto owner = valueForKeyPath(KeyPath::fromKeys(keys)).observable();
    return owner && owner->setValueForKey(lastKey, value);
}

Subscription Observable::observe(const KeyPath& path, ChangeHandler handler, ObservingOptions options) const
{
    if (!requireParameter(!path.keys().isEmpty(), "!path.keys().isEmpty()"))
        return {};

    const auto observer = std::make_shared<Observer>(std::move(handler), options);
    const Listener listener = std::bind_front(&Observer::willChange, observer);
    return Subscription([observer, removeWatch = Watch::attach(*this, path.keys(), listener)] {
        // Ended before the watch is removed, so that notices already made or queued no longer
        // reach the handler.
        observer->end();
        removeWatch();
    });
}

// Must be called before the value is altered, because the old values are read here. An object that
// was never observed has no list and costs one pointer check.
Observable::ChangeScope Observable::changing(const QString& key) const
{
    std::vector<Notice> notices;
    if (const WatchList* list = m_watches) {
        for (const auto& watch : list->watching(key)) {
            if (Notice notice = watch->willChange(key))
                notices.push_back(std::move(notice));
        }
    }
    return ChangeScope(std::move(notices));
}

QList<KeyPath> Observable::keyPathsAffecting(const QString&) const
{
    return {};
}

} // namespace kestrune
