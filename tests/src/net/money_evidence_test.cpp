// How the ledger settles a lost tender or repayment by what the server shows,
// why a tender is never found done by its bid's records, and why a lost bid
// on a transfer or its raise waits for the person.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace money_evidence_test {
namespace {

using kit::Json;

// The server's clock when the change is signed (1714950489 s), and when its
// evidence is read: soon after, before the margin has passed, after it.
constexpr const char* kSignedAt = "2024-05-06 07:08:09";
constexpr double kSentMillis = 1714950489000.0;
// The device's clock as the change is signed: the server's time bears out.
constexpr double kDeviceAtSigning = kSentMillis / 1000;
constexpr const char* kSoon = "2024-05-06 07:08:30";
constexpr const char* kWithinMargin = "2024-05-06 07:17:00";
constexpr const char* kPastMargin = "2024-05-06 07:19:00";

// A change that moves money, the read its evidence is, and what that read
// must carry.
struct Kind {
    const char* name;
    kit::Parameters change;
    const char* read;
    kit::Parameters asked;
    const char* doneText;
};

const Kind kTender{"tender",
                   {{"OPT", "16"},
                    {"body", ""},
                    {"amount", "300"},
                    {"borrowId", "2001"},
                    {"rateIncrease", ""},
                    {"dealPwd", ""},
                    {"userId", "10086"}},
                   "40",
                   {{"id", "10086"}, {"currPage", "1"}},
                   "投标成功"};
const Kind kRepayment{
    "repayment",
    {{"OPT", "89"}, {"body", ""}, {"billId", "7003"}, {"payAmount", "1000.00"}, {"id", "10086"}},
    "88",
    {{"billId", "7003"}, {"id", "10086"}},
    "还款成功"};

// The lender's tenders: rows of a bid, money and time.
Json tenderRow(const Json& bid, const char* money, double millis) {
    return {{"invest_amount", money},
            {"time", {{"time", millis}}},
            {"transfer_status", 0},
            {"bid_id", bid},
            {"title", "个人消费周转借款"}};
}
std::string tenders(const std::vector<Json>& rows) {
    return Json{{"error", "-1"}, {"msg", ""}, {"totalNum", rows.size()}, {"list", Json(rows)}}.dump();
}

// The statement of bill 7003, due on the second of its loan's monthly periods.
constexpr double kFirstDue = 1714492800000.0;
constexpr double kBillDue = kFirstDue + 30 * 86400000.0;
Json period(const Json& status, double due) {
    Json row{{"title", "个人消费周转借款"},
             {"current_pay_amount", "1000.00"},
             {"repayment_time", {{"time", due}}}};
    if (!status.is_null()) row["status"] = status;
    return row;
}
std::string statement(const std::vector<Json>& periods,
                      const Json& bill = {{"current_pay_amount", "1000.00"},
                                          {"repayment_time", {{"time", kBillDue}}}}) {
    return Json{{"error", "-1"},
                {"platformName", "平台"},
                {"hotline", "400-000-0000"},
                {"page", {{"page", Json(periods)}}},
                {"billDetail", bill}}
        .dump();
}

class MoneyEvidenceTest : public testing::NetTestCase {
  protected:
    MoneyEvidenceTest() { launch(); }
    // Whose changes the ledger reads back.
    const std::shared_ptr<testing::TestSession> session =
        testing::installTestSession(testing::userWithId("10086"));

    // A launch with no change out, the device's clock at the send's time.
    void launch() {
        clock().set(kDeviceAtSigning);
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        listen();
    }
    // The ledger as a launch reads it, speaking to `said`, `done` and `asked`.
    void listen() {
        said.clear();
        done.clear();
        asked.clear();
        auto& voice = ChangeLedger::shared().voice;
        voice.say = [this](const std::string& text) { said.push_back(text); };
        voice.sayDone = [this](const std::string& text) { done.push_back(text); };
        voice.confirm = [this](const std::string&, const std::string& message, const std::string&,
                               std::function<void()>, std::function<void()>) { asked.push_back(message); };
    }

    std::string lastOperation() const { return transport->last().parameter("OPT").value_or(""); }
    // Whether a request of `operation` went from the `since`-th request on.
    bool went(const std::string& operation, std::size_t since) const {
        for (std::size_t i = since; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == operation) return true;
        }
        return false;
    }
    void send(const std::shared_ptr<NetWorkClient>& from, kit::Parameters change) {
        from->requestGet(kServicePath, change);
        drain();
    }
    // Sends the change signed at kSignedAt and loses its reply; the reads
    // that follow are signed at `readAt`.
    void sendAndLose(const kit::Parameters& change, const std::string& readAt) {
        serveTime(std::string(R"({"time":")") + kSignedAt + "\"}");
        const std::size_t sending = transport->count();
        send(client, change);
        ASSERT_EQ(transport->count(), sending + 1);
        moveClocks(kSignedAt, readAt);
        transport->fail(sending, kit::Error::timedOut());
        drain();
    }

    std::vector<std::string> said;
    std::vector<std::string> done;
    std::vector<std::string> asked;
    std::shared_ptr<NetWorkClient> client = makeClient();
};

// What each read shows: the change done (the sending screen hears the
// accepted reply it never got), not done (only once the read is past the
// margin), or nothing yet. A tender's bid lists the person's tender robot's
// tenders beside their own, so a tender on the bid since the send (or a
// moment before it, by a clock behind the time host's) may be either, and
// only none shows anything: that it was not done. Settled either way, the
// next change goes at once; unsettled, it waits for the person.
TEST_F(MoneyEvidenceTest, ALostTenderOrRepaymentIsSettledByWhatItsReadShows) {
    struct Case {
        const Kind& kind;
        const char* how;
        std::string reply;
        const char* readAt;
        std::optional<bool> done;
    };
    const Case cases[] = {
        {kTender, "on the bid since the send", tenders({tenderRow("2001", "300.00", kSentMillis + 2000)}),
         kSoon, std::nullopt},
        {kTender, "on the bid since the send, past the margin",
         tenders({tenderRow("2001", "300.00", kSentMillis + 2000)}), kPastMargin, std::nullopt},
        {kTender, "the bid's id sent as a number, past the margin",
         tenders({tenderRow(2001, "300.00", kSentMillis + 2000)}), kPastMargin, std::nullopt},
        // 300 shares of 10 yuan.
        {kTender, "sold in shares: recorded as their money, past the margin",
         tenders({tenderRow("2001", "3000.00", kSentMillis + 2000)}), kPastMargin, std::nullopt},
        {kTender, "on the bid 30 s before the send, past the margin",
         tenders({tenderRow("2001", "300.00", kSentMillis - 30000)}), kPastMargin, std::nullopt},
        {kTender, "only an hour older one on the bid, past the margin",
         tenders({tenderRow("2001", "300.00", kSentMillis - 3600000)}), kPastMargin, false},
        {kTender, "another bid since the send, past the margin",
         tenders({tenderRow("2002", "300.00", kSentMillis + 2000)}), kPastMargin, false},
        {kTender, "not there, read within the margin", tenders({}), kWithinMargin, std::nullopt},
        {kTender, "not there, read past the margin", tenders({}), kPastMargin, false},
        // A read that cannot show it settles nothing, past the margin too.
        {kTender, "the list unreadable", R"({"error":"-1","totalNum":1,"list":"none"})", kPastMargin,
         std::nullopt},
        {kTender, "the list null", R"({"error":"-1","totalNum":1,"list":null})", kPastMargin, std::nullopt},
        {kTender, "the list under another name", R"({"error":"-1","totalNum":1,"rows":[]})", kPastMargin,
         std::nullopt},

        {kRepayment, "its period repaid", statement({period(1, kFirstDue), period(1, kBillDue)}), kSoon,
         true},
        {kRepayment, "its period repaid late", statement({period(-2, kFirstDue), period("2", kBillDue)}),
         kSoon, true},
        {kRepayment, "another period repaid, its own not",
         statement({period(1, kFirstDue), period(-1, kBillDue)}), kSoon, std::nullopt},
        {kRepayment, "unpaid, read within the margin", statement({period(-1, kBillDue)}), kWithinMargin,
         std::nullopt},
        {kRepayment, "overdue and unpaid, read past the margin", statement({period(-2, kBillDue)}),
         kPastMargin, false},
        {kRepayment, "its period without a status", statement({period(nullptr, kBillDue)}), kPastMargin,
         std::nullopt},
        // Nothing to tell its period by, not even a repaid one without a date.
        {kRepayment, "no bill in the statement",
         statement({period(1, kBillDue), Json{{"status", 1}, {"repayment_time", nullptr}}}, nullptr),
         kPastMargin, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.kind.name) + ": " + each.how);
        launch();
        const std::string operation = each.kind.change.at("OPT");
        ASSERT_NO_FATAL_FAILURE(sendAndLose(each.kind.change, each.readAt));
        ASSERT_EQ(lastOperation(), each.kind.read) << "no evidence was asked for";
        for (const auto& [key, value] : each.kind.asked)
            EXPECT_EQ(transport->last().parameter(key), value) << key;
        transport->respondLast(200, "text/plain", each.reply);
        drain();
        // A page with rows that leave it open is followed by the next: here
        // the end of the list.
        if (lastOperation() == each.kind.read && transport->isPending(transport->count() - 1)) {
            EXPECT_EQ(transport->last().parameter("currPage"), std::optional<std::string>("2"));
            transport->respondLast(200, "text/plain", tenders({}));
            drain();
        }

        // Found done, an entry stays as accepted, so that its record is not
        // taken for another's.
        const bool settled = ChangeLedger::shared().unknownOf(operation, "10086").empty();
        EXPECT_EQ(settled, each.done.has_value());
        if (each.done == true) {
            EXPECT_TRUE(delegate->lastOutcomeIs(ChangeOutcome::Kind::FoundDone, each.kind.doneText));
            EXPECT_EQ(done, std::vector<std::string>{each.kind.doneText}) << "said where the screen did not";
        } else if (each.done == false) {
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said.back(), change_words::notDone(*changeKindOf(operation)));
        }
        const std::size_t before = transport->count();
        send(makeClient(), each.kind.change);
        EXPECT_EQ(went(operation, before), settled);
        EXPECT_EQ(asked.size(), settled ? 0u : 1u);
        transport->abandonPending();
    }
}

// No read shows a user's own bid on a transfer by what the bid or its raise
// carries, so neither is read back: it stays unknown across launches. Within
// the margin the next money change waits for the person to confirm it; past
// it, since nothing will ever settle it, it holds only a bid on the same
// right, and other money goes.
TEST_F(MoneyEvidenceTest, ALostBidOnATransferOrItsRaiseWaitsForThePerson) {
    const kit::Parameters changes[] = {
        {{"OPT", "34"},
         {"body", ""},
         {"creditorId", "9001"},
         {"id", "10086"},
         {"amount", "950"},
         {"dealPwd", ""}},
        {{"OPT", "58"}, {"body", ""}, {"id", "10086"}, {"sign", "ts-8302"}, {"NewBid", "5200"}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.at("OPT"));
        launch();
        const std::size_t before = transport->count();
        ASSERT_NO_FATAL_FAILURE(sendAndLose(change, kWithinMargin));
        ChangeLedger::forgetInMemory();
        listen();
        ChangeLedger::shared().checkUnknown();
        drain();
        EXPECT_EQ(transport->count(), before + 1) << "only the change went";
        const auto entries = ChangeLedger::shared().entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].state, ChangeLedger::State::Unknown);

        send(makeClient(), kTender.change);
        EXPECT_EQ(transport->count(), before + 1) << "the tender waits";
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("可能已成功"), std::string::npos) << asked[0];
        EXPECT_NE(asked[0].find("仍要投标吗？"), std::string::npos) << asked[0];

        advance(ChangeLedger::kSettleMargin);
        send(makeClient(), kTender.change);
        EXPECT_EQ(transport->count(), before + 2) << "past the margin other money goes";
        transport->respondLast(200, "text/plain", R"({"error":"1","msg":"可用余额不足"})");
        drain();
        send(makeClient(), change);
        EXPECT_EQ(transport->count(), before + 2) << "the same bid still waits";
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_EQ(ChangeLedger::shared().entries().size(), 1u);
        transport->abandonPending();
    }
}

}  // namespace
}  // namespace money_evidence_test
}  // namespace mw
