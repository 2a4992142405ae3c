#pragma once

#include <functional>

namespace kestrune {

/// Keeps an arrangement alive (an observation, a delayed call, a replaced service) and ends it when it dies.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

    /// Ends the arrangement now.
    void cancel();
    /// Lets the arrangement last for as long as its source does.
    void detach();

    explicit operator bool() const { return static_cast<bool>(m_end); }

private:
    std::function<void()> m_end;
};

} // namespace kestrune
