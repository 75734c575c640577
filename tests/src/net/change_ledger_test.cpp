#include "net/change_ledger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_roles.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/files.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/sandbox.h"
#include "kit/net/reachability.h"
#include "kit/widgets/banner.h"
#include "net/change_evidence.h"
#include "net/change_kind.h"
#include "net/change_recorder.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "net_fixture.h"
#include "src/test_roles.h"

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
    // Words that stay until dismissed.
    std::vector<std::string> told;
    std::vector<std::string> asked;
    std::vector<std::string> titles;
    // The confirmations' buttons that send.
    std::vector<std::string> go;
    std::function<void()> confirm;
    std::function<void()> decline;
    int unasked = 0;
};

class ChangeLedgerTest : public testing::NetTestCase {
  protected:
    // The change ledger asks the session whose changes it holds.
    const std::shared_ptr<testing::TestSession> session =
        testing::installTestSession(testing::userWithId("10086"));
    ChangeLedgerTest() {
        // The phone's clock is right: it agrees with the server's.
        clock().set(kSignedAt);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        listen();
    }

    // The ledger as a launch reads it, speaking to `heard`.
    void listen() {
        auto& voice = ChangeLedger::shared().voice;
        voice.say = [this](const std::string& text) { heard.said.push_back(text); };
        voice.sayDone = [this](const std::string& text) { heard.done.push_back(text); };
        voice.tell = [this](const std::string& text) { heard.told.push_back(text); };
        voice.confirm = [this](const std::string& title, const std::string& message, const std::string& go,
                               std::function<void()> again, std::function<void()> declined) {
            heard.titles.push_back(title);
            heard.go.push_back(go);
            heard.asked.push_back(message);
            heard.confirm = std::move(again);
            heard.decline = std::move(declined);
        };
        voice.unask = [this] { ++heard.unasked; };
    }
    // A launch: the file is read off the main loop, and taken in.
    void relaunch() {
        ChangeLedger::forgetInMemory();
        listen();
        drain();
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
    // Answers the records read with `rows`, the list ending after them.
    void answerRecords(const std::string& rows) {
        const auto read = out("146");
        ASSERT_TRUE(read.has_value()) << "no evidence was asked for";
        transport->respond(*read, 200, "text/plain", R"({"error":"-1","records":{"page":)" + rows + "}}");
        drain();
        endRecords();
    }
    // The records' list ends: a later page the read asks for is empty.
    void endRecords() {
        for (auto next = out("146"); next && transport->request(*next).parameter("currPage") != "1";
             next = out("146")) {
            transport->respond(*next, 200, "text/plain", R"({"error":"-1","records":{"page":[]}})");
            drain();
        }
    }

    // The entries whose outcome is not known yet: those the service took
    // are kept a while too, for their records not to be taken for another's.
    static std::vector<ChangeLedger::Entry> unsettled() {
        auto entries = ChangeLedger::shared().entries();
        std::erase_if(entries, [](const ChangeLedger::Entry& each) {
            return each.state == ChangeLedger::State::Accepted;
        });
        return entries;
    }

    std::filesystem::path ledgerFile() const {
        return kit::Sandbox::current().library() / ChangeLedger::kFileName;
    }
    // A launch on a sandbox that never held a change, the phone's clock
    // agreeing with the server's.
    void freshLedger() {
        clock().set(kSignedAt);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        ChangeLedger::forgetInMemory();
        kit::files::remove(ledgerFile());
        listen();
        heard = {};
    }
    // A withdrawal whose reply times out.
    void loseWithdrawal() {
        withdraw(client);
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
    }
    // A withdrawal out when the application is killed.
    void killedWhileOut() {
        withdraw(client);
        ASSERT_TRUE(out("144").has_value());
        transport->abandonPending();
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
        // A 2xx object without the service's envelope says nothing of what
        // the service did.
        {"200 of an empty object",
         [](ScriptedTransport& t, std::size_t i) { t.respond(i, 200, "text/plain", "{}"); }},
        {"200 of a gateway's own JSON",
         [](ScriptedTransport& t, std::size_t i) { t.respond(i, 200, "text/plain", R"({"code":504})"); }},
        {"200 whose error is no value",
         [](ScriptedTransport& t, std::size_t i) {
             t.respond(i, 200, "text/plain", R"({"error":{"code":1},"msg":"x"})");
         }},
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
        // One reading while the records are read, and one outcome when the
        // read ends, however it ends.
        EXPECT_EQ(heard.said, std::vector<std::string>{"网络异常，正在确认提现结果…"});
        ASSERT_TRUE(out("146").has_value());
        transport->fail(*out("146"), kit::Error::timedOut());
        drain();
        EXPECT_EQ(heard.said,
                  (std::vector<std::string>{"网络异常，正在确认提现结果…",
                                            "网络异常，提现结果未知，请勿重复提交，可在提现记录中查看"}));

        // A screen opened anew: nothing goes until the person confirms.
        const auto fresh = makeClient();
        withdraw(fresh);
        EXPECT_EQ(sent("144"), before + 1u);
        ASSERT_EQ(heard.asked.size(), 1u);
        EXPECT_NE(heard.asked[0].find("（100元，"), std::string::npos) << heard.asked[0];
        EXPECT_NE(heard.asked[0].find("05-06 07:08"), std::string::npos) << heard.asked[0];
        heard.confirm();
        drain();
        EXPECT_EQ(sent("144"), before + 2u) << "the confirmed send";
        transport->respond(*out("144"), 200, "text/plain", kAccepted);
        drain();
        // The confirmation went past the earlier attempt for one send; it
        // stays, to be settled by its evidence and said.
        ASSERT_EQ(unsettled().size(), 1u);
        EXPECT_EQ(unsettled()[0].state, ChangeLedger::State::Unknown);
        withdraw(makeClient());
        EXPECT_EQ(sent("144"), before + 2u) << "the next send asks again";
        EXPECT_EQ(heard.asked.size(), 2u);
        transport->abandonPending();
    }
}

// Whether a screen said a lost or unsent change is its own answer, not what
// happened to be put up while its failure was reported: words of its own
// for another reason leave the ledger to speak, and a screen that says it
// spoke is believed.
TEST_F(ChangeLedgerTest, WhetherTheScreenSpokeIsItsAnswerNotTheWordsOnScreen) {
    struct Case {
        const char* how;
        const char* operation;
        kit::Error error;
        bool bannerInItsFailure;
        bool answersSpoke;
        std::vector<std::string> said;
    };
    const std::string follow = change_words::lost(*changeKindOf("71"));
    const std::string unsent = change_words::notSent(*changeKindOf("144"));
    const Case cases[] = {
        {"a harmless change lost, other words up", "71", kit::Error::timedOut(), true, false, {follow}},
        {"a harmless change lost, said by the screen", "71", kit::Error::timedOut(), false, true, {}},
        {"a withdrawal not sent, other words up",
         "144",
         kit::Error::net(kit::Error::CannotConnectToHost, "no"),
         true,
         false,
         {unsent}},
        {"a withdrawal not sent, said by the screen",
         "144",
         kit::Error::net(kit::Error::CannotConnectToHost, "no"),
         false,
         true,
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        freshLedger();
        heard = {};
        delegate->onFailure = [&each] {
            if (each.bannerInItsFailure) kit::Banner::showError("页面已过期");
        };
        delegate->saysOutcome = [&each](const ChangeOutcome&) { return each.answersSpoke; };
        const auto sender = makeClient();
        sender->requestGet(kServicePath, {{"OPT", each.operation},
                                          {"userId", "10086"},
                                          {"amount", "100"},
                                          {"bankNo", "6222"},
                                          {"attentionUserId", "7"}});
        drain();
        transport->failLast(each.error);
        drain();
        EXPECT_EQ(heard.said, each.said);
    }
    delegate->onFailure = nullptr;
}

// The accepted changes of a kind kept for the margin stay few, however many a
// person makes: past them the oldest are let go, and a change lost beside
// them is never counted done by records one of those let go could have made
// (their absence still settles it); the mark outlives a relaunch.
TEST_F(ChangeLedgerTest, AcceptedChangesStayFewAndALostOneBesideThoseLetGoIsNeverCountedDone) {
    const double sentMillis = kSignedAt * 1000;
    const std::size_t made = ChangeLedger::kMostAcceptedOfAKind + 4;
    freshLedger();
    for (std::size_t i = 0; i < made; ++i) {
        withdraw(client);
        ASSERT_TRUE(out("144").has_value());
        transport->respond(*out("144"), 200, "text/plain", kAccepted);
        drain();
        advance(1);
    }
    EXPECT_EQ(ChangeLedger::shared().acceptedOf("144", "10086").size(), ChangeLedger::kMostAcceptedOfAKind);

    withdraw(client);
    transport->fail(*out("144"), kit::Error::timedOut());
    drain();
    std::string rows = "[";
    // The records of the accepted ones alone: the lost one never arrived.
    for (std::size_t i = 0; i < made; ++i)
        rows += std::string(i ? "," : "") + R"({"amount":"100.00","time":{"time":)" +
                std::to_string(sentMillis + 2000 + 1000 * static_cast<double>(i)) + "}}";
    answerRecords(rows + "]");
    ASSERT_EQ(unsettled().size(), 1u) << "rows beyond the accepted ones kept show nothing";
    EXPECT_TRUE(unsettled()[0].crowded);
    EXPECT_TRUE(heard.done.empty());

    relaunch();
    ASSERT_EQ(unsettled().size(), 1u);
    EXPECT_TRUE(unsettled()[0].crowded) << "read back from the file";
    transport->abandonPending();
}

// After a lost reply the person reads one thing while the records are read,
// and then one outcome: the read's, whatever it says, told first to the
// screen that sent the change (by its task), and said by the ledger only where
// the screen did not. Where no read can go, the unknown outcome is said at once.
TEST_F(ChangeLedgerTest, ALossIsToldOnceAsBeingConfirmedAndThenOnceByItsOutcome) {
    const double sentMillis = kSignedAt * 1000;
    const std::string confirming = "网络异常，正在确认提现结果…";
    const std::string unknown = "网络异常，提现结果未知，请勿重复提交，可在提现记录中查看";
    const std::string accepted = "提现申请已提交，请等待审核";
    using Kind = ChangeOutcome::Kind;
    struct Case {
        const char* how;
        // The read's reply (nothing: none went).
        std::optional<std::string> read;
        bool screenSays;
        Kind told;
        std::vector<std::string> said;
        std::vector<std::string> done;
    };
    const auto records = [](const std::string& list) {
        return std::optional<std::string>(R"({"error":"-1","records":{"page":)" + list + "}}");
    };
    const std::string shown =
        R"([{"amount":"100.00","time":{"time":)" + std::to_string(sentMillis + 2000) + "}}]";
    const Case cases[] = {
        {"found done", records(shown), false, Kind::FoundDone, {confirming}, {accepted}},
        {"found done, the screen says it", records(shown), true, Kind::FoundDone, {confirming}, {}},
        {"not shown within the margin", records("[]"), false, Kind::Unknown, {confirming, unknown}, {}},
        {"the records unreadable", records("null"), false, Kind::Unknown, {confirming, unknown}, {}},
        {"the read refused",
         R"({"error":"-8","msg":"请先登录"})",
         false,
         Kind::Unknown,
         {confirming, unknown},
         {}},
        {"the unknown outcome said by the screen", records("[]"), true, Kind::Unknown, {confirming}, {}},
        {"no read can go", std::nullopt, false, Kind::Unknown, {unknown}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        freshLedger();
        delegate->outcomes.clear();
        // The screen leaves "being confirmed" to the ledger, and says the outcome or not.
        delegate->saysOutcome = [&each](const ChangeOutcome& outcome) {
            return outcome.kind != Kind::BeingConfirmed && each.screenSays;
        };
        kit::Parameters parameters = withdrawal();
        const auto task = client->requestGet(kServicePath, parameters);
        drain();
        const auto change = out("144");
        ASSERT_TRUE(change.has_value());
        kit::Reachability::setNetworkAvailable(each.read.has_value());
        transport->fail(*change, kit::Error::timedOut());
        drain();
        if (each.read) {
            ASSERT_TRUE(out("146").has_value());
            transport->respond(*out("146"), 200, "text/plain", *each.read);
            drain();
            endRecords();
        } else {
            EXPECT_FALSE(out("146").has_value());
        }
        EXPECT_EQ(heard.said, each.said);
        EXPECT_EQ(heard.done, each.done);
        ASSERT_FALSE(delegate->outcomes.empty());
        EXPECT_EQ(delegate->outcomes.back().first.kind, each.told);
        EXPECT_EQ(delegate->outcomes.back().second, task) << "told by the change's own task";
        // A later read that tells nothing new says nothing: the next tap only asks.
        kit::Reachability::setNetworkAvailable(true);
        const std::size_t spoken = heard.said.size();
        withdraw(makeClient());
        if (const auto again = out("146")) {
            transport->respond(*again, 200, "text/plain", R"({"error":"-1","records":{"page":[]}})");
            drain();
        }
        EXPECT_EQ(heard.said.size(), spoken);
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
    ASSERT_EQ(heard.said.size(), held.size());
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
    const auto entries = unsettled();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, ChangeLedger::State::Unknown);
    EXPECT_EQ(entries[0].amount, "300");

    withdraw(makeClient());
    EXPECT_EQ(sent("144"), 0u);
    ASSERT_EQ(heard.asked.size(), 1u);
    EXPECT_NE(heard.asked[0].find("投标（300元，"), std::string::npos) << heard.asked[0];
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
        {"only an older one of the amount", "[" + row("100.00", sentMillis - 3600 * 1000) + "]",
         "2024-05-06 07:08:30", std::nullopt},
        {"another amount", "[" + row("99.00", sentMillis + 2000) + "]", "2024-05-06 07:08:30", std::nullopt},
        {"not there, read within the margin", "[]", "2024-05-06 07:17:00", std::nullopt},
        {"not there, read past the margin", "[]", "2024-05-06 07:19:00", false},
        // A read that cannot show it settles nothing.
        {"the records unreadable", R"("none")", "2024-05-06 07:19:00", std::nullopt},
        {"the records null", "null", "2024-05-06 07:19:00", std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        freshLedger();
        withdraw(client);
        moveClocks("2024-05-06 07:08:09", each.readAt);
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
        answerRecords(each.rows);
        const bool settled = unsettled().empty();
        EXPECT_EQ(settled, each.done.has_value());
        if (each.done == true) {
            // The sending screen is told it was found done, in the words an
            // accepted reply would have had; it says nothing, so the ledger does.
            EXPECT_TRUE(
                delegate->lastOutcomeIs(ChangeOutcome::Kind::FoundDone, "提现申请已提交，请等待审核"));
            EXPECT_EQ(heard.done, std::vector<std::string>{"提现申请已提交，请等待审核"});
        } else if (each.done == false) {
            ASSERT_FALSE(heard.said.empty());
            EXPECT_EQ(heard.said.back(), "上一笔提现未成功，可重新提交");
        }
        const std::size_t before = sent("144");
        withdraw(makeClient());
        EXPECT_EQ(sent("144"), before + (settled ? 1u : 0u));
        EXPECT_EQ(heard.asked.size(), settled ? 0u : 1u);
        transport->abandonPending();
    }
}

// The withdrawal screen sends the amount as typed and the server judges it.
// The journal keeps it as it was sent, so the next launch reads the journal
// whole (before, the reader refused what the writer wrote and set every entry
// aside); no record is ever taken for it, and the next withdrawal asks about
// it by name.
TEST_F(ChangeLedgerTest, AnAmountAsTypedIsKeptWholeAndAskedAboutByNameNeverMatched) {
    const double sentMillis = kSignedAt * 1000;
    const struct {
        const char* typed;
        // A record the arithmetic could take it for.
        const char* recorded;
    } amounts[] = {{"100.5.5", "100.50"}, {"100.123456789", "100.12"}, {"1e3", "1000.00"}};
    for (const auto& amount : amounts) {
        SCOPED_TRACE(amount.typed);
        freshLedger();
        withdraw(client, amount.typed);
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
        answerRecords(std::string(R"([{"amount":")") + amount.recorded + R"(","time":{"time":)" +
                      std::to_string(sentMillis + 2000) + "}}]");
        ASSERT_EQ(unsettled().size(), 1u);
        EXPECT_TRUE(heard.done.empty()) << "taken for another record";
        transport->abandonPending();

        relaunch();
        EXPECT_FALSE(ChangeLedger::shared().damaged());
        ASSERT_EQ(unsettled().size(), 1u);
        EXPECT_EQ(unsettled()[0].amount, amount.typed);
        EXPECT_EQ(unsettled()[0].state, ChangeLedger::State::Unknown);
        const std::size_t before = sent("144");
        withdraw(makeClient());
        EXPECT_EQ(sent("144"), before) << "went with no question";
        ASSERT_EQ(heard.asked.size(), 1u);
        EXPECT_NE(heard.asked[0].find(std::string("（") + amount.typed + "元"), std::string::npos)
            << heard.asked[0];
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
    EXPECT_TRUE(unsettled().empty());
    EXPECT_EQ(heard.unasked, 1);
    EXPECT_EQ(sent("144"), 1u);
}

// A withdrawal signed while the server gave no time carries the device's,
// and is killed while out. A read the server times places it on the server's
// clock where the two clocks agree at the read: a record of the amount made
// since the send settles it as done, and nothing there once the margin has
// passed on the device's own clock, as not done. Where the device's clock
// runs months from the server's, nothing it says can be placed: nothing
// settles it, whatever the records hold.
TEST_F(ChangeLedgerTest, AChangeTimedOnlyByTheDeviceIsSettledOnlyWhereTheClocksAgreeAtTheRead) {
    const double sentMillis = kSignedAt * 1000;
    const auto row = [](double millis) {
        return R"([{"amount":"100.00","time":{"time":)" + std::to_string(millis) + "}}]";
    };
    constexpr double kMonths = -200 * 86400.0;
    struct Case {
        const char* what;
        // The device's clock less the server's.
        double deviceAhead;
        double later;
        std::string rows;
        std::optional<bool> done;
    };
    const Case cases[] = {
        {"nothing yet", 0, 60, "[]", std::nullopt},
        {"an older one of the amount", 0, 60, row(sentMillis - 3600 * 1000), std::nullopt},
        {"one made since the send", 0, 60, row(sentMillis + 2000), true},
        {"nothing, the margin past on the device's clock", 0, 660, "[]", false},
        {"one made since the send, the device months behind", kMonths, 60, row(sentMillis + 2000),
         std::nullopt},
        {"nothing past the margin, the device months behind", kMonths, 660, "[]", std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        freshLedger();
        clock().set(kSignedAt + each.deviceAhead);
        serveTime("{}");
        withdraw(client);
        transport->abandonPending();
        relaunch();
        ASSERT_EQ(unsettled().size(), 1u);
        ASSERT_FALSE(unsettled().front().onServerClock);
        advance(each.later);
        serveTime(R"({"time":")" +
                  kit::formatDate(kSignedAt + each.later, "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8()) +
                  "\"}");
        ChangeLedger::shared().checkUnknown();
        answerRecords(each.rows);
        EXPECT_EQ(unsettled().empty(), each.done.has_value());
        if (each.done) {
            ASSERT_EQ(heard.told.size(), 1u);
            EXPECT_TRUE(heard.told[0].ends_with(*each.done ? "）已提交，请等待审核" : "）未成功，可重新提交"))
                << heard.told[0];
        }
        EXPECT_TRUE(heard.said.empty()) << heard.said.front();
        transport->abandonPending();
    }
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
    EXPECT_TRUE(unsettled().empty());
    // No screen of this launch sent it: the ledger says it itself, in words
    // that stay and name the send.
    EXPECT_EQ(heard.told, std::vector<std::string>{"上一笔提现（100元，05-06 07:08）已提交，请等待审核"});
}

// The read that would settle a lost withdrawal cannot go without network; it
// goes once the network is back, not only at the person's next try.
TEST_F(ChangeLedgerTest, AReadThatWaitedForTheNetworkGoesWhenItReturns) {
    withdraw(client);
    kit::Reachability::setNetworkAvailable(false);
    transport->fail(*out("144"), kit::Error::timedOut());
    drain();
    EXPECT_EQ(sent("146"), 0u);
    kit::Reachability::setNetworkAvailable(true);
    drain();
    ASSERT_EQ(sent("146"), 1u);
    answerRecords(R"([{"amount":"100.00","time":{"time":1714950490000}}])");
    EXPECT_TRUE(unsettled().empty());
    // Back on once more with nothing unknown: nothing more is read.
    const std::size_t read = sent("146");
    kit::Reachability::setNetworkAvailable(false);
    kit::Reachability::setNetworkAvailable(true);
    drain();
    EXPECT_EQ(sent("146"), read);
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
        EXPECT_TRUE(unsettled().empty());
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
    EXPECT_TRUE(unsettled().empty());
    kit::Parameters again{{"OPT", "179"}, {"mobile", "13800000000"}};
    EXPECT_NE(client->requestGet(kServicePath, again), nullptr);
    transport->respond(*out("179"), 200, "text/plain", kAccepted);
    drain();

    kit::Bundle::main().overrideSetting("signingKey", "");
    EXPECT_NE(client->requestGet(kServicePath, withdrawal()), nullptr);
    drain();
    EXPECT_TRUE(unsettled().empty()) << "refused by the signature: never sent";
}

// A ledger file that cannot be read as one, found at a launch after a kill
// with a withdrawal out, is never taken for "nothing out" nor overwritten: it
// is set aside, and every change that could move money or make a record asks
// the person first, saying why, across launches, until they go past it once.
TEST_F(ChangeLedgerTest, ADamagedLedgerIsSetAsideAndHoldsEveryMoneyChangeUntilThePersonGoesPast) {
    struct Damage {
        const char* how;
        std::function<void(const std::filesystem::path&, const std::string& text)> apply;
    };
    const Damage damages[] = {
        {"cut in half",
         [](const auto& file, const std::string& text) {
             ASSERT_TRUE(kit::files::writeFile(file, text.substr(0, text.size() / 2)));
         }},
        {"not JSON",
         [](const auto& file, const std::string&) { ASSERT_TRUE(kit::files::writeFile(file, "@@@")); }},
        {"empty", [](const auto& file, const std::string&) { ASSERT_TRUE(kit::files::writeFile(file, "")); }},
        {"an entry that is none",
         [](const auto& file, const std::string&) {
             ASSERT_TRUE(kit::files::writeFile(file, R"({"entries":[{"id":"x"}]})"));
         }},
        {"a folder in its place",
         [](const auto& file, const std::string&) {
             ASSERT_TRUE(kit::files::remove(file));
             ASSERT_TRUE(kit::files::writeFile(file / "inside", "x"));
         }},
        {"a FIFO in its place",
         [](const auto& file, const std::string&) {
             ASSERT_TRUE(kit::files::remove(file));
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.how);
        ChangeLedger::forgetInMemory();
        for (const auto& name : kit::files::list(ledgerFile().parent_path()))
            kit::files::remove(ledgerFile().parent_path() / name);
        listen();
        heard = {};
        const std::size_t before = sent("144");
        ASSERT_NO_FATAL_FAILURE(killedWhileOut());
        const auto text = kit::files::readFile(ledgerFile());
        ASSERT_TRUE(text.has_value());
        damage.apply(ledgerFile(), *text);
        relaunch();
        drain();
        EXPECT_TRUE(ChangeLedger::shared().damaged());
        std::filesystem::path aside = ledgerFile();
        aside += ".damaged-1";
        EXPECT_TRUE(kit::files::exists(aside)) << "what stood there is kept";

        const auto screen = makeClient();
        withdraw(screen);
        EXPECT_EQ(sent("144"), before + 1) << "nothing more went";
        ASSERT_EQ(heard.titles.size(), 1u);
        EXPECT_EQ(heard.titles[0], change_words::kDamagedTitle);
        EXPECT_NE(heard.asked[0].find("仍要提现吗？"), std::string::npos) << heard.asked[0];
        EXPECT_EQ(heard.go[0], "仍要提现");
        // A harmless change goes.
        EXPECT_NE(
            makeClient()->requestGet(kServicePath, {{"OPT", "71"}, {"id", "10086"}, {"attentionId", "3"}}),
            nullptr);

        // Relaunched before the person went past it: still held.
        relaunch();
        EXPECT_TRUE(ChangeLedger::shared().damaged());
        withdraw(screen);
        EXPECT_EQ(sent("144"), before + 1);
        ASSERT_EQ(heard.asked.size(), 2u);
        heard.confirm();
        drain();
        EXPECT_EQ(sent("144"), before + 2) << "gone past once, it goes";
        transport->respond(*out("144"), 200, "text/plain", kAccepted);
        drain();
        relaunch();
        EXPECT_FALSE(ChangeLedger::shared().damaged());
        transport->abandonPending();
    }
}

// A change that cannot be written down is not sent, and the person is told
// why; once the ledger can be written again, the next one goes.
TEST_F(ChangeLedgerTest, AChangeThatCannotBeWrittenDownIsNotSent) {
    ChangeLedger::shared();
    ASSERT_TRUE(kit::files::writeFile(ledgerFile() / "in the way", "x"));
    withdraw(client);
    EXPECT_EQ(sent("144"), 0u);
    EXPECT_EQ(heard.said, std::vector<std::string>{"本机无法保存提交记录，提现未发出，请稍后重试"});
    EXPECT_TRUE(unsettled().empty());
    ASSERT_FALSE(delegate->reports.empty());
    EXPECT_EQ(delegate->reports.back().kind, "failure");

    ASSERT_TRUE(kit::files::remove(ledgerFile()));
    withdraw(client);
    EXPECT_EQ(sent("144"), 1u);
    EXPECT_TRUE(heard.asked.empty());
}

// Killed while the server's clock was being asked for: the withdrawal was
// written down as entered but never left. The next launch drops it, says so
// in words that stay, and holds nothing back.
TEST_F(ChangeLedgerTest, AChangeKilledBeforeItWasSignedIsDroppedAtTheNextLaunchAndSaid) {
    std::optional<std::string> atTheClock;
    const auto file = ledgerFile();
    transport->setSynchronousResponder([&atTheClock, file](const kit::testing::SentRequest& request) {
        if (request.path != "/getDateTime") return std::optional<kit::HttpResult>();
        atTheClock = kit::files::readFile(file);
        return std::optional(
            ScriptedTransport::reply(200, "text/plain", R"({"time":"2024-05-06 07:08:09"})"));
    });
    killedWhileOut();
    ASSERT_TRUE(atTheClock.has_value()) << "written down before the clock was asked";
    ASSERT_TRUE(kit::files::writeFile(file, *atTheClock));
    relaunch();
    EXPECT_TRUE(unsettled().empty());
    ChangeLedger::shared().checkUnknown();
    ASSERT_EQ(heard.told.size(), 1u);
    EXPECT_NE(heard.told[0].find("上一笔提现（100元，"), std::string::npos) << heard.told[0];
    EXPECT_NE(heard.told[0].find("未发出"), std::string::npos) << heard.told[0];
    withdraw(makeClient());
    EXPECT_EQ(sent("144"), 2u);
    EXPECT_TRUE(heard.asked.empty());
}

// Words that stay wait while a lock screen is up, and come once it is gone.
TEST_F(ChangeLedgerTest, AnOutcomeFoundAtALaunchIsToldOnlyOnceNoLockIsUp) {
    killedWhileOut();
    relaunch();
    bool locked = true;
    ChangeLedger::setMayTell([&locked] { return !locked; });
    ChangeLedger::shared().checkUnknown();
    answerRecords(R"([{"amount":"100.00","time":{"time":1714950490000}}])");
    EXPECT_TRUE(unsettled().empty());
    EXPECT_TRUE(heard.told.empty()) << "said behind the lock";
    EXPECT_TRUE(heard.done.empty());
    locked = false;
    ChangeLedger::shared().checkUnknown();
    EXPECT_EQ(heard.told, std::vector<std::string>{"上一笔提现（100元，05-06 07:08）已提交，请等待审核"});
    ChangeLedger::shared().checkUnknown();
    EXPECT_EQ(heard.told.size(), 1u) << "told once";
    ChangeLedger::setMayTell(nullptr);
}

// A read whose clock cannot be trusted settles nothing as not done: the
// server's time far ahead of what the device says has passed, a server clock
// that jumped while the device's did not, a read signed with the device's
// own time (the server gave none). The server's and the device's clocks
// agreeing past the margin settle it.
TEST_F(ChangeLedgerTest, OnlyAReadBothClocksAgreeIsPastTheMarginSettlesAChangeAsNotDone) {
    struct Case {
        const char* how;
        const char* serverAtRead;
        double deviceElapsed;
        bool settled;
    };
    const Case cases[] = {
        {"both past the margin", R"({"time":"2024-05-06 07:19:00"})", 651, true},
        {"the server far in the future", R"({"time":"9999-12-31 23:59:59"})", 30, false},
        {"the server past the margin, the device not", R"({"time":"2024-05-06 07:19:00"})", 30, false},
        {"the device past the margin, the server not", R"({"time":"2024-05-06 07:09:00"})", 651, false},
        {"no time from the server", R"({"time":"soon"})", 651, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        freshLedger();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        withdraw(client);
        advance(each.deviceElapsed);
        serveTime(each.serverAtRead);
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
        answerRecords("[]");
        EXPECT_EQ(unsettled().empty(), each.settled);
        transport->abandonPending();
    }
}

// Past an unknown withdrawal, a tender is asked of in its own words: the
// earlier withdrawal named, the tender as what would go. Going past it sends
// the tender and keeps the withdrawal, which its records settle and say.
TEST_F(ChangeLedgerTest, TheQuestionOnAnotherActionsScreenSpeaksOfThatAction) {
    const double sentMillis = kSignedAt * 1000;
    loseWithdrawal();
    delegate->outcomes.clear();
    const auto tenderer = makeClient();
    tenderer->requestGet(kServicePath,
                         {{"OPT", "16"}, {"borrowId", "2001"}, {"amount", "300"}, {"userId", "10086"}});
    drain();
    EXPECT_EQ(sent("16"), 0u);
    ASSERT_EQ(heard.asked.size(), 1u);
    EXPECT_EQ(heard.titles[0], "提现结果未知");
    EXPECT_EQ(heard.asked[0], "上一笔提现（100元，05-06 07:08）结果未知，可在提现记录中查看。仍要投标吗？");
    EXPECT_EQ(heard.go[0], "仍要投标");
    heard.confirm();
    drain();
    EXPECT_EQ(sent("16"), 1u);
    transport->respond(*out("16"), 200, "text/plain", R"({"error":"-1","msg":"投标成功"})");
    drain();
    ASSERT_EQ(unsettled().size(), 1u) << "the withdrawal stays";
    answerRecords(R"([{"amount":"100.00","time":{"time":)" + std::to_string(sentMillis + 2000) + "}}]");
    EXPECT_TRUE(unsettled().empty());
    ASSERT_EQ(delegate->outcomes.size(), 2u) << "the tender accepted, the withdrawal done";
    EXPECT_EQ(delegate->outcomes[0].first.kind, ChangeOutcome::Kind::Accepted);
    EXPECT_EQ(delegate->outcomes[0].first.words, "投标成功");
    EXPECT_TRUE(delegate->lastOutcomeIs(ChangeOutcome::Kind::FoundDone, "提现申请已提交，请等待审核"))
        << "the withdrawal's screen hears it done";
    EXPECT_NE(delegate->outcomes[1].second, delegate->outcomes[0].second) << "by the withdrawal's task";
}

// Two people on one phone: A's unknown withdrawal holds neither B's changes
// nor B's questions, its evidence is not read while B is signed in, and it
// still holds A's next withdrawal when A is back.
TEST_F(ChangeLedgerTest, AnUnknownChangeBelongsToItsUser) {
    std::string who = "10086";
    ChangeLedger::setSignedInUser([&who] { return who; });
    loseWithdrawal();
    ASSERT_TRUE(out("146").has_value());
    transport->abandonPending();

    who = "20010";
    const std::size_t reads = sent("146");
    ChangeLedger::shared().checkUnknown();
    drain();
    EXPECT_EQ(sent("146"), reads) << "A's evidence read while B is signed in";
    makeClient()->requestGet(kServicePath, {{"OPT", "144"}, {"userId", "20010"}, {"amount", "50"}});
    drain();
    EXPECT_EQ(sent("144"), 2u) << "B's withdrawal goes";
    EXPECT_TRUE(heard.asked.empty()) << "B is not shown A's withdrawal";
    transport->respond(*out("144"), 200, "text/plain", kAccepted);
    drain();

    who = "10086";
    withdraw(makeClient());
    EXPECT_EQ(sent("144"), 2u);
    ASSERT_EQ(heard.asked.size(), 1u);
    EXPECT_NE(heard.asked[0].find("100元"), std::string::npos) << heard.asked[0];
    ChangeLedger::setSignedInUser(nullptr);
}

// The records are read page by page, in whatever order the server keeps
// them, until the list ends (or, newest first, a page lies wholly before the
// send): every record of the amount since the send counts, so a page that
// shows one does not end the read. Only the list's end, read past the margin
// as the first page was, settles it as not done, and a list that never ends
// tells nothing.
TEST_F(ChangeLedgerTest, TheRecordsAreReadPastTheFirstPageInAnyOrder) {
    const double sentMillis = kSignedAt * 1000;
    const auto rows = [](const std::vector<std::pair<const char*, double>>& each) {
        std::string list = "[";
        for (const auto& [amount, millis] : each) {
            if (list.size() > 1) list += ",";
            list += std::string(R"({"amount":")") + amount + R"(","time":{"time":)" + std::to_string(millis) +
                    "}}";
        }
        return list + "]";
    };
    const std::string olderPage = rows({{"50.00", sentMillis - 86400000}, {"70.00", sentMillis - 3600000}});
    const std::string itsPage = rows({{"80.00", sentMillis - 1000}, {"100.00", sentMillis + 2000}});
    struct Case {
        const char* how;
        std::vector<std::string> pages;
        const char* readAt;
        std::optional<bool> done;
    };
    const Case cases[] = {
        {"newest first, on page 2",
         {rows({{"30.00", sentMillis + 5000}}), itsPage, "[]"},
         "2024-05-06 07:08:30",
         true},
        {"newest first, on page 2, a page wholly before the send after it",
         {rows({{"30.00", sentMillis + 5000}}),
          rows({{"100.00", sentMillis + 2000}, {"80.00", sentMillis - 1000}}),
          rows({{"70.00", sentMillis - 3600000}, {"50.00", sentMillis - 86400000}})},
         "2024-05-06 07:08:30",
         true},
        {"oldest first, on the last page",
         {olderPage, olderPage, itsPage, "[]"},
         "2024-05-06 07:08:30",
         true},
        {"not there, past the margin", {olderPage, olderPage, "[]"}, "2024-05-06 07:19:00", false},
        {"not there, within the margin", {olderPage, "[]"}, "2024-05-06 07:10:00", std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        freshLedger();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        withdraw(client);
        moveClocks("2024-05-06 07:08:09", each.readAt);
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
        for (std::size_t page = 0; page < each.pages.size(); ++page) {
            const auto read = out("146");
            ASSERT_TRUE(read.has_value()) << "page " << page + 1 << " was not asked for";
            EXPECT_EQ(transport->request(*read).parameter("currPage"),
                      std::optional(std::to_string(page + 1)));
            transport->respond(*read, 200, "text/plain",
                               R"({"error":"-1","records":{"page":)" + each.pages[page] + "}}");
            drain();
        }
        EXPECT_FALSE(out("146").has_value()) << "read past the end";
        EXPECT_EQ(unsettled().empty(), each.done.has_value());
        if (each.done == false) {
            ASSERT_FALSE(heard.said.empty());
            EXPECT_EQ(heard.said.back(), "上一笔提现未成功，可重新提交");
        }
        transport->abandonPending();
    }

    // A server that never ends the list: after the last page the reader
    // takes, it tells nothing.
    freshLedger();
    serveTime(R"({"time":"2024-05-06 07:08:09"})");
    withdraw(client);
    moveClocks("2024-05-06 07:08:09", "2024-05-06 07:19:00");
    transport->fail(*out("144"), kit::Error::timedOut());
    drain();
    int pages = 0;
    while (const auto read = out("146")) {
        ASSERT_LE(++pages, kMaximumEvidencePages);
        transport->respond(*read, 200, "text/plain",
                           R"({"error":"-1","records":{"page":)" + olderPage + "}}");
        drain();
    }
    EXPECT_EQ(pages, kMaximumEvidencePages);
    EXPECT_EQ(unsettled().size(), 1u);
}

// The file is a journal: each change appends a line, and the whole is written
// anew now and then, so a long session leaves a short file that reads back
// as the ledger it is. A file of the earlier version (one object, its
// entries "out") is read as it was: what was out is unknown.
TEST_F(ChangeLedgerTest, TheFileStaysShortAcrossManyChangesAndAnEarlierVersionsFileIsRead) {
    for (int i = 0; i < 200; ++i) {
        withdraw(client);
        transport->respond(*out("144"), 200, "text/plain", kRefused);
        drain();
    }
    withdraw(client);
    const auto text = kit::files::readFile(ledgerFile());
    ASSERT_TRUE(text.has_value());
    EXPECT_LT(text->size(), 64u * 1024) << "the journal was never written anew";
    transport->abandonPending();
    relaunch();
    ASSERT_EQ(unsettled().size(), 1u) << "the one out when killed";
    EXPECT_FALSE(ChangeLedger::shared().damaged());

    ASSERT_TRUE(kit::files::writeFile(
        ledgerFile(),
        R"({"entries":[{"id":7,"operation":"144","conflict":"balance","userId":"10086",)"
        R"("amount":"300","reference":"","sentAt":1714950489,"onServerClock":true,"state":"out"}]})"));
    relaunch();
    const auto entries = unsettled();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 7u);
    EXPECT_EQ(entries[0].amount, "300");
    EXPECT_EQ(entries[0].state, ChangeLedger::State::Unknown);
    EXPECT_FALSE(ChangeLedger::shared().damaged());
    // A change written down after it is kept beside it.
    ChangeLedger::shared().enter(*changeKindOf("16"),
                                 {{"OPT", "16"}, {"borrowId", "2001"}, {"amount", "50"}});
    ASSERT_EQ(unsettled().size(), 2u);
    const auto second = unsettled().back();
    const auto recorder = ChangeLedger::shared().recorderFor(second.id);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->entered());
    relaunch();
    EXPECT_FALSE(ChangeLedger::shared().damaged()) << *kit::files::readFile(ledgerFile());
    EXPECT_EQ(unsettled().size(), 1u) << "the one never sent is dropped";
}

// An outcome is told where the person can see it. Found while the phone is
// in the background or locked, or with the screen that sent it gone, it waits
// and is told in words that stay and name the send, once the person is back
// past the lock; the screen is not told behind their back (it would close,
// and nothing would be said). Until then its line stays in the file, so a
// kill before the person has read it finds it again at the next launch.
TEST_F(ChangeLedgerTest, AnOutcomeFoundOutOfSightIsKeptUntilThePersonCanSeeIt) {
    const double sentMillis = kSignedAt * 1000;
    const std::string shown =
        R"([{"amount":"100.00","time":{"time":)" + std::to_string(sentMillis + 2000) + "}}]";
    const std::string toldDone = "上一笔提现（100元，05-06 07:08）已提交，请等待审核";
    struct Case {
        const char* how;
        bool inSight;
        bool screenGone;
        std::string rows;
        std::string told;
    };
    const Case cases[] = {
        {"in the background, found done", false, false, shown, toldDone},
        {"with its screen gone, found done", true, true, shown, toldDone},
        {"in the background, still unknown", false, false, "null",
         "上一笔提现（100元，05-06 07:08）结果未知，请勿重复提交，可在提现记录中查看"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        freshLedger();
        bool inSight = true;
        ChangeLedger::setMayTell([&inSight] { return inSight; });
        delegate->outcomes.clear();
        delegate->saysOutcome = [](const ChangeOutcome& outcome) {
            return outcome.kind != ChangeOutcome::Kind::BeingConfirmed;
        };
        auto sender = makeClient();
        withdraw(sender);
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
        ASSERT_EQ(heard.said, std::vector<std::string>{"网络异常，正在确认提现结果…"});
        delegate->outcomes.clear();
        inSight = each.inSight;
        if (each.screenGone) sender->delegate.reset();
        answerRecords(each.rows);
        EXPECT_TRUE(delegate->outcomes.empty()) << "the screen was told out of sight";
        EXPECT_EQ(heard.said.size(), 1u);
        EXPECT_TRUE(heard.done.empty()) << "said in a banner";
        if (!each.inSight) {
            EXPECT_TRUE(heard.told.empty());
            // Killed now, nothing was told: the next launch reads it again.
            const auto kept = kit::files::readFile(ledgerFile());
            ASSERT_TRUE(kept.has_value());
            EXPECT_NE(kept->find("\"sent\":true"), std::string::npos);
            advance(5);
            EXPECT_TRUE(heard.told.empty()) << "told before the person was back";
            inSight = true;
        }
        advance(ChangeLedger::kTellRetrySeconds);
        drain();
        EXPECT_EQ(heard.told, std::vector<std::string>{each.told});
        advance(5);
        EXPECT_EQ(heard.told.size(), 1u) << "told once";
        ChangeLedger::setMayTell(nullptr);
        transport->abandonPending();
    }
}

// With nobody signed in the ledger reads and tells nothing: whoever holds the
// phone is not told another's outcome, and its owner is told at their
// sign-in. An entry that names nobody (an older file's) is whoever signs in's.
TEST_F(ChangeLedgerTest, NobodySignedInReadsAndTellsNothingTheOwnerIsToldAtTheirSignIn) {
    std::string who = "10086";
    ChangeLedger::setSignedInUser([&who] { return who; });
    killedWhileOut();
    relaunch();
    who = "";
    const std::size_t reads = sent("146");
    ChangeLedger::shared().checkUnknown();
    drain();
    EXPECT_EQ(sent("146"), reads) << "read with nobody signed in";
    who = "20010";
    ChangeLedger::shared().checkUnknown();
    drain();
    EXPECT_EQ(sent("146"), reads) << "read for another person";
    // Found while its owner is signed in but cannot see it, and told only to
    // them: not to nobody, nor to another.
    who = "10086";
    bool inSight = false;
    ChangeLedger::setMayTell([&inSight] { return inSight; });
    ChangeLedger::shared().checkUnknown();
    answerRecords(R"([{"amount":"100.00","time":{"time":)" + std::to_string(kSignedAt * 1000 + 2000) + "}}]");
    inSight = true;
    for (const char* other : {"", "20010"}) {
        who = other;
        ChangeLedger::shared().tellKept();
        EXPECT_TRUE(heard.told.empty()) << "told to " << (who.empty() ? "nobody" : who);
    }
    who = "10086";
    ChangeLedger::shared().tellKept();
    ChangeLedger::setMayTell(nullptr);
    EXPECT_EQ(heard.told, std::vector<std::string>{"上一笔提现（100元，05-06 07:08）已提交，请等待审核"});
    wireChangeLedger();
}

// The program ending while a change waits for the server's clock (its stop
// ends that wait, and the device's clock would stand in) sends nothing and
// writes nothing as sent: the next launch says it never went, and holds
// nothing back.
TEST_F(ChangeLedgerTest, AChangeWhoseProgramEndsWhileItWaitsForTheClockIsNeverSent) {
    ScriptedTransport* scripted = &*transport;
    transport->setSynchronousResponder([scripted](const kit::testing::SentRequest& request) {
        if (request.path != "/getDateTime") return std::optional<kit::HttpResult>();
        scripted->stop();
        return std::optional(kit::HttpResult::failure(kit::Error::cancelled()));
    });
    withdraw(client);
    EXPECT_FALSE(out("144").has_value()) << "sent while the program ends";
    transport->abandonPending();
    const auto kept = kit::files::readFile(ledgerFile());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->find("\"sent\":true"), std::string::npos) << *kept;
    relaunch();
    EXPECT_TRUE(unsettled().empty()) << "asked about at every launch after";
    ChangeLedger::shared().checkUnknown();
    ASSERT_EQ(heard.told.size(), 1u);
    EXPECT_NE(heard.told[0].find("未发出"), std::string::npos) << heard.told[0];
}

// The send a confirmation makes is the change's own, whatever its screen
// does: the screen's client cancelling as it is covered or left does not
// cancel it (the server may act on it all the same), and the person's
// confirmation goes even where the screen that asked is gone.
TEST_F(ChangeLedgerTest, AConfirmedSendGoesAndStaysOutWhateverItsScreenDoes) {
    for (const bool screenGone : {false, true}) {
        SCOPED_TRACE(screenGone ? "the screen gone" : "the screen left");
        freshLedger();
        loseWithdrawal();
        transport->abandonPending();
        auto asking = makeClient();
        withdraw(asking);
        ASSERT_EQ(heard.asked.size(), 1u);
        const auto confirm = heard.confirm;
        if (screenGone) asking.reset();
        confirm();
        drain();
        const auto resent = out("144");
        ASSERT_TRUE(resent.has_value()) << "the confirmed send did not go";
        if (asking) asking->cancel();
        drain();
        EXPECT_FALSE(transport->wasCancelled(*resent));
        EXPECT_TRUE(transport->isPending(*resent));
        transport->respond(*resent, 200, "text/plain", kAccepted);
        drain();
        transport->abandonPending();
    }
}

// What the person is asked and told names the action as they would say it,
// and where its outcome can be looked up from where they are.
TEST_F(ChangeLedgerTest, TheQuestionsNameTheActionAsAPersonSaysIt) {
    struct Case {
        const char* operation;
        const char* button;
        const char* ending;
    };
    const Case cases[] = {
        {"21", "仍要发布借款", "仍要发布借款吗？"},
        {"26", "仍要申请VIP", "仍要申请VIP吗？"},
        {"34", "仍要竞拍", "仍要竞拍吗？"},
        {"43", "仍要申请债权转让", "可在收款中的理财标中查看。仍要申请债权转让吗？"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.operation);
        freshLedger();
        kit::Parameters parameters{{"OPT", each.operation},
                                   {"userId", "10086"},
                                   {"amount", "100"},
                                   {"creditorId", "5"},
                                   {"invest_id", "9"}};
        client->requestGet(kServicePath, parameters);
        drain();
        ASSERT_TRUE(out(each.operation).has_value());
        transport->fail(*out(each.operation), kit::Error::timedOut());
        drain();
        transport->abandonPending();
        kit::Parameters again = parameters;
        makeClient()->requestGet(kServicePath, again);
        drain();
        ASSERT_EQ(heard.go.size(), 1u);
        EXPECT_EQ(heard.go[0], each.button);
        EXPECT_TRUE(heard.asked[0].ends_with(each.ending)) << heard.asked[0];
        transport->abandonPending();
    }
}

// However often the person goes past an unknown outcome, the unknown ones of
// a kind stay few: past the bound, the next is refused in words until the
// records settle some, so no read has to tell a hundred apart.
TEST_F(ChangeLedgerTest, UnknownOutcomesOfAKindStayFew) {
    loseWithdrawal();
    for (std::size_t i = 1; i < ChangeLedger::kMostUnknownOfAKind; ++i) {
        withdraw(makeClient());
        ASSERT_EQ(heard.asked.size(), i);
        heard.confirm();
        drain();
        ASSERT_TRUE(out("144").has_value());
        transport->fail(*out("144"), kit::Error::timedOut());
        drain();
    }
    ASSERT_EQ(unsettled().size(), ChangeLedger::kMostUnknownOfAKind);
    const std::size_t sends = sent("144");
    withdraw(makeClient());
    EXPECT_EQ(heard.asked.size(), ChangeLedger::kMostUnknownOfAKind - 1) << "asked past the bound";
    EXPECT_EQ(sent("144"), sends);
    ASSERT_FALSE(heard.said.empty());
    EXPECT_EQ(heard.said.back(), "结果未知的提现过多，请先在提现记录中确认后再提交");
    transport->abandonPending();
}

// At launch the file is read off the main loop: until it is in, a change that
// could go twice waits, in words, and a check asked for meanwhile runs once
// it is.
TEST_F(ChangeLedgerTest, TheFileIsReadOffTheMainLoopAndChangesWaitForIt) {
    killedWhileOut();
    ChangeLedger::forgetInMemory();
    listen();
    ChangeLedger::shared().checkUnknown();
    EXPECT_FALSE(out("146").has_value()) << "read before the file was in";
    withdraw(makeClient());
    EXPECT_EQ(sent("144"), 1u) << "sent before the file was in";
    ASSERT_FALSE(heard.said.empty());
    EXPECT_EQ(heard.said.back(), "正在读取本机提交记录，提现未发出，请稍后重试");
    EXPECT_TRUE(out("146").has_value()) << "the check asked for meanwhile";
    withdraw(makeClient());
    EXPECT_EQ(sent("144"), 1u);
    EXPECT_EQ(heard.asked.size(), 1u);
    transport->abandonPending();
}

// A withdrawal the service took is kept past the margin while one of its
// kind stays unknown, across a launch: its record, in the unknown one's
// window, is never taken for that one, however late the read. Here the only
// record is the second withdrawal's, so the first was not done.
TEST_F(ChangeLedgerTest, AnAcceptedChangeIsKeptWhileOneOfItsKindIsUnknown) {
    loseWithdrawal();
    transport->abandonPending();
    moveClocks("2024-05-06 07:08:09", "2024-05-06 07:08:39");
    withdraw(makeClient());
    ASSERT_EQ(heard.asked.size(), 1u);
    heard.confirm();
    drain();
    ASSERT_TRUE(out("144").has_value());
    transport->respond(*out("144"), 200, "text/plain", kAccepted);
    drain();
    transport->abandonPending();
    moveClocks("2024-05-06 07:08:39", "2024-05-06 07:20:09");
    relaunch();
    ChangeLedger::shared().checkUnknown();
    answerRecords(R"([{"amount":"100.00","time":{"time":)" + std::to_string((kSignedAt + 31) * 1000) + "}}]");
    EXPECT_TRUE(unsettled().empty());
    EXPECT_EQ(heard.told, std::vector<std::string>{"上一笔提现（100元，05-06 07:08）未成功，可重新提交"});
}

}  // namespace
}  // namespace change_ledger_test
}  // namespace mw
