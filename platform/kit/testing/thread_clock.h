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

}  // namespace kit::testing
