// How a lost withdrawal is told from the records: only a record that is this
// withdrawal settles it as done, only records all of which are other known
// withdrawals' settle it as not done, and a clock that cannot be trusted
// settles nothing.

#include "net/change_evidence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/date_format.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace change_evidence_test {
namespace {

using kit::Json;

constexpr const char* kAccepted = R"({"error":"-1","msg":"提现申请已提交，请等待审核"})";
constexpr const char* kDone = "done";
constexpr const char* kNotDone = "not done";
constexpr const char* kUnknown = "unknown";
constexpr double kDay = 86400;
// Reads after the send: soon, and once the margin has passed.
constexpr double kSoon = 120;
constexpr double kPastMargin = ChangeLedger::kSettleMargin + 51;

// A withdrawal record of `amount`, stamped `seconds` on the records' clock.
Json record(const char* amount, double seconds) {
    return {{"amount", amount}, {"time", {{"time", seconds * 1000}}}, {"status", 0}};
}
std::string records(const Json& rows) {
    return Json{{"error", "-1"}, {"records", {{"page", rows}}}}.dump();
}

// The device's clock and the records' are right; the host that answers the
// time fetch may be off them, as may the one a later read is signed by.
class ChangeEvidenceTest : public testing::NetTestCase {
  protected:
    const std::shared_ptr<testing::TestSession> session =
        testing::installTestSession(testing::userWithId("10086"));
    ChangeEvidenceTest() { launch(); }

    // A launch on a sandbox that never held a change.
    void launch() {
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        listen();
        drain();
    }
    // The ledger as the next launch reads it, once read.
    void relaunch() {
        ChangeLedger::forgetInMemory();
        listen();
        drain();
    }
    void listen() {
        told.clear();
        auto& voice = ChangeLedger::shared().voice;
        voice.tell = [this](const std::string& text) { told.push_back(text); };
        voice.confirm = [this](const std::string&, const std::string&, const std::string&,
                               std::function<void()> again,
                               std::function<void()>) { confirm = std::move(again); };
    }

    // The time fetch answered `offset` seconds off the device's clock, or not
    // at all.
    void timeHostOff(std::optional<double> offset = 0.0) {
        if (!offset) return serveTime("{}");
        serveTime(R"({"time":")" +
                  kit::formatDate(clock().now() + *offset, "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8()) +
                  "\"}");
    }

    std::size_t sent(const std::string& operation) const {
        std::size_t count = 0;
        for (const auto& request : transport->requests()) count += request.parameter("OPT") == operation;
        return count;
    }
    std::optional<std::size_t> out(const std::string& operation) const {
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->isPending(i) && transport->request(i).parameter("OPT") == operation) return i;
        }
        return std::nullopt;
    }

    // Sends a withdrawal of `amount` from a screen of its own, going past an
    // unknown one where the person is asked (`answerReads`: the records read
    // meanwhile show nothing; else they stay out). Answers its task.
    std::shared_ptr<kit::DataTask> withdraw(const std::string& amount, bool answerReads = true) {
        confirm = nullptr;
        const auto screen = makeClient();
        screens.push_back(screen);
        auto task = screen->requestGet(
            kServicePath, {{"OPT", "144"}, {"userId", "10086"}, {"amount", amount}, {"bankNo", "6222"}});
        drain();
        // The retry the person reaches reads the records first.
        if (answerReads) answerRecords(Json::array());
        // Asked first, the send the person confirms is the task the tap made.
        if (confirm) {
            confirm();
            drain();
        }
        return task;
    }
    // A launch, a withdrawal of 100 sent (at `sentAt`, by `task`) and its
    // reply lost, read past the margin, the clocks agreeing.
    void loseWithdrawalReadPastTheMargin(double& sentAt, std::shared_ptr<kit::DataTask>& task) {
        launch();
        delegate->outcomes.clear();
        sentAt = clock().now();
        timeHostOff();
        task = withdraw("100");
        ASSERT_NE(task, nullptr);
        advance(kPastMargin);
        timeHostOff();
        lose();
    }
    // Loses the newest withdrawal's reply.
    void lose() {
        const auto change = out("144");
        ASSERT_TRUE(change.has_value());
        transport->fail(*change, kit::Error::timedOut());
        drain();
    }
    // Answers every read of the records that is out: its first page holds
    // `rows`, the pages after it none.
    void answerRecords(const Json& rows) {
        answerRecords(
            [&rows](std::size_t page) { return page == 1 ? records(rows) : records(Json::array()); });
    }
    void answerRecords(const std::function<std::string(std::size_t page)>& body) {
        while (const auto read = out("146")) {
            const std::size_t page =
                std::stoul(transport->request(*read).parameter("currPage").value_or("0"));
            transport->respond(*read, 200, "text/plain", body(page));
            drain();
        }
    }
    // How many reads of the records started (their first page) from the
    // `since`-th request on.
    std::size_t readsStarted(std::size_t since) const {
        std::size_t count = 0;
        for (std::size_t i = since; i < transport->count(); ++i) {
            const auto& request = transport->request(i);
            count += request.parameter("OPT") == "146" && request.parameter("currPage") == "1";
        }
        return count;
    }

    // How the lost withdrawal of `task` stands.
    std::string outcome(const std::shared_ptr<kit::DataTask>& task) const {
        for (auto it = delegate->outcomes.rbegin(); it != delegate->outcomes.rend(); ++it) {
            if (it->second != task) continue;
            if (it->first.kind == ChangeOutcome::Kind::FoundDone) return kDone;
            if (it->first.kind == ChangeOutcome::Kind::FoundNotDone) return kNotDone;
            break;
        }
        return ChangeLedger::shared().unknownOf("144", "10086").empty() ? "settled unheard" : kUnknown;
    }

    std::vector<std::string> told;
    std::function<void()> confirm;
    // The screens that sent, kept as a screen on show keeps its client.
    std::vector<std::shared_ptr<NetWorkClient>> screens;
};

// The time a withdrawal is signed with comes from the host that answers the
// time fetch; its records are stamped by another clock. A record a few
// seconds behind the send is still the withdrawal; one made long after it is
// not. A send or a read whose time the device's clock does not bear out
// settles nothing, done or not done: the time fetch a day behind would take
// an earlier record of the day for it, a year ahead would miss the one it
// made. Within the tolerance, a record of an earlier withdrawal the service
// accepted is not taken for it.
TEST_F(ChangeEvidenceTest, ALostWithdrawalIsSettledOnlyByClocksThatAgree) {
    struct Case {
        const char* how;
        // The time host off the records' clock at the send and at the read
        // (nothing: it gave no time).
        std::optional<double> atSend;
        std::optional<double> atRead;
        // A withdrawal of the amount accepted this many seconds before.
        std::optional<double> acceptedBefore;
        // The records of the amount, seconds from the send on the records' clock.
        std::vector<double> rows;
        double readAfter;
        const char* outcome;
    };
    const Case cases[] = {
        {"the records' clock 2 s behind the time host", 0.0, 0.0, std::nullopt, {-2}, kPastMargin, kDone},
        {"the records' clock 5 s behind the time host", 0.0, 0.0, std::nullopt, {-5}, kSoon, kDone},
        {"the records' clock right, nothing recorded", 0.0, 0.0, std::nullopt, {}, kPastMargin, kNotDone},
        // Nothing on its way reaches the server past the margin: a record of
        // the amount an hour on is another's doing (the web's, another
        // phone's).
        {"a record of the amount an hour after the send", 0.0, 0.0, std::nullopt, {3600}, 3700, kNotDone},
        {"the time host 60 s behind, an earlier withdrawal accepted 30 s before",
         -60.0,
         -60.0,
         30.0,
         {-30},
         kSoon,
         kUnknown},
        {"the time host a day behind, an earlier withdrawal that day",
         -kDay,
         -kDay,
         std::nullopt,
         {-3 * 3600.0},
         kPastMargin,
         kUnknown},
        {"the time host a day behind at the send only, a withdrawal of the amount a day before",
         -kDay,
         0.0,
         std::nullopt,
         {10 - kDay},
         kSoon,
         kUnknown},
        {"the time host a year ahead, the withdrawal recorded",
         365 * kDay,
         365 * kDay,
         std::nullopt,
         {1},
         kPastMargin,
         kUnknown},
        {"the read's time a day behind", 0.0, -kDay, std::nullopt, {1}, kSoon, kUnknown},
        {"no time at the send, the read's clocks agreeing",
         std::nullopt,
         0.0,
         std::nullopt,
         {1},
         kSoon,
         kDone},
        {"no time at the send nor at the read",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {1},
         kSoon,
         kUnknown},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        launch();
        delegate->outcomes.clear();
        if (each.acceptedBefore) {
            timeHostOff(each.atSend);
            ASSERT_NE(withdraw("100"), nullptr);
            transport->respond(*out("144"), 200, "text/plain", kAccepted);
            drain();
            advance(*each.acceptedBefore);
        }
        const double sentAt = clock().now();
        timeHostOff(each.atSend);
        const auto task = withdraw("100");
        ASSERT_NE(task, nullptr);
        advance(each.readAfter);
        timeHostOff(each.atRead);
        ASSERT_NO_FATAL_FAILURE(lose());
        Json rows = Json::array();
        for (const double at : each.rows) rows.push_back(record("100.00", sentAt + at));
        answerRecords(rows);
        EXPECT_EQ(outcome(task), each.outcome);
        transport->abandonPending();
    }
}

// W1's reply is lost, and the person goes past it to send W2 of the same
// amount. W2's record is W2's: alone it never shows W1 done, whether the
// service has answered W2 yet or not, and past the margin, W2 accepted and
// nothing else recorded, W1 was not done. A second record of the amount is
// W1's. W2 accepted only once the records were being read may not be in
// them, nor one sent late in W1's window: the one record there may be W1's.
TEST_F(ChangeEvidenceTest, AConfirmedWithdrawalsRecordIsNotTakenForTheLostOne) {
    enum class Accepted { BeforeTheRead, WhileTheReadIsOut, NotYet };
    struct Case {
        const char* how;
        // Seconds from W1's send.
        std::vector<double> rows;
        double secondAt;
        double readAfter;
        Accepted accepted;
        const char* outcome;
    };
    const Case cases[] = {
        {"only W2's record, soon", {31}, 30, kSoon, Accepted::BeforeTheRead, kUnknown},
        {"only W2's record, W2 still out", {31}, 30, kSoon, Accepted::NotYet, kUnknown},
        {"only W2's record, past the margin", {31}, 30, kPastMargin, Accepted::BeforeTheRead, kNotDone},
        {"W1's and W2's", {31, 1}, 30, kSoon, Accepted::BeforeTheRead, kDone},
        // The records' clock up to the tolerance ahead: W2's record may lie
        // past the last moment W1's could, and explains none before it.
        {"W1's, and W2's sent late and stamped past W1's",
         {1, 665},
         590,
         kPastMargin,
         Accepted::BeforeTheRead,
         kUnknown},
        {"one record, W2 sent once the read was out",
         {1},
         kPastMargin,
         kPastMargin,
         Accepted::WhileTheReadIsOut,
         kUnknown},
        {"one record, W2 accepted only once the read was out",
         {1},
         400,
         kPastMargin,
         Accepted::WhileTheReadIsOut,
         kUnknown},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        launch();
        delegate->outcomes.clear();
        const double sentAt = clock().now();
        timeHostOff();
        const auto first = withdraw("100");
        ASSERT_NE(first, nullptr);
        ASSERT_NO_FATAL_FAILURE(lose());
        answerRecords(Json::array());
        ASSERT_EQ(outcome(first), kUnknown);

        const auto sendSecond = [&](bool answerReads) {
            timeHostOff();
            const std::size_t before = sent("144");
            withdraw("100", answerReads);
            ASSERT_EQ(sent("144"), before + 1) << "W2 was not sent";
        };
        const auto accept = [&] {
            transport->respond(*out("144"), 200, "text/plain", kAccepted);
            drain();
        };
        const auto read = [&] {
            timeHostOff();
            ChangeLedger::shared().checkUnknown();
            drain();
            ASSERT_TRUE(out("146").has_value());
        };
        if (each.secondAt < each.readAfter) {
            advance(each.secondAt);
            ASSERT_NO_FATAL_FAILURE(sendSecond(true));
            if (each.accepted == Accepted::BeforeTheRead) accept();
            advance(each.readAfter - each.secondAt);
            ASSERT_NO_FATAL_FAILURE(read());
        } else {
            advance(each.readAfter);
            ASSERT_NO_FATAL_FAILURE(read());
            ASSERT_NO_FATAL_FAILURE(sendSecond(false));
        }
        if (each.accepted == Accepted::WhileTheReadIsOut) accept();
        Json rows = Json::array();
        for (const double at : each.rows) rows.push_back(record("100.00", sentAt + at));
        rows.push_back(record("70.00", sentAt + 40));
        answerRecords(rows);
        EXPECT_EQ(outcome(first), each.outcome);
        transport->abandonPending();
    }
}

// The records come newest first: a page all of whose records are older than
// any record of the send could be ends the read, however long the list. A
// list that shows itself oldest first is read to its end; one that never
// reaches records that old stops at the bound and tells nothing, even where
// its first page holds a record of the amount.
TEST_F(ChangeEvidenceTest, TheRecordsAreReadUntilTheyAreOlderThanTheSend) {
    struct Case {
        const char* how;
        // Pages of records (amount, seconds from the send); the last repeats
        // for every page past it.
        std::vector<std::vector<std::pair<const char*, double>>> pages;
        std::size_t pagesRead;
        const char* outcome;
    };
    const std::vector<std::pair<const char*, double>> older = {{"80.00", -3600}, {"90.00", -7200}};
    const Case cases[] = {
        {"newest first: the second page is older",
         {{{"50.00", 100}, {"70.00", 50}}, older, older},
         2,
         kNotDone},
        {"newest first: the first page is older", {older, older}, 1, kNotDone},
        {"oldest first: read to its end",
         {{{"90.00", -7200}, {"80.00", -3600}}, {{"100.00", 1}}, {}},
         3,
         kDone},
        {"never older than the send", {{{"50.00", 2}, {"100.00", 1}}}, kMaximumEvidencePages, kUnknown},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        double sentAt = 0;
        std::shared_ptr<kit::DataTask> task;
        ASSERT_NO_FATAL_FAILURE(loseWithdrawalReadPastTheMargin(sentAt, task));
        std::size_t pages = 0;
        while (const auto read = out("146")) {
            ASSERT_LT(pages, std::size_t(kMaximumEvidencePages)) << "read past the bound";
            EXPECT_EQ(transport->request(*read).parameter("currPage"), std::to_string(pages + 1));
            Json rows = Json::array();
            for (const auto& [amount, at] : each.pages[std::min(pages, each.pages.size() - 1)])
                rows.push_back(record(amount, sentAt + at));
            ++pages;
            transport->respond(*read, 200, "text/plain", records(rows));
            drain();
        }
        EXPECT_EQ(pages, each.pagesRead);
        EXPECT_EQ(outcome(task), each.outcome);
    }
}

// Three withdrawals out when the application ended, two of one amount: the
// next launch reads the records once for all three. The record of the third's
// amount is the third; the one record of the others' amount may be either's,
// so both stay unknown, though a record made between two pages pushes it onto
// the second as well.
TEST_F(ChangeEvidenceTest, UnknownWithdrawalsOfOneUserShareOneRead) {
    const double sentAt = clock().now();
    for (const char* amount : {"100", "100", "50"}) {
        SCOPED_TRACE(amount);
        timeHostOff();
        withdraw(amount);
        ASSERT_NO_FATAL_FAILURE(lose());
        transport->abandonPending();
        advance(10);
    }
    relaunch();
    ASSERT_EQ(ChangeLedger::shared().unknownOf("144", "10086").size(), 3u);
    const std::size_t before = transport->count();
    timeHostOff();
    ChangeLedger::shared().checkUnknown();
    drain();
    const std::vector<Json> pages = {
        Json::array({record("50.00", sentAt + 21), record("100.00", sentAt + 1)}),
        Json::array({record("100.00", sentAt + 1), record("80.00", sentAt - 3600)}),
        Json::array({record("70.00", sentAt - 7200)}),
    };
    answerRecords([&pages](std::size_t page) { return records(pages.at(page - 1)); });
    EXPECT_EQ(readsStarted(before), 1u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("提现（50元"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(changeKindOf("144")->foundDoneTail), std::string::npos) << told[0];
    EXPECT_EQ(ChangeLedger::shared().unknownOf("144", "10086").size(), 2u);
}

// A reply that holds the records in another shape, or records that cannot be
// read, shows neither the withdrawal nor that it is not there.
TEST_F(ChangeEvidenceTest, RecordsOfAnotherShapeTellNothing) {
    const struct {
        const char* how;
        std::function<std::string(double sentAt)> body;
    } cases[] = {
        {"the records a list", [](double) { return std::string(R"({"error":"-1","records":[]})"); }},
        {"the page null", [](double) { return std::string(R"({"error":"-1","records":{"page":null}})"); }},
        {"rows that are no records",
         [](double) {
             return records(Json::array({1, "x", nullptr}));
         }},
        {"a record of the amount without a time",
         [](double) {
             return records(Json::array({Json{{"amount", "100.00"}}}));
         }},
        {"a record of the amount whose time is text",
         [](double) {
             return records(Json::array({Json{{"amount", "100.00"}, {"time", {{"time", "soon"}}}}}));
         }},
        {"a record since the send without an amount",
         [](double sentAt) {
             return records(Json::array({Json{{"time", {{"time", (sentAt + 1) * 1000}}}}}));
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        double sentAt = 0;
        std::shared_ptr<kit::DataTask> task;
        ASSERT_NO_FATAL_FAILURE(loseWithdrawalReadPastTheMargin(sentAt, task));
        answerRecords(
            [&](std::size_t page) { return page == 1 ? each.body(sentAt) : records(Json::array()); });
        EXPECT_EQ(outcome(task), kUnknown);
        transport->abandonPending();
    }
}

}  // namespace
}  // namespace change_evidence_test
}  // namespace mw
