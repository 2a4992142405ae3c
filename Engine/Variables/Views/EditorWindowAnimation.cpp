/*
 * Plays a timed curve against the clock. start() keeps the handlers and the start time, and
 * showFrame() then works out the progress from the elapsed time, passes on the curve's value and
 * books its own next call. Once the progress reaches 1 it hands over to finish(), which delivers
 * the final value and then the end handler. stop() drops both handlers uncalled.
 */
#include "Engine/Variables/Views/EditorWindowAnimation.h"

#include "Platform/System/Clock.h"

#include <QEasingCurve>

#include <cmath>
#include <numbers>

namespace kestrune {

namespace {

/// Inflates along a cubic to the overshoot, then settles on a damped cosine.
double openScale(double progress)
{
    // With 0.15 s of inflating and 0.1 s of settling, inflateEnd is about 0.6. The first branch
    // rises from 1.2 * 0.2^3 = 0.0096 to 1.2 there, and the second starts from the same 1.2 and
    // falls to 1.
    constexpr double duration = kInflateDuration + kSettleDuration;
    constexpr double inflateEnd = kInflateDuration / duration;
    constexpr double overshoot = kInflationPeakOvershoot;
    if (progress <= inflateEnd)
        return (1 + overshoot) * std::pow(overshoot + (1 - overshoot) * progress / inflateEnd, 3);
    // Rounding could carry the quotient just past 1, and std::pow of a negative base to 1.5 is
    // NaN.
    const double settled = std::min((progress - inflateEnd) / (kSettleDuration / duration), 1.0);
    return 1 + overshoot * std::cos(2 * std::numbers::pi * kSettleCycles * settled) * std::pow(1 - settled, 1.5);
}

} // namespace

EditorWindowAnimation::EditorWindowAnimation(Kind kind) : m_kind(kind) { }

EditorWindowAnimation::~EditorWindowAnimation() = default;

double EditorWindowAnimation::duration() const
{
    switch (m_kind) {
    case Kind::Open:
        return kInflateDuration + kSettleDuration;
    case Kind::Close:
        return kCloseDuration;
    case Kind::Relocate:
        return kRelocateDuration;
    }
    return 0;
}

double EditorWindowAnimation::valueAt(Kind kind, double progress)
{
    // showFrame() limits progress only from above, so a clock that was set back arrives here as a
    // negative number.
    progress = std::clamp(progress, 0.0, 1.0);
    switch (kind) {
    case Kind::Open:
        return float(openScale(progress));
    case Kind::Close:
        return float(1.01 - progress * progress * progress);
    case Kind::Relocate:
        return float(QEasingCurve(QEasingCurve::InOutSine).valueForProgress(progress));
    }
    return 1;
}

void EditorWindowAnimation::start(std::function<void(double value)> frame, std::function<void()> end)
{
    if (m_isRunning)
        return;
    m_frame = std::move(frame);
    m_end = std::move(end);
    m_startTime = Clock::current()->now();
    m_isRunning = true;
    showFrame();
}

void EditorWindowAnimation::showFrame()
{
    // Progress follows the time and not the number of frames, so a late frame skips ahead and the
    // animation does not last longer.
    const double elapsed = double(m_startTime.msecsTo(Clock::current()->now())) / 1000;
    const double progress = std::min(elapsed / duration(), 1.0);
    if (progress >= 1)
        return finish();
    m_frame(valueAt(m_kind, progress));
    constexpr std::chrono::milliseconds frameInterval(1000 / FramesPerSecond);
    m_nextFrame = Clock::current()->callAfter(frameInterval, [this] { showFrame(); });
}

void EditorWindowAnimation::finish()
{
    if (!m_isRunning)
        return;
    m_nextFrame = {};
    m_isRunning = false;
    // The handlers may start this animation again.
    const auto frame = std::exchange(m_frame, nullptr);
    const auto end = std::exchange(m_end, nullptr);
    frame(valueAt(m_kind, 1));
    if (end)
        end();
}

void EditorWindowAnimation::stop()
{
    m_nextFrame = {};
    m_isRunning = false;
    m_frame = nullptr;
    m_end = nullptr;
}

} // namespace kestrune
