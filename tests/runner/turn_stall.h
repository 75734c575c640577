#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "kit/foundation/run_loop.h"
#include "kit/testing/thread_clock.h"

namespace turn_probe {

// Keeps the calling thread's processor busy for `seconds` of work as the
// application's build would do it: the sanitizer build's work runs ten times
// slower, so it is kept busy ten times as long.
inline void work(double seconds) {
    const double end = kit::testing::threadSeconds() + seconds * kit::testing::kInstrumentedSlowdown;
    while (kit::testing::threadSeconds() < end) {
    }
}

// One turn of the main loop running `task`.
inline void turn(std::function<void()> task) {
    kit::RunLoop::main().post(std::move(task));
    kit::RunLoop::main().drain();
}

inline constexpr std::chrono::seconds kStall{1};

}  // namespace turn_probe
