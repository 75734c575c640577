#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "net/change_evidence.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace record_evidence_test {
namespace {

// 2024-05-06 07:08:09 at GMT+8, when every change here is signed.
constexpr const char* kSentAt = "2024-05-06 07:08:09";
constexpr double kSentMillis = 1714950489.0 * 1000;
// Reads 531 s and 651 s after the send: within the margin and past it.
constexpr const char* kWithinMargin = "2024-05-06 07:17:00";
constexpr const char* kPastMargin = "2024-05-06 07:19:00";

constexpr const char* kDone = "done";
constexpr const char* kUnknown = "unknown";
constexpr const char* kNotDone = "not done";

std::int64_t millisSinceSend(double seconds) {
    return static_cast<std::int64_t>(kSentMillis + seconds * 1000);
}

// Rows of the three lists: a receivable, an offer, an over-limit application.
kit::Json receivable(const kit::Json& id, const kit::Json& transferStatus) {
    return {{"id", id}, {"transfer_status", transferStatus}};
}
kit::Json offer(const char* signId, const char* sign, const kit::Json& status) {
    return {{"signId", signId}, {"sign", sign}, {"status", status}};
}
kit::Json application(const kit::Json& amount, const kit::Json& time) {
    return {{"amount", amount}, {"time", time}, {"status", 0}};
}
kit::Json madeAt(double secondsSinceSend) {
    return {{"time", millisSinceSend(secondsSinceSend)}};
}

// A record change as its screen sends it, the read that shows it, and lists
// of that read: those that show this send, those that come close but hold
// another record or another state, and those that may show it or another's
// doing.
struct Kind {
    const char* operation;
    kit::Parameters request;
    const char* read;
    // The user whose list the read asks for, where the change names one.
    std::optional<std::string> reader;
    std::vector<kit::Json> shown;
    std::vector<kit::Json> close;
    std::vector<kit::Json> unclear;
};

// A list of one row is written as Json::array: to one compiler `{row}` is a
// copy of the row, to another a list holding it.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"43",
         {{"OPT", "43"},
          {"body", ""},
          {"invest_id", "3101"},
          {"id", "10086"},
          {"transferTitle", "个人消费周转借款债权转让"},
          {"transferBP", "5000"},
          {"transferWay", "2"},
          {"transferReason", "急需资金周转"},
          {"transferPeriods", "3"},
          {"assigneeName", ""}},
         "42",
         "10086",
         // Being transferred, and transferred out later.
         {{receivable(3102, 0), receivable(3101, 1)}, kit::Json::array({receivable("3101", "-1")})},
         {{receivable(3102, 1), receivable(3101, 0)}, kit::Json::array({receivable(3101, 2)})},
         {}},
        {"59",
         {{"OPT", "59"}, {"body", ""}, {"sign", "ts-8304"}},
         "53",
         std::nullopt,
         // Awaiting the confirmation, and acquired once confirmed.
         {{offer("as-8202", "ts-8302", 0), offer("as-8204", "ts-8304", 3)},
          kit::Json::array({offer("as-8204", "ts-8304", 1)})},
         {{offer("as-8204", "ts-8304", 2), offer("as-8205", "ts-8305", 3)},
          {offer("ts-8304", "ts-8301", 3), offer("as-8204", "ts-8304", -1)}},
         {}},
        // Failed is where a refusal leaves the offer, and where it goes once
        // it expires unanswered: it never shows the refusal.
        {"60",
         {{"OPT", "60"}, {"body", ""}, {"sign", "ts-8304"}},
         "53",
         std::nullopt,
         {},
         {{offer("as-8201", "ts-8301", -1), offer("as-8204", "ts-8304", 2)},
          kit::Json::array({offer("as-8204", "ts-8304", 3)})},
         {kit::Json::array({offer("as-8204", "ts-8304", -1)})}},
        {"51",
         {{"OPT", "51"}, {"body", ""}, {"sign", "ts-8305"}},
         "53",
         std::nullopt,
         {kit::Json::array({offer("as-8205", "ts-8305", "1")})},
         {{offer("as-8203", "ts-8303", 1), offer("as-8205", "ts-8305", 3)},
          kit::Json::array({offer("as-8205", "ts-8305", -1)})},
         {}},
        {"120",
         {{"OPT", "120"},
          {"body", ""},
          {"excessAmount", "5000"},
          {"applyReason", "扩大经营"},
          {"jsonAuditItems", "[]"},
          {"id", "10086"}},
         "121",
         "10086",
         // Matched on the amount applied for, which the entry holds once the
         // kind keeps "excessAmount" as its amount. The server's clock
         // writes a record made in the second of the send at or after it;
         // the records' clock may be behind the one that timed the send.
         {{application("5000.00", madeAt(2)), application("5000.00", madeAt(-86400))},
          kit::Json::array({application(5000, madeAt(0.4))}),
          kit::Json::array({application("5000.00", madeAt(-30))})},
         {kit::Json::array({application("5000.00", madeAt(-3600))}),
          kit::Json::array({application("4000.00", madeAt(2))})},
         // One that does not say when it was made may be this one.
         {kit::Json::array({application("5000.00", nullptr)})}},
    };
    return table;
}

class RecordEvidenceTest : public testing::NetTestCase {
  protected:
    // Whose changes the ledger reads back.
    const std::shared_ptr<testing::TestSession> session =
        testing::installTestSession(testing::userWithId("10086"));
    // Sends `kind`'s change signed at kSentAt, by a device whose clock bears
    // that time out, and loses its reply; the ledger's read goes out signed
    // at `readAt`. Answers the read's index.
    std::optional<std::size_t> loseReply(const Kind& kind, const std::string& readAt) {
        clock().set(kSentMillis / 1000);
        ChangeLedger::forgetInMemory();
        kit::files::remove(kit::Sandbox::current().library() / ChangeLedger::kFileName);
        auto& voice = ChangeLedger::shared().voice;
        said.clear();
        delegate->reports.clear();
        delegate->outcomes.clear();
        delegate->saysOutcome = [](const ChangeOutcome& outcome) {
            return outcome.kind == ChangeOutcome::Kind::FoundDone;
        };
        voice.say = [this](const std::string& text) { said.push_back(text); };
        voice.sayDone = [this](const std::string& text) { said.push_back(text); };
        voice.confirm = [](const std::string&, const std::string&, const std::string&, std::function<void()>,
                           std::function<void()>) {};

        serveTime(std::string(R"({"time":")") + kSentAt + "\"}");
        kit::Parameters request = kind.request;
        client->requestGet(kServicePath, request);
        drain();
        const auto change = newest(kind.operation);
        if (!change) return std::nullopt;
        moveClocks(kSentAt, readAt);
        transport->fail(*change, kit::Error::timedOut());
        drain();
        return newest(kind.read);
    }

    // "other": settled, but neither as the sending screen hearing it done nor
    // as said not done.
    std::string outcome(const Kind& kind) const {
        // Found done, an entry stays as accepted, so that its record is not
        // taken for another's.
        const auto entries = ChangeLedger::shared().entries();
        if (std::any_of(entries.begin(), entries.end(),
                        [](const auto& entry) { return entry.state == ChangeLedger::State::Unknown; }))
            return kUnknown;
        const ChangeKind& change = *changeKindOf(kind.operation);
        if (!said.empty() && said.back() == change_words::notDone(change)) return kNotDone;
        // Found done, the sending screen is told so, in the words an accepted
        // reply would have had; it says it itself, so the ledger does not.
        const bool heard = delegate->lastOutcomeIs(ChangeOutcome::Kind::FoundDone, change.doneText);
        return heard && said == std::vector<std::string>{change_words::confirming(change)} ? kDone : "other";
    }

    std::optional<std::size_t> newest(const std::string& operation) const {
        for (std::size_t i = transport->count(); i-- > 0;) {
            if (transport->isPending(i) && transport->request(i).parameter("OPT") == operation) return i;
        }
        return std::nullopt;
    }

    std::vector<std::string> said;
    std::shared_ptr<NetWorkClient> client = makeClient();
};

std::string listReply(const kit::Json& rows) {
    return kit::Json{{"error", "-1"}, {"msg", ""}, {"list", rows}}.dump();
}

// For every record change with evidence, a lost reply is settled by its read
// alone: a row that shows this send settles it as done, said as the accepted
// reply would; no such row leaves it unknown until the server's clock has
// passed the send by the margin, and then settles it as not done; a row that
// may be this send's doing or another's, a list that is none, and a read that
// fails or is refused, settle nothing.
TEST_F(RecordEvidenceTest, ALostRecordChangeIsSettledByTheReadThatShowsIt) {
    struct Case {
        const char* how;
        std::string body;
        const char* readAt;
        const char* outcome;
    };
    for (const Kind& kind : kinds()) {
        std::vector<Case> cases;
        for (const auto& rows : kind.shown) cases.push_back({"shown", listReply(rows), kWithinMargin, kDone});
        for (const auto& rows : kind.close) {
            cases.push_back({"another record, within the margin", listReply(rows), kWithinMargin, kUnknown});
            cases.push_back({"another record, past the margin", listReply(rows), kPastMargin, kNotDone});
        }
        for (const auto& rows : kind.unclear) {
            cases.push_back(
                {"this or another's doing, within the margin", listReply(rows), kWithinMargin, kUnknown});
            cases.push_back(
                {"this or another's doing, past the margin", listReply(rows), kPastMargin, kUnknown});
        }
        cases.push_back(
            {"nothing listed, within the margin", listReply(kit::Json::array()), kWithinMargin, kUnknown});
        cases.push_back(
            {"nothing listed, past the margin", listReply(kit::Json::array()), kPastMargin, kNotDone});
        // A read that cannot show the change settles nothing, past the margin too.
        cases.push_back(
            {"a list that is none", listReply({{"page", kit::Json::array()}}), kPastMargin, kUnknown});
        cases.push_back({"a null list", listReply(nullptr), kPastMargin, kUnknown});
        cases.push_back({"no list", R"({"error":"-1","msg":""})", kPastMargin, kUnknown});
        cases.push_back({"a reply that cannot be read", R"({"error":"-1","list":[)", kPastMargin, kUnknown});
        cases.push_back({"the read refused", R"({"error":"-8","msg":"请先登录"})", kPastMargin, kUnknown});
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(kind.operation) + ": " + each.how + " " + each.body);
            const auto read = loseReply(kind, each.readAt);
            ASSERT_TRUE(read.has_value()) << "no evidence was asked for";
            if (kind.reader) {
                EXPECT_EQ(transport->request(*read).parameter("id"), *kind.reader);
            }
            transport->respond(*read, 200, "text/plain", each.body);
            drain();
            // A page with rows that show nothing is followed by the next: here
            // the end of the list.
            if (const auto next = newest(kind.read)) {
                EXPECT_EQ(transport->request(*next).parameter("currPage"), std::optional<std::string>("2"));
                transport->respond(*next, 200, "text/plain", listReply(kit::Json::array()));
                drain();
            }
            EXPECT_EQ(outcome(kind), each.outcome);
            transport->abandonPending();
        }
    }
}

// A list read by what the change acted on must be read to its end to show
// it is not there. One that runs to the bound tells nothing, and it only
// grows: it is not read again at every check of the launch, only at the
// next launch.
TEST_F(RecordEvidenceTest, AListThatRunsToTheBoundIsReadAgainOnlyAtTheNextLaunch) {
    const Kind& application = kinds().front();
    ASSERT_EQ(std::string(application.operation), "43");
    std::optional<std::size_t> read = loseReply(application, kPastMargin);
    int pages = 0;
    while (read) {
        ASSERT_LT(pages++, kMaximumEvidencePages) << "read past the bound";
        transport->respond(*read, 200, "text/plain", listReply(kit::Json::array({receivable(3102, 0)})));
        drain();
        read = newest(application.read);
    }
    EXPECT_EQ(pages, kMaximumEvidencePages);
    EXPECT_EQ(outcome(application), kUnknown);

    const std::size_t before = transport->count();
    ChangeLedger::shared().checkUnknown();
    drain();
    EXPECT_EQ(transport->count(), before) << "read again in the launch";
    EXPECT_EQ(outcome(application), kUnknown);

    ChangeLedger::forgetInMemory();
    ChangeLedger::shared().checkUnknown();
    drain();
    EXPECT_TRUE(newest(application.read).has_value()) << "not read at the next launch";
}

// An entry without what its change acted on, or without the amount applied
// for, is shown by no row, not even one that lacks the same.
TEST_F(RecordEvidenceTest, AnEntryWithoutItsSubjectIsShownByNoRow) {
    const struct {
        const char* operation;
        kit::Json rows;
    } cases[] = {
        {"43", {{{"transfer_status", 1}}, receivable("", -1)}},
        {"59", {{{"status", 3}}, offer("as-8204", "", 1)}},
        {"60", {{{"status", -1}}, {{"sign", nullptr}, {"status", -1}}}},
        {"51", {{{"status", 1}}}},
        {"120", {{{"time", madeAt(2)}}, application(0, madeAt(2))}},
    };
    ChangeLedger::Entry entry;
    entry.userId = "10086";
    entry.sentAt = kSentMillis / 1000;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.operation);
        const ChangeEvidence* evidence = evidenceFor(each.operation);
        ASSERT_NE(evidence, nullptr);
        const kit::Json reply = kit::parseJson(listReply(each.rows));
        if (!evidence->byTime()) {
            EXPECT_NE(evidence->shows(entry, kit::Value(reply)), ChangeLedger::Evidence::Shown);
            continue;
        }
        // Read by time: an entry without a subject is judged by no record.
        EXPECT_EQ(evidence->subjectOf(entry), "");
        for (const auto& row : kit::Value(reply)["list"].items())
            EXPECT_NE(evidence->recorded(row).subject, std::optional<std::string>(""));
    }
}

}  // namespace
}  // namespace record_evidence_test
}  // namespace mw
