#include "kit/foundation/blocking_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/foundation/clock.h"
#include "kit/foundation/database.h"
#include "kit/foundation/digest.h"
#include "kit/foundation/files.h"
#include "kit/foundation/main_loop_turn.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "kit/foundation/secure_store.h"
#include "kit/testing/environment.h"

namespace blocking_call_test {
namespace {

using kit::BlockingCall;
using kit::RunLoop;

// Keeps what the rule reports instead of failing the test with it.
class BlockingCallTest : public kit::testing::TestCase {
  protected:
    BlockingCallTest() {
        BlockingCall::setReport([this](const std::string& error) { errors.push_back(error); });
    }
    ~BlockingCallTest() override { BlockingCall::setReport(nullptr); }

    std::vector<std::string> errors;
};

std::filesystem::path file(const std::string& name) {
    return kit::Sandbox::current().documents() / name;
}

struct Call {
    const char* name;
    const char* kind;  // the words of its kind in the error
    std::function<void(const BlockingCallTest&)> make;
};

// One of each kind the client can reach, as the client's own code asks for it.
const std::vector<Call>& calls() {
    static const std::vector<Call> table{
        {"a sleep", "a sleep", [](const BlockingCallTest&) { kit::Clock::current().sleep(1); }},
        {"a file read", "a file read or written",
         [](const BlockingCallTest&) { (void)kit::files::readFile(file("a")); }},
        {"a folder listed", "a file read or written",
         [](const BlockingCallTest&) { (void)kit::files::list(file("")); }},
        {"a file written", "a file renamed",
         [](const BlockingCallTest&) { (void)kit::files::writeFile(file("b"), "x"); }},
        {"a file written durably", "a file synced",
         [](const BlockingCallTest&) { (void)kit::files::writeFileDurably(file("c"), "x"); }},
        {"a file synced by hand", "a file synced",
         [](const BlockingCallTest&) { (void)kit::files::systemCalls().fsync(-1); }},
        {"a key derived", "a key derived",
         [](const BlockingCallTest&) { (void)kit::pbkdf2Sha256("secret", "salt", 1, 32); }},
        {"a database opened", "a file read or written",
         [](const BlockingCallTest&) { (void)kit::Database(file("d.db")).open(); }},
        {"the secure store asked", "the secret keeper asked",
         [](const BlockingCallTest&) { (void)kit::SecureStore::standard().string("name"); }},
    };
    return table;
}

TEST_F(BlockingCallTest, EachBlockingCallInATurnIsAnErrorNamingTheCallAndWhoAskedForIt) {
    for (const Call& call : calls()) {
        errors.clear();
        const std::size_t before = BlockingCall::onMainLoop();
        RunLoop::main().post([&] { call.make(*this); });
        drain();
        ASSERT_EQ(errors.size(), 1u) << call.name;
        EXPECT_NE(errors[0].find(std::string("(") + call.kind + ")"), std::string::npos) << errors[0];
        // The caller is this file, not kit's own: the code that asked.
        EXPECT_NE(errors[0].find("tests/platform/foundation/blocking_call_test.cpp:"), std::string::npos)
            << errors[0];
        EXPECT_EQ(BlockingCall::onMainLoop(), before + 1) << call.name;
    }
}

TEST_F(BlockingCallTest, OffTheMainLoopOrOutsideATurnAnyCallMayBlock) {
    for (const Call& call : calls()) {
        // The test's own set-up, on the main thread but in no turn.
        call.make(*this);
        // Work handed off the loop, and its answer back.
        bool answered = false;
        kit::dispatchGlobalThen(
            [&] {
                call.make(*this);
                return true;
            },
            [&](bool) { answered = true; });
        drain();
        EXPECT_TRUE(answered) << call.name;
        EXPECT_TRUE(errors.empty()) << call.name << ": " << (errors.empty() ? "" : errors[0]);
    }
}

TEST_F(BlockingCallTest, ACallInsideAnotherOrATurnInsideAnotherIsJudgedOnce) {
    {
        const kit::MainLoopTurn outer;
        {
            // A touch whose action drains the loop: one turn.
            const kit::MainLoopTurn inner;
        }
        EXPECT_TRUE(kit::MainLoopTurn::inTurn());
        // A durable write opens, writes, syncs and renames: one call.
        (void)kit::files::writeFileDurably(file("e"), "x");
    }
    EXPECT_FALSE(kit::MainLoopTurn::inTurn());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a file written durably"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace blocking_call_test
