#pragma once

#include <ctime>

#include "kit/testing/address_sanitizer.h"

namespace kit::testing {

// Processor time the calling thread has used, in seconds.
inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// What the calling thread has spent, in seconds since a moment of its own (so
// only the difference of two readings on one thread means anything):
// - working: on a processor;
// - waiting: off one while it could not go on: asleep, or blocked on a lock,
//   a file, a pipe or another thread.
// A user sees both as a frozen screen. Neither holds the time the thread was
// ready to run but other programs held the processors (the kernel's own
// account of it: a busy machine's doing, not the code's), nor the time the
// thread waits for work the tests run in order that the application runs
// beside the main thread (Aside::runAndWait).
struct ThreadTime {
    double working = 0;
    double waiting = 0;

    ThreadTime& operator+=(const ThreadTime& other) {
        working += other.working;
        waiting += other.waiting;
        return *this;
    }
    friend ThreadTime operator-(const ThreadTime& later, const ThreadTime& earlier) {
        return {later.working - earlier.working, later.waiting - earlier.waiting};
    }
};
ThreadTime threadTime();

// The sanitizer build runs the same work ten or more times slower: a step's
// working time counts at a tenth there, and sweeps give it a tenth of the
// rows. What it waits for is not slowed.
#if KIT_ADDRESS_SANITIZER
inline constexpr bool kInstrumented = true;
#else
inline constexpr bool kInstrumented = false;
#endif
inline constexpr int kInstrumentedSlowdown = kInstrumented ? 10 : 1;

}  // namespace kit::testing
