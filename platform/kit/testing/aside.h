#pragma once

#include <functional>

#include "kit/foundation/run_loop.h"

namespace kit::testing {

// The tests' way to run work the application does beside the main thread (a
// transport's preparing and reading) on a thread of its own and wait for it,
// in order, and to learn how long such waits took: the bound on a main-loop
// turn leaves that time out, since the application would not have waited.
// Only the tests reach it, so no wait of the application's is ever left out.
class Aside {
  public:
    static void runAndWait(const std::function<void()>& work) { RunLoop::runAsideAndWait(work); }
    static double waitSeconds() { return RunLoop::asideWaitSeconds(); }
};

}  // namespace kit::testing
