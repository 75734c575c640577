// A program whose test passes but whose static destructor reads freed memory:
// AddressSanitizer reports it as the program exits (built with -fsanitize=address).
#include <gtest/gtest.h>

#include <memory>

namespace runner_use_after_free_probe {

volatile int sink = 0;
const int* watched = nullptr;

// Built before `owned`, so destroyed after it: it reads what `owned` freed.
struct Watcher {
    ~Watcher() {
        if (watched != nullptr) sink = *watched;
    }
};
Watcher watcher;
std::unique_ptr<int> owned = std::make_unique<int>(1);

TEST(UseAfterFreeProbe, PassesButLeavesADanglingWatch) {
    watched = owned.get();
    EXPECT_EQ(*watched, 1);
}

}  // namespace runner_use_after_free_probe
