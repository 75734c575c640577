#include "kit/ui/animation.h"

#include <algorithm>
#include <memory>

#include "kit/foundation/run_loop.h"

namespace kit {

namespace {
bool& enabledFlag() {
    static bool enabled = true;
    return enabled;
}

// Counts the animations whose completion has not run yet. A call dropped with
// the run loop (between tests) gives its count back when it is destroyed.
struct Pending {
    static int& count() {
        static int value = 0;
        return value;
    }
    Pending() { ++count(); }
    ~Pending() { --count(); }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
};
}  // namespace

void animate(double duration, const std::function<void()>& changes,
             std::function<void(bool finished)> completion) {
    animate(duration, 0, AnimationOptions::None, changes, std::move(completion));
}

void animate(double duration, double delay, AnimationOptions, const std::function<void()>& changes,
             std::function<void(bool finished)> completion) {
    if (changes) changes();
    auto pending = std::make_shared<Pending>();
    auto finish = [pending, completion = std::move(completion)]() mutable {
        auto done = std::move(pending);  // counts as complete before the completion runs
        done.reset();
        if (completion) completion(true);
    };
    const double total = std::max(0.0, duration) + std::max(0.0, delay);
    if (!enabledFlag() || total <= 0) {
        RunLoop::main().post(std::move(finish));
    } else {
        RunLoop::main().dispatchAfter(total, std::move(finish));
    }
}

void setAnimationsEnabled(bool enabled) {
    enabledFlag() = enabled;
}

bool areAnimationsEnabled() {
    return enabledFlag();
}

void performWithoutAnimation(const std::function<void()>& changes) {
    const bool previous = enabledFlag();
    enabledFlag() = false;
    if (changes) changes();
    enabledFlag() = previous;
}

int pendingAnimationCount() {
    return Pending::count();
}

}  // namespace kit
