#pragma once

#include <functional>

namespace kit {

// View animations. Nothing moves on screen here: the changes are applied at
// once (so everything a test reads is already the final state), and the
// completion runs on the main run loop once the delay and the duration have
// passed, with finished = true. Tests reach it by advancing the clock.
//
// With animations disabled (setAnimationsEnabled(false)), or with no delay
// and no duration, the completion runs on the next turn of the run loop
// instead, as the platform never calls a completion synchronously.

enum class AnimationOptions : unsigned {
    None = 0,
    AllowUserInteraction = 1u << 1,
    BeginFromCurrentState = 1u << 2,
    Repeat = 1u << 3,
    Autoreverse = 1u << 4,
    CurveEaseInOut = 0,
    CurveEaseIn = 1u << 16,
    CurveEaseOut = 2u << 16,
    CurveLinear = 3u << 16,
    // How one view gives way to another in a transition between them.
    TransitionCrossDissolve = 5u << 20,
};

constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return static_cast<AnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

void animate(double duration, const std::function<void()>& changes,
             std::function<void(bool finished)> completion = nullptr);
void animate(double duration, double delay, AnimationOptions options, const std::function<void()>& changes,
             std::function<void(bool finished)> completion = nullptr);

void setAnimationsEnabled(bool enabled);
bool areAnimationsEnabled();
// Runs `changes` with animations disabled, then restores the previous setting.
void performWithoutAnimation(const std::function<void()>& changes);

// How many animations have been started and not yet completed (for tests).
int pendingAnimationCount();

}  // namespace kit
