// The main of every test program and runner probe: GoogleTest's own, run as
// gtest_main runs it, with a watchdog. A test that hangs would otherwise hold
// its program until the runner's limit for a whole start (cmake/RunGTest.cmake)
// or CTest's for the whole program, and CTest's names no test. The watchdog
// aborts the process once one test has run longer than its bound, after a line
// naming the test and the bound: the runner blames the test that ended the
// process and starts the program again for the tests after it.
//
// MW_TEST_HANG_SECONDS sets the bound. Its default, 15 minutes, is far above
// the slowest test: test_front_end's sweeps take up to about 2 minutes in the
// sanitizer build on a busy 2-core machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace mw::test_main {
namespace {

constexpr const char* kHangBoundVariable = "MW_TEST_HANG_SECONDS";
constexpr std::chrono::seconds kDefaultHangBound{15 * 60};
// Far beyond any wish, and small enough that a test's start plus the bound
// never overflows the clock.
constexpr std::chrono::seconds kLongestHangBound{1'000'000'000};

std::optional<std::chrono::seconds> hangBound() {
    const char* text = std::getenv(kHangBoundVariable);
    if (text == nullptr || *text == '\0') {
        return kDefaultHangBound;
    }
    const char* const end = text + std::strlen(text);
    std::int64_t seconds = 0;
    const auto [stop, error] = std::from_chars(text, end, seconds);
    if (error != std::errc() || stop != end || seconds <= 0 || seconds > kLongestHangBound.count()) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

// GoogleTest runs one test at a time, so one start and one name are watched.
// Its thread is never joined and the watchdog never destroyed: nothing of it
// can keep a finished program from exiting, and it watches on, over memory
// that stays, while statics are destroyed after a test that called exit().
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds bound) : bound_(bound) {
        std::thread([this] { watch(); }).detach();
    }

    void started(const ::testing::TestInfo& test) {
        // Made here, on the test's own thread: once the test hangs, the watchdog
        // allocates nothing, in case the hang holds the allocator's lock.
        std::string line = std::string("\n") + test.test_suite_name() + "." + test.name() +
                           " has run longer than " + std::to_string(bound_.count()) + " s (" +
                           kHangBoundVariable + "): it hangs, and the process is aborted\n";
        {
            std::lock_guard lock(mutex_);
            line_ = std::move(line);
            started_ = std::chrono::steady_clock::now();
            running_ = true;
            ++changes_;
        }
        changed_.notify_one();
    }

    void ended() {
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            ++changes_;
        }
        changed_.notify_one();
    }

  private:
    [[noreturn]] void watch() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!running_) {
                changed_.wait(lock);
                continue;
            }
            const std::uint64_t watched = changes_;
            if (!changed_.wait_until(lock, started_ + bound_, [&] { return changes_ != watched; })) {
                hung();
            }
        }
    }

    [[noreturn]] void hung() {
        // What the test printed and stdio still holds goes first, unless the
        // hang holds stdout's lock; the line goes straight to the descriptor.
        if (ftrylockfile(stdout) == 0) {
            std::fflush(stdout);
            funlockfile(stdout);
        }
        if (::write(STDERR_FILENO, line_.data(), line_.size()) < 0) {
            // Nothing more can be said: the process ends all the same.
        }
        std::abort();
    }

    const std::chrono::seconds bound_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;
    std::uint64_t changes_ = 0;  // each start and end: a test after the watched one restarts the watch
    std::chrono::steady_clock::time_point started_;
    std::string line_;
};

// GoogleTest owns its listeners and deletes them as the process ends; the
// watchdog it tells stays.
class WatchdogListener final : public ::testing::EmptyTestEventListener {
  public:
    explicit WatchdogListener(Watchdog& watchdog) : watchdog_(watchdog) {}
    void OnTestStart(const ::testing::TestInfo& test) override { watchdog_.started(test); }
    void OnTestEnd(const ::testing::TestInfo&) override { watchdog_.ended(); }

  private:
    Watchdog& watchdog_;
};

}  // namespace
}  // namespace mw::test_main

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const auto bound = mw::test_main::hangBound();
    if (!bound) {
        std::fprintf(stderr, "%s must be a whole number of seconds from 1 to %lld, not \"%s\"\n",
                     mw::test_main::kHangBoundVariable,
                     static_cast<long long>(mw::test_main::kLongestHangBound.count()),
                     std::getenv(mw::test_main::kHangBoundVariable));
        return 1;
    }
    // Held from static storage, where a leak check finds it.
    static auto* const watchdog = new mw::test_main::Watchdog(*bound);
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new mw::test_main::WatchdogListener(*watchdog));
    return RUN_ALL_TESTS();
}
