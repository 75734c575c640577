// The demo account's letters (inbox, outbox, loan questions, sending) against
// the shipped demo data.

#include "mail_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "system_message_operations.h"
#include "wire_cipher.h"

namespace standin {
namespace mail_operations_test {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, std::string>;

// Sent as the user in requests that should succeed; the refusal cases send "1" instead.
constexpr const char* kDemoUser = "10086";
// 2024-07-10 12:00:00 UTC.
const std::chrono::system_clock::time_point kNow{std::chrono::milliseconds(1720612800000LL)};

// GoogleTest builds a new fixture for each test, so letters marked, deleted or sent in one test
// are back in their shipped state for the next.
class MailOperationsTest : public ::testing::Test {
  protected:
    // Both operation sets go into one registry because a mark can name a system message as well as
    // a letter. The clock is pinned to kNow so that reply times can be compared exactly.
    MailOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        SystemMessageOperations::install(registry_, data_);
        MailOperations::install(registry_, data_, [] { return kNow; });
    }

    // Runs the handler registered under the request's OPT directly, without a server. OPT must be
    // one that the constructor installed, since the result of find is dereferenced at once.
    Json call(const Values& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    // Operation 83 takes the user under "id", while 134 and 140 take it under "user_id".
    Json page(const std::string& operation, const std::string& number) {
        const std::string key = operation == "83" ? "id" : "user_id";
        return call({{"OPT", operation}, {"body", ""}, {key, kDemoUser}, {"currPage", number}});
    }
    // Collects the ids of a whole box in served order by reading pages until one comes back empty.
    // With 12 rows it reads 10, then 2, then stops at page 3.
    std::vector<std::int64_t> ids(const std::string& operation) {
        std::vector<std::int64_t> all;
        for (int number = 1;; ++number) {
            const Json reply = page(operation, std::to_string(number));
            // Questions (140) nest their rows under "list", the two letter boxes under "page".
            const Json& rows = operation == "140" ? reply["list"]["page"] : reply["page"]["page"];
            if (rows.empty()) break;
            for (const Json& row : rows) all.push_back(row["id"]);
        }
        return all;
    }

    // Declared before account_, which is built from it; members are initialised in declaration
    // order.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
};

// Checks page size, totals, first id and refusal for each box. The row container differs by
// operation, so it is part of the case.
TEST_F(MailOperationsTest, TheThreeBoxesPageUnderTheirOwnKeys) {
    struct Case {
        const char* operation;
        const char* rows;
        std::size_t total;
        std::int64_t first;
    };
    for (const Case& box :
         {Case{"83", "page", 14, 9301}, Case{"134", "page", 12, 9401}, Case{"140", "list", 12, 9501}}) {
        const Json first = page(box.operation, "1");
        EXPECT_EQ(first["error"], "-1") << box.operation;
        EXPECT_EQ(first["totalNum"], box.total) << box.operation;
        ASSERT_EQ(first[box.rows]["page"].size(), 10u) << box.operation;
        EXPECT_EQ(first[box.rows]["page"][0]["id"], box.first) << box.operation;
        // Pages hold 10 rows, so page 2 has the remainder: 4 of the inbox's 14, 2 of the other
        // boxes' 12.
        EXPECT_EQ(page(box.operation, "2")[box.rows]["page"].size(), box.total - 10) << box.operation;
        EXPECT_EQ(page(box.operation, "3")[box.rows]["page"].size(), 0u) << box.operation;
        // Another user is refused.
        EXPECT_EQ(call({{"OPT", box.operation}, {"id", "1"}, {"user_id", "1"}})["error"],
                  ServiceReply::kRefused);
    }
    // Questions: times counted back from the request; one null, one absent.
    const Json questions = page("140", "1")["list"]["page"];
    // One hour before kNow, in milliseconds: 1720612800000 - 3600000 = 1720609200000.
    EXPECT_EQ(questions[0]["time"]["time"], 1720612800000.0 - 3600000.0);
    EXPECT_TRUE(questions[5]["time"].is_null());
    // Absence is tested with contains because operator[] on a const Json needs the key to exist.
    EXPECT_FALSE(questions[8].contains("time"));
    EXPECT_TRUE(questions[0]["bidId"].is_number());
}

// Operation 85 marks letters read and 86 marks them unread; each result is checked by reading the
// inbox again, not from the reply alone.
TEST_F(MailOperationsTest, MarksTouchLettersAndHandOtherIdsToTheSystemBox) {
    // Looks through both inbox pages, enough for its 14 letters, and returns "gone" when the id is
    // on neither.
    auto readStatus = [this](std::int64_t id) {
        for (int number = 1; number <= 2; ++number) {
            const Json reply = page("83", std::to_string(number));
            for (const Json& row : reply["page"]["page"])
                if (row["id"] == id) return row["read_status"].get<std::string>();
        }
        return std::string("gone");
    };
    // The letter has to start unread, or the check after the mark would prove nothing.
    ASSERT_EQ(readStatus(9301), "未读");
    EXPECT_EQ(call({{"OPT", "85"}, {"id", kDemoUser}, {"ids", "9301,9303"}})["error"], "-1");
    EXPECT_EQ(readStatus(9301), "已读");
    EXPECT_EQ(call({{"OPT", "86"}, {"id", kDemoUser}, {"ids", "9302"}})["error"], "-1");
    EXPECT_EQ(readStatus(9302), "未读");
    // A system message's id still reaches the system box.
    EXPECT_EQ(call({{"OPT", "85"}, {"id", kDemoUser}, {"ids", "9101"}})["error"], "-1");
    // Id 1 belongs to neither box, so the mark is refused.
    EXPECT_EQ(call({{"OPT", "85"}, {"id", kDemoUser}, {"ids", "1"}})["error"], ServiceReply::kRefused);
}

TEST_F(MailOperationsTest, DeletesChangeTheNextRead) {
    // One request may mix boxes: 9301 is an inbox letter and 9502 a question, and both are
    // removed.
    EXPECT_EQ(call({{"OPT", "84"}, {"id", kDemoUser}, {"ids", "9301,9502"}})["error"], "-1");
    EXPECT_EQ(ids("83").front(), 9302);
    EXPECT_EQ(ids("140").size(), 11u);
    // The outbox's delete names no user.
    EXPECT_EQ(call({{"OPT", "148"}, {"ids", "9401"}})["error"], "-1");
    EXPECT_EQ(ids("134").front(), 9402);
    // Refused are an empty id list, an outbox id given to 84 and an inbox id given to 148.
    for (const Values& refused : {Values{{"OPT", "84"}, {"id", kDemoUser}, {"ids", ""}},
                                  Values{{"OPT", "84"}, {"id", kDemoUser}, {"ids", "9401"}},
                                  Values{{"OPT", "148"}, {"ids", "9301"}}}) {
        EXPECT_EQ(call(refused)["error"], ServiceReply::kRefused) << refused.at("OPT");
    }
}

// Letters are addressed by a position counted from 1 plus a status: status 0 serves the position
// itself, status 1 the one after it. So index 1 with status 1 gives position 2, letter 9302.
TEST_F(MailOperationsTest, LettersAreServedByPositionAndQuestionsById) {
    const Json inbox = call({{"OPT", "137"}, {"user_id", kDemoUser}, {"index", "1"}, {"status", "1"}});
    EXPECT_EQ(inbox["index"], 2);
    EXPECT_EQ(inbox["page"]["id"], 9302);
    EXPECT_EQ(inbox["page"]["sender_name"], "wang_fang");
    EXPECT_EQ(inbox["up"], true);
    // Position 12 is the last of the outbox, so "down" is false.
    const Json outbox = call({{"OPT", "135"}, {"user_id", kDemoUser}, {"index", "12"}, {"status", "0"}});
    EXPECT_EQ(outbox["page"]["receiver_name"], "li_na88");
    EXPECT_EQ(outbox["down"], false);
    // Stepping on from position 12 finds no letter and yields the message for the end of the box.
    EXPECT_EQ(call({{"OPT", "135"}, {"user_id", kDemoUser}, {"index", "12"}, {"status", "1"}})["msg"],
              "已经是最后一条");

    const Json question = call({{"OPT", "141"}, {"body", ""}, {"id", "9502"}});
    EXPECT_EQ(question["bidNo"], "LN2024070104");
    EXPECT_EQ(question["bidQuestion"]["name"], "wu_qi");
    // Five hours before kNow: 1720612800000 - 18000000 = 1720594800000.
    EXPECT_EQ(question["bidQuestion"]["time"]["time"], 1720612800000.0 - 5 * 3600000.0);
    // 9301 is a letter's id, not a question's, so 141 refuses it.
    EXPECT_EQ(call({{"OPT", "141"}, {"id", "9301"}})["error"], ServiceReply::kRefused);
}

// A sent letter takes the top place in the outbox, stamped with the pinned clock, and raises the
// count from 12 to 13.
TEST_F(MailOperationsTest, ALetterToAKnownUserIsFiledFirstInTheOutbox) {
    const Json sent = call({{"OPT", "80"},
                            {"body", ""},
                            {"id", kDemoUser},
                            {"receiverName", "zhao_lei"},
                            {"title", "你好"},
                            {"content", "转让价格可以商量。"}});
    EXPECT_EQ(sent["error"], "-1");
    const Json first = page("134", "1")["page"]["page"][0];
    EXPECT_EQ(first["receiver_name"], "zhao_lei");
    EXPECT_EQ(first["title"], "你好");
    EXPECT_EQ(first["time"]["time"], 1720612800000.0);
    EXPECT_EQ(ids("134").size(), 13u);
    // A receiver must match a known user name; an empty name gets the same message as an unknown
    // one.
    for (const char* unknown : {"", "nobody", "(null)"}) {
        EXPECT_EQ(call({{"OPT", "80"}, {"id", kDemoUser}, {"receiverName", unknown}})["msg"], "收件人不存在")
            << unknown;
    }
    EXPECT_EQ(call({{"OPT", "80"}, {"id", "1"}, {"receiverName", "zhao_lei"}})["error"],
              ServiceReply::kRefused);
    // Still 13, so none of the failed sends left a letter behind.
    EXPECT_EQ(ids("134").size(), 13u);
}

}  // namespace
}  // namespace mail_operations_test
}  // namespace standin
