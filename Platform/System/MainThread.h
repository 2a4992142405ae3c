#pragma once

#include <functional>
#include <optional>
#include <type_traits>

/// Work for the thread of the application object. In a process without one, every thread counts as the main thread.
namespace kestrune::MainThread {

bool isCurrent();

/// Queues the work for a later turn of the main event loop. An exception that it throws is logged.
void post(std::function<void()> work);

/// Does the work on the main thread and waits: inline when already there, else in whichever event loop that thread is
/// in, nested ones too. An exception reaches the caller.
void run(const std::function<void()>& work);

/// `run` for work that has a result.
template <class Work> auto evaluate(Work&& work)
{
    std::optional<std::invoke_result_t<Work>> result;
    run([&] { result.emplace(work()); });
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): run returns only once the work has, else it throws
    return std::move(result).value();
}

} // namespace kestrune::MainThread
