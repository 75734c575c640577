#pragma once

#include <ctime>

namespace kit::testing {

// Processor time the calling thread has used, in seconds. A bound on how long
// a main-loop turn takes holds on a busy machine too, where the wall clock
// also counts the time other programs take.
inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The longest one main-loop turn may hold the main thread before a user sees
// the screen stall. The sanitizer build runs the same work ten or more times
// slower, and gets ten times as long.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kInstrumented = true;
#else
inline constexpr bool kInstrumented = false;
#endif
inline constexpr int kInstrumentedSlowdown = kInstrumented ? 10 : 1;
inline constexpr double kTurnBoundSeconds = 0.2 * kInstrumentedSlowdown;

}  // namespace kit::testing
