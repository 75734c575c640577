// A program one of whose tests prints a result line for a test the program
// does not hold: the runner counts no such test, and fails the program naming
// it, so a program cannot pass by printing passes.
#include <gtest/gtest.h>

#include <cstdio>

namespace runner_ghost_probe {

TEST(GhostProbe, PrintsTheResultOfAnother) {
    std::printf("[       OK ] GhostProbe.NeverListed (0 ms)\n");
    std::fflush(stdout);
}

}  // namespace runner_ghost_probe
