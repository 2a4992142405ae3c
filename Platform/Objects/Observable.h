#pragma once

#include "Platform/Objects/KeyPath.h"
#include "Platform/Objects/Subscription.h"

#include <atomic>
#include <functional>
#include <vector>

namespace kestrune {

class Value;

/// What an observer is told. The references are good for the duration of the call.
struct Change {
    /// The key that changed: the observed path's last key, or the link on the way that was replaced.
    const QString& key;
    /// The value at the end of the observed path, before and after. A will-change notice has no new value.
    const Value& oldValue;
    const Value& newValue;
    bool isPrior = false;
};

using ChangeHandler = std::function<void(const Change&)>;

/// Where a handler is called.
enum class Delivery {
    /// At once, on the thread that made the change. The handler may then still be running when another thread ends
    /// the subscription, so one that can race in this way holds a weak pointer to what it uses.
    Direct,
    /// At once on the main thread; queued from any other, and dropped if the subscription ends first. For widgets.
    MainThread,
};

struct ObservingOptions {
    /// Also call the handler before each change.
    bool prior = false;
    Delivery delivery = Delivery::Direct;
};

/// Something whose properties can be read, written and observed by key. Observing is safe on any thread.
class Observable {
public:
    /// Tells observers "will change" when it is made and "did change" when it dies.
    class [[nodiscard]] ChangeScope {
    public:
        ChangeScope() = default;
        explicit ChangeScope(std::vector<std::function<void()>> notices) : m_notices(std::move(notices)) { }
        ChangeScope(ChangeScope&&) = default;
        ~ChangeScope();

    private:
        std::vector<std::function<void()>> m_notices;
    };

    Observable() = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable();

    /// Nil for a key that the class does not offer. A class offers the keys that are observed, bound or searched.
    virtual Value valueForKey(const QString& key) const;
    /// False for a key that cannot be written.
    virtual bool setValueForKey(const QString& key, const Value& value);

    Value valueForKeyPath(const KeyPath& path) const;
    bool setValueForKeyPath(const KeyPath& path, const Value& value);

    /// Calls the handler whenever the value at the end of the path changes, also because a link on the way was
    /// replaced. A last key of "*" stands for every key. The subscription may outlive this object.
    Subscription observe(const KeyPath& path, ChangeHandler handler, ObservingOptions options = {}) const;

    /// Brackets a change: `const auto change = changing("canRun");`. Hold no lock while it is made or dies.
    ChangeScope changing(const QString& key) const;

protected:
    /// The paths, from this object, whose changes are changes of `key` too.
    virtual QList<KeyPath> keyPathsAffecting(const QString& key) const;
    /// False while no one has ever observed this object, and so no one is to be told of a change.
    bool mayBeObserved() const { return m_watches.load(std::memory_order_acquire) != nullptr; }

private:
    class Watch;
    class WatchList;

    mutable std::atomic<WatchList*> m_watches = nullptr;
};

} // namespace kestrune
