/*
 * Holds a function that ends an arrangement and runs it at most once.
 */
#include "Platform/Objects/Subscription.h"

#include <utility>

namespace kestrune {

Subscription::Subscription(std::function<void()> end) : m_end(std::move(end)) { }

Subscription::Subscription(Subscription&& other) noexcept : m_end(std::exchange(other.m_end, nullptr)) { }

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    // The new function is in place before the replaced one runs, and assigning to itself changes
    // nothing.
    const Subscription replaced(std::exchange(m_end, std::exchange(other.m_end, nullptr)));
    return *this;
}

Subscription::~Subscription()
{
    cancel();
}

void Subscription::cancel()
{
    // Emptied before the call, so cancelling again from inside it does nothing.
    if (const auto end = std::exchange(m_end, nullptr))
        end();
}

void Subscription::detach()
{
    m_end = nullptr;
}

} // namespace kestrune
