#include "app/heap_trimmer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/testing/address_sanitizer.h"

namespace mw {
namespace heap_trimmer_test {
namespace {

using namespace std::chrono_literals;

// This process's anonymous resident memory, in KiB.
long anonymousResidentKiB() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        if (line.rfind("Anonymous:", 0) == 0) return std::stol(line.substr(10));
    }
    return -1;
}

// The sanitizer's allocator is its own, not glibc's.
constexpr bool kOwnAllocator = KIT_ADDRESS_SANITIZER;

TEST(HeapTrimmerTest, GivesBackWhatABurstOfSmallBlocksLeftFreeBetweenLiveOnes) {
    if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks by design";
    constexpr std::size_t kBlocks = 4096;
    constexpr std::size_t kBlockBytes = 8 * 1024;
    // One block in 16 lives on, as a few rows of a parsed list outlive it.
    constexpr std::size_t kLiveEvery = 16;
    std::vector<void*> blocks;
    blocks.reserve(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::malloc(kBlockBytes));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 1, kBlockBytes);
    }
    for (std::size_t i = 0; i < kBlocks; ++i) {
        if (i % kLiveEvery != kLiveEvery - 1) std::free(std::exchange(blocks[i], nullptr));
    }
    const long freed = anonymousResidentKiB();
    HeapTrimmer::trimNow();
    const long trimmed = anonymousResidentKiB();
    for (void* block : blocks) std::free(block);
    ASSERT_GT(freed, 0);
    // 30 MiB lie free between the live blocks; most of it goes back.
    EXPECT_LT(trimmed, freed - 20 * 1024) << "freed " << freed << " KiB, trimmed " << trimmed << " KiB";
}

TEST(HeapTrimmerTest, TrimsEachPeriodAndStopsAtOnceWhenDestroyed) {
    {
        const HeapTrimmer trimmer(1ms);
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (trimmer.trims() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        EXPECT_GE(trimmer.trims(), 2u);
    }
    // An hour's period: the destructor would wait it out if the stop did not wake the thread.
    const auto started = std::chrono::steady_clock::now();
    { const HeapTrimmer trimmer(1h); }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
}

}  // namespace
}  // namespace heap_trimmer_test
}  // namespace mw
