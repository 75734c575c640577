/*
 * Runs a request through a RequestGate and checks when the gate opens again. The fixture scripts
 * the transport, so a test decides how the last request ends; drain then lets the outcome arrive
 * before the gate is read. The gate follows the held task's state and opens by itself, unless it
 * was shut.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/request_gate.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"

namespace mw {
namespace request_gate_test {

class RequestGateTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<kit::DataTask> send() {
        client = kit::make<NetWorkClient>();
        return client->requestGet(kServicePath, {{"OPT", "144"}}, 1);
    }
    kit::testing::ScopedScriptedTransport transport;
    std::shared_ptr<NetWorkClient> client;
    RequestGate gate;
};

// How the request the gate holds ends, and whether the action may run again.
TEST_F(RequestGateTest, OpensWhenItsRequestEndsAndStaysShutWhenShut) {
    // The lambdas capture nothing, so they convert to this plain function pointer even with auto
    // parameters.
    struct Case {
        const char* how;
        void (*end)(kit::testing::ScriptedTransport&, kit::DataTask&, RequestGate&);
        bool open;
    };
    const Case cases[] = {
        {"answered", [](auto& t, auto&, auto&) { t.respondLast(200, "text/plain", R"({"error":"-1"})"); }, true},
        {"refused", [](auto& t, auto&, auto&) { t.respondLast(200, "text/plain", R"({"error":"1"})"); }, true},
        {"failed", [](auto& t, auto&, auto&) { t.failLast(kit::Error::timedOut()); }, true},
        {"cancelled, before it reports", [](auto&, auto& task, auto&) { task.cancel(); }, true},
        {"accepted, the screen leaving", [](auto& t, auto&, auto& g) {
             t.respondLast(200, "text/plain", R"({"error":"-1"})");
             g.shut();
         }, false},
    };
    for (const auto& each : cases) {
        // A new gate for each case, since one that was shut would carry over as shut.
        gate = RequestGate();
        EXPECT_TRUE(gate.isOpen()) << each.how;
        const auto task = send();
        ASSERT_NE(task, nullptr);
        gate.hold(task);
        EXPECT_FALSE(gate.isOpen()) << each.how << ": while its request is out";
        each.end(*transport, *task, gate);
        // A cancelled task skips the drain: the gate must already be open before anything is
        // reported.
        if (task->state() != kit::DataTask::State::Cancelled) drain();
        EXPECT_EQ(gate.isOpen(), each.open) << each.how;
    }
    // Nothing sent (no network): nothing to wait for.
    gate = RequestGate();
    gate.hold(nullptr);
    EXPECT_TRUE(gate.isOpen());
}

}  // namespace request_gate_test
}  // namespace mw
