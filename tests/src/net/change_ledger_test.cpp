#include "net/change_ledger.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "net/change_kind.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "net_fixture.h"

namespace mw {
namespace change_ledger_test {
namespace {

using kit::testing::ScriptedTransport;

constexpr const char* kAccepted = R"({"error":"-1","msg":"提现申请已提交，请等待审核"})";
constexpr const char* kRefused = R"({"error":"1","msg":"可用余额不足"})";
// 2024-05-06 07:08:09 at GMT+8.
constexpr double kSignedAt = 1714950489;

kit::Parameters withdrawal(const std::string& amount = "100") {
    return {{"OPT", "144"}, {"userId", "10086"}, {"amount", amount}, {"bankNo", "6222"}, {"card_id", "7"}};
}

// What the ledger said, and the confirmation it is showing.
struct Heard {
    std::vector<std::string> said;
    std::vector<std::string> done;
    std::vector<std::string> asked;
    std::function<void()> confirm;
    int unasked = 0;
};

class ChangeLedgerTest : public testing::NetTestCase {
  protected:
    ChangeLedgerTest() {
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        listen();
    }

    // The ledger as a launch reads it, speaking to `heard`.
    void listen() {
        auto& voice = ChangeLedger::shared().voice;
        voice.say = [this](const std::string& text) { heard.said.push_back(text); };
        voice.sayDone = [this](const std::string& text) { heard.done.push_back(text); };
        voice.confirm = [this](const std::string&, const std::string& message, std::function<void()> again) {
            heard.asked.push_back(message);
            heard.confirm = std::move(again);
        };
        voice.unask = [this] { ++heard.unasked; };
    }
    void relaunch() {
        ChangeLedger::forgetInMemory();
        listen();
    }

    std::size_t sent(const std::string& operation) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == operation ? 1 : 0;
        return count;
    }
    // The newest request of `operation` still out.
    std::optional<std::size_t> out(const std::string& operation) const {
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->isPending(i) && transport->request(i).parameter("OPT") == operation) return i;
        }
        return std::nullopt;
    }
    void withdraw(const std::shared_ptr<NetWorkClient>& from, const std::string& amount = "100") {
        kit::Parameters parameters = withdrawal(amount);
        from->requestGet(kServicePath, parameters);
        drain();
    }
    void answerRecords(const std::string& rows) {
        const auto read = out("146");
        ASSERT_TRUE(read.has_value()) << "no evidence was asked for";
        transport->respond(*read, 200, "text/plain", R"({"error":"-1","records":{"page":)" + rows + "}}");
        drain();
    }

    Heard heard;
    std::shared_ptr<NetWorkClient> client = makeClient();
};

// Every way a reply can be lost after the server may have acted, the
// unreadable 2xx among them: the outcome is unknown, the person is told, and
// another withdrawal from any screen waits for their confirmation, which names
// the earlier attempt.
TEST_F(ChangeLedgerTest, ALostReplyLeavesTheOutcomeUnknownAndASecondSendNeedsAConfirmation) {
    struct Way {
        const char* how;
        std::function<void(ScriptedTransport&, std::size_t)> lose;
    };
    const Way ways[] = {
        {"timed out", [](ScriptedTransport& t, std::size_t i) { t.fail(i, kit::Error::timedOut()); }},
        {"connection reset",
         [](ScriptedTransport& t, std::size_t i) {
             t.fail(i,
                    kit::Error::net(kit::Error::NetworkConnectionLost, "The network connection was lost."));
         }},
        {"504 from a gateway",
         [](ScriptedTransport& t, std::size_t i) { t.respond(i, 504, "text/html", "<h1>504</h1>"); }},
        {"200 that cannot be read",
         [](ScriptedTransport& t, std::size_t i) { t.respond(i, 200, "text/plain", "{\"error\":"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        listen();
        heard = {};
        const std::size_t before = sent("144");
        withdraw(client);
        const auto first = out("144");
        ASSERT_TRUE(first.has_value());
        way.lose(*transport, *first);
        drain();
        ASSERT_EQ(heard.said.size(), 1u);
        EXPECT_EQ(heard.said[0], "网络异常，提现结果未知，请勿重复提交，可在提现记录中查看");

        // A screen opened anew: nothing goes until the person confirms.
        const auto fresh = makeClient();
        withdraw(fresh);
        EXPECT_EQ(sent("144"), before + 1u);
        ASSERT_EQ(heard.asked.size(), 1u);
        EXPECT_NE(heard.asked[0].find("（100元）"), std::string::npos) << heard.asked[0];
        EXPECT_NE(heard.asked[0].find("05-06 07:08"), std::string::npos) << heard.asked[0];
        heard.confirm();
        drain();
        EXPECT_EQ(sent("144"), before + 2u) << "the confirmed send";
        transport->respond(*out("144"), 200, "text/plain", kAccepted);
        drain();
        EXPECT_TRUE(ChangeLedger::shared().entries().empty());
        transport->abandonPending();
    }
}

// While a withdrawal is out, no other money leaves the balance from any
// screen: the person is told it is on its way. Reads go on; a refused or
// accepted reply ends it.
TEST_F(ChangeLedgerTest, AChangeOutHoldsEveryChangeOfItsGroupUntilItsReplyComes) {
    withdraw(client);
    ASSERT_EQ(sent("144"), 1u);
    const auto other = makeClient();
    const std::vector<kit::Parameters> held = {
        withdrawal("200"),
        {{"OPT", "16"}, {"borrowId", "2001"}, {"amount", "100"}, {"userId", "10086"}},
        {{"OPT", "89"}, {"billId", "9"}, {"payAmount", "10"}, {"id", "10086"}},
    };
    for (auto parameters : held) {
        EXPECT_EQ(other->requestGet(kServicePath, parameters), nullptr) << parameters["OPT"];
    }
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(heard.said.size(), held.size());
    EXPECT_EQ(heard.said.front(), "您的提现正在提交，请稍候");
    EXPECT_TRUE(heard.asked.empty());

    // Only the change goes on a connection of its own.
    EXPECT_TRUE(transport->request(0).request.ownConnection);
    kit::Parameters read{{"OPT", "145"}, {"userId", "10086"}};
    EXPECT_NE(other->requestGet(kServicePath, read), nullptr) << "a read goes";
    EXPECT_FALSE(transport->last().request.ownConnection);
    // A harmless change of another kind goes too.
    kit::Parameters follow{{"OPT", "71"}, {"id", "10086"}, {"attentionId", "3"}};
    EXPECT_NE(other->requestGet(kServicePath, follow), nullptr);

    transport->respond(*out("144"), 200, "text/plain", kRefused);
    drain();
    withdraw(other, "50");
    EXPECT_EQ(sent("144"), 2u) << "the refusal was an answer";
}

// A change still out when the application ends is unknown at the next
// launch, from the file alone; the file holds no password.
TEST_F(ChangeLedgerTest, AChangeOutWhenTheApplicationEndsIsUnknownAtTheNextLaunch) {
    kit::Parameters tender{
        {"OPT", "16"}, {"borrowId", "2001"}, {"amount", "300"}, {"dealPwd", "C1A2B3"}, {"userId", "10086"}};
    client->requestGet(kServicePath, tender);
    const auto text = kit::files::readFile(kit::Sandbox::current().library() / ChangeLedger::kFileName);
    ASSERT_TRUE(text.has_value()) << "written before it went";
    EXPECT_EQ(text->find("C1A2B3"), std::string::npos);

    transport->abandonPending();
    relaunch();
    const auto entries = ChangeLedger::shared().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, ChangeLedger::State::Unknown);
    EXPECT_EQ(entries[0].amount, "300");

    withdraw(makeClient());
    EXPECT_EQ(sent("144"), 0u);
    ASSERT_EQ(heard.asked.size(), 1u);
    EXPECT_NE(heard.asked[0].find("投标（300元）"), std::string::npos) << heard.asked[0];
}

// The withdrawal's records settle an unknown outcome: one of the amount since
// the send is the withdrawal (done, said as an accepted reply would); none is
// no evidence until the server's clock at the read has passed the send by the
// margin; after it, not done. Each settled way lets the next send go at once.
TEST_F(ChangeLedgerTest, AnUnknownWithdrawalIsSettledByItsRecordsAndByNothingElse) {
    const double sentMillis = kSignedAt * 1000;
    struct Case {
        const char* how;
        std::string rows;
        // The server's clock at the read.
        std::string readAt;
        std::optional<bool> done;
    };
    const auto row = [](const char* amount, double millis) {
        return std::string(R"({"amount":")") + amount + R"(","time":{"time":)" + std::to_string(millis) +
               "}}";
    };
    const Case cases[] = {
        {"recorded since the send", "[" + row("100.00", sentMillis + 2000) + "]", "2024-05-06 07:08:30",
         true},
        {"only an older one of the amount", "[" + row("100.00", sentMillis - 60000) + "]",
         "2024-05-06 07:08:30", std::nullopt},
        {"another amount", "[" + row("99.00", sentMillis + 2000) + "]", "2024-05-06 07:08:30", std::nullopt},
        {"not there, read within the margin", "[]", "2024-05-06 07:17:00", std::nullopt},
        {"not there, read past the margin", "[]", "2024-05-06 07:19:00", false},
        {"the records unreadable", R"("none")", "2024-05-06 07:19:00", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        listen();
        heard = {};
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        withdraw(client);
        serveTime(std::string(R"({"time":")") + each.readAt + "\"}");
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
        answerRecords(each.rows);
        const bool settled = ChangeLedger::shared().entries().empty();
        EXPECT_EQ(settled, each.done.has_value());
        if (each.done == true) {
            // The sending screen hears it as the accepted reply it never got.
            ASSERT_FALSE(delegate->reports.empty());
            EXPECT_EQ(delegate->reports.back().kind, "success");
            EXPECT_EQ(delegate->reports.back().reply.value("msg", ""), "提现申请已提交，请等待审核");
            EXPECT_TRUE(heard.done.empty());
        } else if (each.done == false) {
            EXPECT_EQ(heard.said.back(), "上一笔提现未成功，可重新提交");
        }
        const std::size_t before = sent("144");
        withdraw(makeClient());
        EXPECT_EQ(sent("144"), before + (settled ? 1u : 0u));
        EXPECT_EQ(heard.asked.size(), settled ? 0u : 1u);
        transport->abandonPending();
    }
}

// The records found to show the withdrawal while the confirmation past it is
// on show: the confirmation goes, for confirming it now would withdraw twice;
// one still unsettled stays.
TEST_F(ChangeLedgerTest, AConfirmationGoesWhenTheChangeItNamesIsFoundDone) {
    const double sentMillis = kSignedAt * 1000;
    withdraw(client);
    transport->fail(*out("144"), kit::Error::timedOut());
    drain();
    answerRecords("[]");

    withdraw(makeClient());
    ASSERT_EQ(heard.asked.size(), 1u);
    answerRecords("[]");
    EXPECT_EQ(heard.unasked, 0) << "not shown yet settles nothing";

    withdraw(makeClient());
    ASSERT_EQ(heard.asked.size(), 2u);
    answerRecords(R"([{"amount":"100.00","time":{"time":)" + std::to_string(sentMillis + 2000) + "}}]");
    EXPECT_TRUE(ChangeLedger::shared().entries().empty());
    EXPECT_EQ(heard.unasked, 1);
    EXPECT_EQ(sent("144"), 1u);
}

// A withdrawal killed before any answer was timed by the device alone, whose
// clock runs months behind the server's here: the records read at the next
// launch place it on the server's clock by the two clocks' difference at the
// read, so a minute later it is neither settled as not done nor matched with
// an older record of the amount; the record made since settles it.
TEST_F(ChangeLedgerTest, AChangeTimedOnlyByTheDeviceIsPlacedOnTheServersClockAtTheRead) {
    const double sentMillis = kSignedAt * 1000;
    withdraw(client);
    transport->abandonPending();
    ASSERT_FALSE(ChangeLedger::shared().entries().front().onServerClock);

    advance(60);
    serveTime(R"({"time":"2024-05-06 07:09:09"})");
    relaunch();
    struct Read {
        const char* what;
        std::string rows;
        bool settled;
    };
    const auto row = [](double millis) {
        return R"([{"amount":"100.00","time":{"time":)" + std::to_string(millis) + "}}]";
    };
    const Read reads[] = {
        {"nothing yet", "[]", false},
        {"an older one of the amount", row(sentMillis - 3600 * 1000), false},
        {"one made since the send", row(sentMillis + 2000), true},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.what);
        ChangeLedger::shared().checkUnknown();
        answerRecords(read.rows);
        EXPECT_EQ(ChangeLedger::shared().entries().empty(), read.settled);
    }
    EXPECT_TRUE(heard.said.empty()) << heard.said.front();
    EXPECT_EQ(heard.done, std::vector<std::string>{"提现申请已提交，请等待审核"});
}

// A change whose request names no user (an answer to a directed offer) is
// entered for the one signed in, and its evidence is read for them.
TEST_F(ChangeLedgerTest, AChangeNamingNoUserIsReadBackForTheOneSignedIn) {
    ChangeLedger::setSignedInUser([] { return std::string("10086"); });
    client->requestGet(kServicePath, {{"OPT", "59"}, {"body", ""}, {"sign", "77"}});
    drain();
    transport->fail(*out("59"), kit::Error::timedOut());
    drain();
    ChangeLedger::setSignedInUser(nullptr);
    const auto read = out("53");
    ASSERT_TRUE(read.has_value()) << "no evidence was asked for";
    EXPECT_EQ(transport->request(*read).parameter("id"), std::optional<std::string>("10086"));
}

// A failed evidence read leaves the outcome unknown and is asked again at
// the person's next try (the retry they reach) and at the next launch.
TEST_F(ChangeLedgerTest, AFailedEvidenceReadIsAskedAgainAtTheNextTryAndLaunch) {
    withdraw(client);
    transport->fail(*out("144"), kit::Error::timedOut());
    drain();
    ASSERT_TRUE(out("146").has_value());
    transport->fail(*out("146"), kit::Error::timedOut());
    drain();
    withdraw(makeClient());
    EXPECT_EQ(sent("146"), 2u) << "asked again by the try";
    transport->fail(*out("146"), kit::Error::timedOut());
    drain();
    relaunch();
    ChangeLedger::shared().checkUnknown();
    drain();
    EXPECT_EQ(sent("146"), 3u) << "asked again at the launch";
    answerRecords(R"([{"amount":"100.00","time":{"time":1714950490000}}])");
    EXPECT_TRUE(ChangeLedger::shared().entries().empty());
    // No screen of this launch sent it: the ledger says it itself.
    EXPECT_EQ(heard.done, std::vector<std::string>{"提现申请已提交，请等待审核"});
}

// A withdrawal that never left (no host, no connection) made no change: the
// person is told it did not complete, and the next one goes at once.
TEST_F(ChangeLedgerTest, AChangeThatNeverLeftIsNotDoneAndTheNextGoesAtOnce) {
    for (const int code : {kit::Error::CannotConnectToHost, kit::Error::CannotFindHost}) {
        SCOPED_TRACE(code);
        heard = {};
        withdraw(client);
        transport->fail(*out("144"), kit::Error::net(code, "no connection"));
        drain();
        EXPECT_EQ(heard.said, std::vector<std::string>{"网络异常，提现未完成，请重试"});
        EXPECT_TRUE(ChangeLedger::shared().entries().empty());
        const std::size_t before = sent("144");
        withdraw(makeClient());
        EXPECT_EQ(sent("144"), before + 1);
        EXPECT_TRUE(heard.asked.empty());
        transport->respond(*out("144"), 200, "text/plain", kRefused);
        drain();
    }
}

// A harmless change whose reply was lost leaves with words to try again, and
// the next send goes at once; so does one the client never sent.
TEST_F(ChangeLedgerTest, AHarmlessChangeLostOrNeverSentLetsTheNextSendGo) {
    kit::Parameters code{{"OPT", "179"}, {"mobile", "13800000000"}};
    client->requestGet(kServicePath, code);
    transport->fail(*out("179"), kit::Error::timedOut());
    drain();
    EXPECT_EQ(heard.said, std::vector<std::string>{"网络异常，获取验证码未完成，请重试"});
    EXPECT_TRUE(ChangeLedger::shared().entries().empty());
    kit::Parameters again{{"OPT", "179"}, {"mobile", "13800000000"}};
    EXPECT_NE(client->requestGet(kServicePath, again), nullptr);
    transport->respond(*out("179"), 200, "text/plain", kAccepted);
    drain();

    kit::Bundle::main().overrideSetting("signingKey", "");
    EXPECT_NE(client->requestGet(kServicePath, withdrawal()), nullptr);
    drain();
    EXPECT_TRUE(ChangeLedger::shared().entries().empty()) << "refused by the signature: never sent";
}

}  // namespace
}  // namespace change_ledger_test
}  // namespace mw
