#pragma once

#include <QtGlobal>

#include <functional>
#include <mutex>
#include <optional>

namespace kestrune {

/// A value that an item works out the first time it is asked for, and keeps: a track's tags, a photo's metadata. Safe
/// on any thread; while one thread works it out, the others wait for it. When the work throws, the next request tries
/// again.
template <class T> class Lazy {
public:
    Lazy() = default;
    Q_DISABLE_COPY_MOVE(Lazy)

    const T& get(const std::function<T()>& make) const
    {
        std::call_once(m_once, [&] { m_value.emplace(make()); });
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): call_once returns only once the value is made
        return m_value.value();
    }

private:
    mutable std::once_flag m_once;
    mutable std::optional<T> m_value;
};

} // namespace kestrune
