#include "net/request_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "net/change_ledger.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "src/test_roles.h"

namespace mw {
namespace request_gate_test {
namespace {

class RequestGateTest : public kit::testing::TestCase {
  protected:
    // Whose changes the ledger holds.
    const std::shared_ptr<testing::TestSession> session =
        testing::installTestSession(testing::userWithId("10086"));
    // A request the ledger of changes does not carry (as an upload is not),
    // so that the gate alone answers for it; or the operation given.
    std::shared_ptr<kit::DataTask> send(const char* operation = "145") {
        client = kit::make<NetWorkClient>();
        return client->requestGet(kServicePath, {{"OPT", operation}, {"userId", "10086"}, {"amount", "100"}},
                                  1);
    }
    kit::testing::ScopedScriptedTransport transport;
    std::shared_ptr<NetWorkClient> client;
    RequestGate gate;
};

// How the request the gate holds ends, and whether the action may run again:
// an answer of the server's opens it, a reply lost leaves the outcome unknown.
TEST_F(RequestGateTest, OpensOnTheServersAnswerAndStaysShutWhenTheReplyIsLostOrShut) {
    struct Case {
        const char* how;
        void (*end)(kit::testing::ScriptedTransport&, kit::DataTask&, RequestGate&);
        bool open;
    };
    const Case cases[] = {
        {"answered", [](auto& t, auto&, auto&) { t.respondLast(200, "text/plain", R"({"error":"-1"})"); },
         true},
        {"refused", [](auto& t, auto&, auto&) { t.respondLast(200, "text/plain", R"({"error":"1"})"); },
         true},
        {"timed out", [](auto& t, auto&, auto&) { t.failLast(kit::Error::timedOut()); }, false},
        {"connection lost",
         [](auto& t, auto&, auto&) {
             t.failLast(kit::Error::net(kit::Error::NetworkConnectionLost, "lost"));
         },
         false},
        {"server error", [](auto& t, auto&, auto&) { t.respondLast(500, "text/plain", ""); }, false},
        {"cancelled, before it reports", [](auto&, auto& task, auto&) { task.cancel(); }, false},
        {"accepted, the screen leaving",
         [](auto& t, auto&, auto& g) {
             t.respondLast(200, "text/plain", R"({"error":"-1"})");
             g.shut();
         },
         false},
    };
    for (const auto& each : cases) {
        gate = RequestGate();
        EXPECT_TRUE(gate.isOpen()) << each.how;
        const auto task = send();
        ASSERT_NE(task, nullptr);
        gate.hold(task);
        EXPECT_FALSE(gate.isOpen()) << each.how << ": while its request is out";
        each.end(*transport, *task, gate);
        if (task->state() != kit::DataTask::State::Cancelled) drain();
        EXPECT_EQ(gate.isOpen(), each.open) << each.how;
        EXPECT_EQ(gate.lost(task), !each.open && std::string(each.how) != "accepted, the screen leaving")
            << each.how;
    }
    // Nothing sent (no network): nothing to wait for.
    gate = RequestGate();
    gate.hold(nullptr);
    EXPECT_TRUE(gate.isOpen());
}

// A lost reply opens the gate only once a load sent after the change has
// read the state back; a load sent before it, or the change itself, does not.
TEST_F(RequestGateTest, ALostChangeOpensOnceALaterLoadHasReadTheStateBack) {
    const auto earlier = send();
    const auto change = send();
    gate.hold(change);
    gate.readBack(earlier);
    EXPECT_FALSE(gate.isOpen()) << "a load read back while the change is out";
    transport->fail(1, kit::Error::timedOut());
    drain();
    ASSERT_TRUE(gate.lost(change));
    EXPECT_TRUE(gate.awaitsOutcome());
    gate.readBack(earlier);
    gate.readBack(change);
    EXPECT_FALSE(gate.isOpen()) << "read back by a load sent before the change, or by the change";
    const auto later = send();
    gate.readBack(later);
    EXPECT_TRUE(gate.isOpen());
    EXPECT_FALSE(gate.awaitsOutcome());
    EXPECT_FALSE(gate.lost(change));
}

// A change a gate holds goes on when its screen is covered (its client's
// cancel()); a load, or a load's gate, is cancelled as before.
TEST_F(RequestGateTest, AClientsCancelLeavesAHeldChangeOutAndCancelsALoad) {
    const auto change = send();
    gate.hold(change);
    client->cancel();
    EXPECT_FALSE(transport->wasCancelled(0));
    EXPECT_TRUE(RequestGate::holdsChange(change));

    RequestGate loadGate(RequestGate::Kind::Load);
    const auto load = send();
    loadGate.hold(load);
    client->cancel();
    EXPECT_TRUE(transport->wasCancelled(1));
    EXPECT_TRUE(loadGate.isOpen()) << "a load given up may be asked again";
    EXPECT_FALSE(loadGate.lost(load));
}

// A pull gives up every load of the list still out, the one held and those
// held before it, and nothing that has ended; a change is never given up.
TEST_F(RequestGateTest, GivingUpCancelsEveryLoadOutAndNoChange) {
    RequestGate loads(RequestGate::Kind::Load);
    const auto answered = send();
    loads.hold(answered);
    transport->respondLast(200, "text/plain", R"({"error":"-1"})");
    drain();
    const auto first = send();
    loads.hold(first);
    const auto second = send();
    loads.hold(second);
    EXPECT_TRUE(loads.holds(second));
    EXPECT_FALSE(loads.holds(first)) << "overtaken by the load sent after it";
    EXPECT_FALSE(loads.holds(nullptr));
    loads.hold(nullptr);
    EXPECT_TRUE(loads.holds(second)) << "nothing sent: the load sent last is still the one read";
    EXPECT_FALSE(loads.isOpen());

    loads.giveUp();
    EXPECT_TRUE(transport->wasCancelled(1));
    EXPECT_TRUE(transport->wasCancelled(2));
    EXPECT_FALSE(transport->wasCancelled(0));
    EXPECT_EQ(answered->state(), kit::DataTask::State::Completed);
    EXPECT_TRUE(loads.isOpen());
    drain();
    // Asked again: the new load is the one held, and a second pull gives it up too.
    const auto again = send();
    loads.hold(again);
    EXPECT_TRUE(loads.holds(again));
    loads.giveUp();
    EXPECT_TRUE(transport->wasCancelled(3));

    const auto change = send();
    gate.hold(change);
    gate.giveUp();
    EXPECT_FALSE(transport->wasCancelled(4));
    EXPECT_FALSE(gate.isOpen());
    EXPECT_TRUE(gate.holds(change));
}

// A change of the service whose reply was lost (the unreadable 2xx among
// the ways) is the ledger's to guard from then on: its gate opens, and the
// next tap, on this screen or any other, is answered by the ledger with a
// confirmation instead of a second send.
TEST_F(RequestGateTest, ALostChangeTheLedgerCarriesOpensItsGateToTheLedgersConfirmation) {
    const std::pair<const char*, void (*)(kit::testing::ScriptedTransport&)> ways[] = {
        {"timed out", [](auto& t) { t.failLast(kit::Error::timedOut()); }},
        {"200 that cannot be read", [](auto& t) { t.respondLast(200, "text/plain", "{\"error\":"); }},
    };
    for (const auto& [how, lose] : ways) {
        SCOPED_TRACE(how);
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        gate = RequestGate();
        const auto change = send("144");
        ASSERT_NE(change, nullptr);
        gate.hold(change);
        EXPECT_FALSE(gate.isOpen());
        lose(*transport);
        drain();
        EXPECT_TRUE(gate.lost(change));
        EXPECT_TRUE(gate.isOpen()) << "the ledger answers the next tap";
        const std::size_t sent = transport->count();
        const auto waiting = send("144");
        ASSERT_NE(waiting, nullptr) << "the tap's change waits for the person";
        EXPECT_FALSE(waiting->isFinished());
        EXPECT_EQ(transport->count(), sent);
        const auto alert = kit::AlertView::topAlert();
        ASSERT_NE(alert, nullptr) << "the person is asked";
        EXPECT_EQ(alert->title, "提现结果未知");
        kit::AlertView::reset();
    }
}

// A change asked about before it goes is one task from the tap: the gate holds
// it while the question stands (a second tap does nothing, the screen leaving
// does not give it up), the send the person confirms is that same task and
// reports as it, and a question declined or taken away ends it unsent, which
// opens the gate and reports as a cancellation.
TEST_F(RequestGateTest, AChangeAskedAboutIsTheTaskItsGateHoldsUntilThePersonAnswers) {
    struct Recorder : HTTPClientDelegate {
        void httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                 const kit::Json&) override {
            reported.push_back(task);
        }
        void httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                 const kit::Error& error) override {
            reported.push_back(task);
            cancelled = error.isCancellation();
        }
        std::vector<std::shared_ptr<kit::DataTask>> reported;
        bool cancelled = false;
    };
    enum class Answer { Go, Cancel, TakenAway };
    const std::pair<const char*, Answer> answers[] = {
        {"confirmed", Answer::Go}, {"cancelled", Answer::Cancel}, {"taken away", Answer::TakenAway}};
    for (const auto& [how, answer] : answers) {
        SCOPED_TRACE(how);
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        kit::AlertView::reset();
        const auto lost = send("144");
        transport->failLast(kit::Error::timedOut());
        drain();

        gate = RequestGate();
        const auto screen = std::make_shared<Recorder>();
        const auto waiting = send("144");
        client->delegate = screen;
        gate.hold(waiting);
        const std::size_t sent = transport->count();
        EXPECT_FALSE(gate.isOpen()) << "held while the person is asked";
        client->cancel();
        EXPECT_FALSE(waiting->isFinished()) << "the screen leaving does not give it up";
        const auto alert = kit::AlertView::topAlert();
        ASSERT_NE(alert, nullptr);
        switch (answer) {
            case Answer::Go:
                alert->tapButtonAtIndex(alert->firstOtherButtonIndex());
                drain();
                ASSERT_EQ(transport->count(), sent + 1);
                EXPECT_EQ(transport->last().id, waiting->identifier()) << "the send is the tap's task";
                EXPECT_FALSE(gate.isOpen()) << "held while it is out";
                transport->respondLast(200, "text/plain", R"({"error":"-1","msg":"提现申请已提交"})");
                drain();
                EXPECT_TRUE(gate.isOpen());
                EXPECT_EQ(screen->reported, std::vector<std::shared_ptr<kit::DataTask>>{waiting});
                break;
            case Answer::Cancel:
            case Answer::TakenAway:
                if (answer == Answer::Cancel) {
                    alert->tapButtonAtIndex(alert->cancelButtonIndex);
                } else {
                    ChangeLedger::shared().voice.unask();
                }
                drain();
                EXPECT_TRUE(waiting->isFinished());
                EXPECT_EQ(transport->count(), sent) << "nothing went";
                EXPECT_TRUE(gate.isOpen());
                EXPECT_FALSE(gate.lost(waiting)) << "it never left";
                ASSERT_EQ(screen->reported.size(), 1u) << "its screen hears it end";
                EXPECT_EQ(screen->reported[0], waiting);
                EXPECT_TRUE(screen->cancelled) << "as the person's own doing: nothing to show";
                break;
        }
        transport->abandonPending();
    }
}

// The gate of a harmless change lost after many other changes of the launch
// still opens: what the ledger remembers of the launch's tasks has no bound
// that a long session passes.
TEST_F(RequestGateTest, ALostHarmlessChangeOpensItsGateAfterHundredsOfOtherChanges) {
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(send("71"), nullptr);
        transport->respondLast(200, "text/plain", R"({"error":"-1","msg":""})");
        drain();
    }
    client = kit::make<NetWorkClient>();
    const auto code = client->requestGet(kServicePath, {{"OPT", "179"}, {"mobile", "13800000000"}}, 1);
    ASSERT_NE(code, nullptr);
    gate.hold(code);
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(send("71"), nullptr);
        transport->respondLast(200, "text/plain", R"({"error":"-1","msg":""})");
        drain();
    }
    transport->fail(transport->count() - 301, kit::Error::timedOut());
    drain();
    EXPECT_TRUE(gate.lost(code));
    EXPECT_TRUE(gate.isOpen()) << "the code button answers again";
}

}  // namespace
}  // namespace request_gate_test
}  // namespace mw
