#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

struct Notification {
    QString name;
    /// What the notification is about.
    Value object;
    Dictionary details;
};

/// Broadcasts by name within the process, for senders that do not know who listens. Safe on any thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter() = delete;

    static Subscription observe(const QString& name, Handler handler, Delivery delivery = Delivery::Direct);
    /// Calls the observers in the order in which they subscribed.
    static void post(const QString& name, const Value& object = {}, const Dictionary& details = {});
};

} // namespace kestrune
