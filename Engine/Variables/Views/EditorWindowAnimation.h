#pragma once

#include "Platform/Objects/Subscription.h"

#include <QDateTime>

#include <functional>

namespace kestrune {

// The timing of the variables editor's window. These are exported, and each holds the single-precision value of its
// number, widened, which is what callers that compare with them expect.

/// The inflate phase of opening, in seconds.
inline constexpr double kInflateDuration = double(0.15f);
/// The settle phase of opening.
inline constexpr double kSettleDuration = double(0.1f);
/// Cosine cycles over the settle phase.
inline constexpr double kSettleCycles = double(0.1f);
/// How far past its size the window grows at the end of the inflate phase.
inline constexpr double kInflationPeakOvershoot = double(0.2f);
/// Moving back to its place after a drag.
inline constexpr double kRelocateDuration = double(0.15f);
inline constexpr double kCloseDuration = double(0.15f);

/// One animation of the variables editor's window: it calls its frame handler 60 times a second with the value of its
/// curve, and the end handler once, after the last frame. Time comes from `Clock`, so a test moves it by hand.
///
/// An animation does not block the caller: whoever starts one finishes it before starting another, so that a request
/// that comes during an animation sees it ended. Main thread only.
class EditorWindowAnimation {
public:
    enum class Kind {
        /// Inflate and settle: the scale grows to 1 + `kInflationPeakOvershoot` and settles at exactly 1.
        Open,
        /// The scale shrinks from 1.01 to 0.01.
        Close,
        /// Eases in and out from 0 to 1, for a move.
        Relocate,
    };

    static constexpr int FramesPerSecond = 60;

    explicit EditorWindowAnimation(Kind kind);
    ~EditorWindowAnimation();
    EditorWindowAnimation(const EditorWindowAnimation&) = delete;
    EditorWindowAnimation& operator=(const EditorWindowAnimation&) = delete;

    Kind kind() const { return m_kind; }
    /// In seconds.
    double duration() const;
    /// The curve's value at that progress, from 0 to 1. In single precision, as the window's transform is.
    static double valueAt(Kind kind, double progress);

    /// Shows the first frame now. Does nothing while the animation runs.
    void start(std::function<void(double value)> frame, std::function<void()> end = {});
    bool isRunning() const { return m_isRunning; }
    /// Shows the last frame and ends now.
    void finish();
    /// Ends now, with neither a last frame nor the end handler.
    void stop();

private:
    void showFrame();

    const Kind m_kind;
    std::function<void(double)> m_frame;
    std::function<void()> m_end;
    QDateTime m_startTime;
    Subscription m_nextFrame;
    bool m_isRunning = false;
};

} // namespace kestrune
