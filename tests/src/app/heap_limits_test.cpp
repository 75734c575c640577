#include "app/heap_limits.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kit/testing/address_sanitizer.h"

namespace mw {
namespace heap_limits_test {
namespace {

// The sanitizer's allocator is its own, not glibc's.
constexpr bool kOwnAllocator = KIT_ADDRESS_SANITIZER;

// The heaps the allocator keeps: malloc_info reports each as <heap nr="N">.
int heapCount() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (report == nullptr) return -1;
    malloc_info(0, report);
    std::fclose(report);
    const std::string_view written(text, size);
    int heaps = 0;
    for (auto at = written.find("<heap nr="); at != std::string_view::npos;
         at = written.find("<heap nr=", at + 1))
        ++heaps;
    std::free(text);
    return heaps;
}

// Eight threads that each allocate while all the others hold a block: without
// a limit each gets a heap of its own.
int heapsAfterEightBusyThreads() {
    constexpr int kThreads = 8;
    std::barrier allHold(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&allHold] {
            void* block = std::malloc(1024);
            allHold.arrive_and_wait();
            std::free(block);
        });
    }
    for (auto& thread : threads) thread.join();
    return heapCount();
}

// The case runs in a process of its own: the heaps are the process's, and the
// tests before would have made heaps of their own.
class HeapLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator has heaps of its own";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(HeapLimitsTest, BusyThreadsShareTwoHeaps) {
    EXPECT_EXIT(
        {
            limitHeaps();
            const int heaps = heapsAfterEightBusyThreads();
            std::fprintf(stderr, "%d heaps\n", heaps);
            std::exit(heaps >= 1 && heaps <= 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace heap_limits_test
}  // namespace mw
