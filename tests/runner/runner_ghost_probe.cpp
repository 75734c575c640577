// A program whose tests print GoogleTest's result lines for other tests: a
// pass for a test that fails, a failure for one that passes, and a pass for a
// test the program does not hold. The first prints them and then aborts, so
// that they stand in the one run read from its text; the second prints them
// in a run that ends with its report. No such line may count: each test has
// the result it had.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace runner_ghost_probe {

void printOthersResults() {
    std::printf("[       OK ] GhostProbe.Fails (0 ms)\n");
    std::printf("[  FAILED  ] GhostProbe.Passes (0 ms)\n");
    std::printf("[       OK ] GhostProbe.NeverListed (0 ms)\n");
    std::fflush(stdout);
}

TEST(GhostProbe, PrintsOthersResultsThenAborts) {
    printOthersResults();
    std::abort();
}

TEST(GhostProbe, PrintsOthersResults) {
    printOthersResults();
}

TEST(GhostProbe, Fails) {
    EXPECT_EQ(1 + 1, 3);
}

TEST(GhostProbe, Passes) {
    SUCCEED();
}

}  // namespace runner_ghost_probe
