#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "kit/foundation/blocking_call.h"
#include "kit/foundation/clock.h"
#include "kit/testing/refusal_log.h"
#include "kit/testing/step_watch.h"

namespace kit {
class HttpTransport;
}  // namespace kit

namespace kit::testing {

// A fresh folder "stem-XXXXXX" for a test's own files, in memory where the
// machine has a memory file system and TMPDIR names no other place; the
// caller removes it.
std::filesystem::path makeTemporaryFolder(const char* stem);

// Everything global a test can touch, put into a known state for the life of
// one object and taken down afterwards:
// - a ManualClock is the current clock (time moves only with advance());
// - background work runs inline, in order, on the main loop;
// - the main run loop and the default notification centre start empty;
// - the sandbox is a fresh temporary folder, removed on destruction, and the
//   user defaults are reloaded from it (so they start empty);
// - the secure store's key folder is another fresh temporary folder, outside
//   the sandbox as on the device, removed on destruction;
// - settings overrides of the bundle are cleared;
// - the share kit forgets its registrations, hand-backs, sheet and script;
// - the reachability monitor is not running.
class Environment {
  public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    ManualClock& clock() { return *clock_; }
    const std::filesystem::path& sandboxRoot() const { return root_; }
    const std::filesystem::path& keychainRoot() const { return keychainRoot_; }

    // Moves the clock, running everything that falls due in time order.
    void advance(double seconds);
    // Runs everything due now, including what that posts.
    int drain();
    // The application goes to the background, `seconds` pass there with
    // nothing run (no timer fires), and it comes back and runs what is due.
    void spendInBackground(double seconds);

  private:
    std::shared_ptr<ManualClock> clock_;
    std::filesystem::path root_;
    std::filesystem::path keychainRoot_;
    bool previousBackgroundInline_ = false;
    std::shared_ptr<HttpTransport> previousTransport_;
};

// The main loop's advance() under the test's manual clock.
void advance(double seconds);

// Base fixture for tests that touch global state. The environment is a member,
// so it is in place before a derived fixture's own members are made and is
// taken down after they are gone. A test that fails prints what the driver
// refused in it (RefusalLog).
class TestCase : public ::testing::Test {
  protected:
    TestCase() {
        RefusalLog::clear();
        StepWatch::watch([](const std::string& failure) { ADD_FAILURE() << failure; });
        BlockingCall::setReport([](const std::string& error) { ADD_FAILURE() << error; });
    }
    ~TestCase() override {
        if (!HasFailure() || RefusalLog::lines().empty()) return;
        std::cout << "The driver refused, in this test:\n";
        for (const auto& line : RefusalLog::lines()) std::cout << "  " << line << "\n";
        std::cout << std::flush;
    }

    Environment& environment() { return environment_; }
    ManualClock& clock() { return environment_.clock(); }
    void advance(double seconds) { environment_.advance(seconds); }
    int drain() { return environment_.drain(); }
    void spendInBackground(double seconds) { environment_.spendInBackground(seconds); }

  private:
    Environment environment_;
};

}  // namespace kit::testing
