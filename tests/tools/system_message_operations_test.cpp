// The demo account's system box (81 pages, 85/86 marks, 82 deletes, 136 by
// position) against the shipped demo data.

#include "system_message_operations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "wire_cipher.h"

namespace standin {
namespace system_message_operations_test {
namespace {

using Json = nlohmann::json;

// Sent as the user unless a test passes another id, so the refusal tests differ from the accepted
// calls in this one value.
constexpr const char* kDemoUser = "10086";

// GoogleTest builds a new fixture object for each test, so marks and deletions made through
// account_ and registry_ in one test are not seen by the next. That is why the tests can use the
// same ids, such as 9101, in their own way.
class SystemMessageOperationsTest : public ::testing::Test {
  protected:
    // The account takes its bids and its cipher key when it is built; the system box operations
    // are added to the registry afterwards, once the members they are given exist.
    SystemMessageOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        SystemMessageOperations::install(registry_, data_);
    }

    // Runs a request as the server would: the OPT value picks the handler, which gets the whole
    // query and the account. The result of find is dereferenced at once, so OPT must name an
    // installed operation.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    // The page number is text, which lets a test send something that is not a number.
    Json page(const std::string& number, const std::string& user = kDemoUser) {
        return call({{"OPT", "81"}, {"body", ""}, {"id", user}, {"currPage", number}});
    }
    // Serves 82, 85 and 86, which take the same keys; ids is a comma-separated list such as
    // "9101,9102".
    Json change(const std::string& operation, const std::string& ids, const std::string& user = kDemoUser) {
        return call({{"OPT", operation}, {"body", ""}, {"id", user}, {"ids", ids}});
    }
    // The index counts from 1. Status "0" asks for the message at that position, "1" for the one
    // after it and "2" for the one before it.
    Json detail(const std::string& index, const std::string& status, const std::string& user = kDemoUser) {
        return call({{"OPT", "136"}, {"body", ""}, {"user_id", user}, {"index", index}, {"status", status}});
    }
    // Every message of the box, page after page.
    std::vector<Json> everyRow() {
        std::vector<Json> rows;
        // The first empty page ends the loop and nothing else does, so the operation has to answer
        // an empty list past the last page.
        for (int number = 1;; ++number) {
            const Json reply = page(std::to_string(number));
            if (reply["page"]["page"].empty()) break;
            for (const Json& row : reply["page"]["page"]) rows.push_back(row);
        }
        return rows;
    }
    // Pages through the box again on each call, so the answer reflects the marks and deletions
    // made just before. An id found on no page gives "gone".
    std::string readStatusOf(std::int64_t id) {
        for (const Json& row : everyRow()) {
            if (row["id"] == id) return row["read_status"];
        }
        return "gone";
    }

    // Members are built in the order declared here, and account_ is built from data_, so data_ has
    // to stay above it.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
};

// The other tests lean on what is checked here: more than one page, both read states, newest
// first, and an empty page past the end.
TEST_F(SystemMessageOperationsTest, TheBoxHoldsSeveralPagesWithSomeUnread) {
    const Json first = page("1");
    EXPECT_EQ(first["error"], "-1");
    ASSERT_EQ(first["page"]["page"].size(), SystemMessages::kPageSize);
    const std::vector<Json> rows = everyRow();
    // totalNum counts the whole box, not the rows of the page it comes with.
    EXPECT_EQ(first["totalNum"], rows.size());
    EXPECT_GE(rows.size(), 25u);
    int unread = 0;
    for (const Json& row : rows) {
        EXPECT_TRUE(row["title"].is_string() && row["content"].is_string() && row["id"].is_number_integer());
        EXPECT_TRUE(row["time"]["time"].is_number());
        EXPECT_TRUE(row["read_status"] == "未读" || row["read_status"] == "已读");
        if (row["read_status"] == "未读") ++unread;
    }
    // The two bounds together keep unread and read messages both present in the demo data.
    EXPECT_GT(unread, 2);
    EXPECT_LT(unread, static_cast<int>(rows.size()));
    // Newest first.
    EXPECT_GT(rows.front()["time"]["time"].get<double>(), rows.back()["time"]["time"].get<double>());
    EXPECT_TRUE(page("99")["page"]["page"].empty());
    // A page number that cannot be read falls back to page 1 instead of being refused.
    EXPECT_EQ(page("x")["page"]["page"], first["page"]["page"]);
}

TEST_F(SystemMessageOperationsTest, EveryOperationAnswersTheDemoUserOnly) {
    // An empty user and a wrong one are both tried, so a missing id is not taken for the demo
    // user.
    for (const char* user : {"", "10087"}) {
        EXPECT_EQ(page("1", user)["error"], ServiceReply::kRefused) << user;
        for (const char* operation : {"82", "85", "86"})
            EXPECT_EQ(change(operation, "9101", user)["error"], ServiceReply::kRefused) << operation << user;
        EXPECT_EQ(detail("1", "0", user)["error"], ServiceReply::kRefused) << user;
    }
    // 136 names the user as "user_id", the others as "id".
    EXPECT_EQ(call({{"OPT", "136"}, {"id", kDemoUser}, {"index", "1"}, {"status", "0"}})["error"],
              ServiceReply::kRefused);
    // The refused calls above named 9101 for deletion and for both marks. Still being listed as
    // unread shows that neither the deletion nor the read mark took effect.
    EXPECT_EQ(readStatusOf(9101), "未读");
}

// The steps build on each other: 9101 is marked, then deleted, and then serves as an id that is no
// longer listed.
TEST_F(SystemMessageOperationsTest, MarksAndDeletionsShowInTheNextPages) {
    const Json read = change("85", "9101,9102");
    EXPECT_EQ(read["error"], "-1");
    EXPECT_FALSE(read["msg"].get<std::string>().empty());
    EXPECT_EQ(readStatusOf(9101), "已读");
    EXPECT_EQ(readStatusOf(9102), "已读");
    EXPECT_EQ(change("86", "9103")["error"], "-1");
    EXPECT_EQ(readStatusOf(9103), "未读");

    // Counted after the marks and before the deletion, so the difference of two comes from the
    // deletion alone.
    const std::size_t before = everyRow().size();
    const Json removed = change("82", "9101,9105");
    EXPECT_EQ(removed["error"], "-1");
    EXPECT_EQ(everyRow().size(), before - 2);
    EXPECT_EQ(readStatusOf(9101), "gone");
    EXPECT_EQ(page("1")["totalNum"], before - 2);

    // Ids naming nothing listed, or not ids at all, are refused and change nothing.
    for (const char* ids : {"", "9101", "1,2", "9102,", "abc", "9102;9103"}) {
        // The list is taken whole or not at all: "9102," and "9102;9103" contain a listed id but
        // are malformed, and "9101" was deleted a few lines above.
        EXPECT_EQ(change("82", ids)["error"], ServiceReply::kRefused) << ids;
        EXPECT_EQ(change("85", ids)["error"], ServiceReply::kRefused) << ids;
    }
    EXPECT_EQ(everyRow().size(), before - 2);
}

// The rows are read once before the first detail, and each served message is compared with that
// snapshot.
TEST_F(SystemMessageOperationsTest, TheDetailAnswersByPositionAndDirectionAndMarksWhatItServes) {
    const std::vector<Json> rows = everyRow();
    const std::size_t count = rows.size();
    struct Case {
        std::string index;
        std::string status;
        std::size_t served;  // 0: refused
    };
    // Traced: "3" with "2" steps back to message 2, and "1" with "1" steps on to 2. Stepping back
    // from the first or on from the last leaves the box and is refused, as are position 0, count +
    // 1, the status "3" and a position that is not a number.
    const std::vector<Case> cases{{"1", "0", 1}, {"1", "1", 2},
                                  {"3", "2", 2}, {std::to_string(count), "0", count},
                                  {"1", "2", 0}, {std::to_string(count), "1", 0},
                                  {"0", "0", 0}, {std::to_string(count + 1), "0", 0},
                                  {"2", "3", 0}, {"x", "0", 0}};
    for (const Case& each : cases) {
        const Json reply = detail(each.index, each.status);
        if (each.served == 0) {
            EXPECT_EQ(reply["error"], ServiceReply::kRefused) << each.index << "/" << each.status;
            EXPECT_FALSE(reply["msg"].get<std::string>().empty());
            continue;
        }
        ASSERT_EQ(reply["error"], "-1") << each.index << "/" << each.status;
        // served counts from 1 and rows from 0, hence the minus one. The read status is not
        // compared, because serving a message changes it.
        const Json& expected = rows[each.served - 1];
        EXPECT_EQ(reply["index"], each.served);
        // "up" tells whether a message stands before the served one and "down" whether one
        // follows; message 1 gives false and true.
        EXPECT_EQ(reply["up"], each.served > 1);
        EXPECT_EQ(reply["down"], each.served < count);
        EXPECT_EQ(reply["page"]["id"], expected["id"]);
        EXPECT_EQ(reply["page"]["title"], expected["title"]);
        EXPECT_EQ(reply["page"]["content"], expected["content"]);
        EXPECT_EQ(reply["page"]["time"], expected["time"]);
    }
    // What 136 served reads as read: the first unread of the box.
    std::size_t unread = 0;
    while (rows[unread]["read_status"] != "未读") ++unread;
    // rows still holds the statuses from before the loop, so this is the first message that was
    // unread at the start, even if a case above has served it since.
    const std::int64_t id = rows[unread]["id"];
    EXPECT_EQ(detail(std::to_string(unread + 1), "0")["page"]["id"], id);
    EXPECT_EQ(readStatusOf(id), "已读");
}

// Positions are not fixed to messages: with messages A, B, C at 1, 2, 3, deleting B leaves C at
// position 2.
TEST_F(SystemMessageOperationsTest, AfterADeletionThePositionsCloseUp) {
    const std::vector<Json> rows = everyRow();
    EXPECT_EQ(change("82", rows[1]["id"].dump())["error"], "-1");
    // The detail's reload after deleting the second message: the one before it.
    const Json before = detail("2", "2");
    // The reply gives the position of the message served, not the one asked for: 2 with one step
    // back is 1.
    EXPECT_EQ(before["index"], 1);
    EXPECT_EQ(before["page"]["id"], rows[0]["id"]);
    EXPECT_EQ(detail("2", "0")["page"]["id"], rows[2]["id"]);
}

}  // namespace
}  // namespace system_message_operations_test
}  // namespace standin
