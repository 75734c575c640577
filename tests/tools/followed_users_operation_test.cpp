// The followed users (67) over the shipped demo data, sharing the follows
// that 71 makes and 150 ends with the bid and transfer details (11, 31).

#include "followed_users_operation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bid_attention_operations.h"
#include "bid_detail_operation.h"
#include "collected_transfer_operations.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "transfer_detail_operations.h"

namespace standin {
namespace followed_users_operation_test {
namespace {

using Json = nlohmann::json;
using Names = std::vector<std::string>;

// All operations here share one registry and one account, so a follow made through one code can be
// looked for through the others. Each test starts again from the shipped follows.
class FollowedUsersOperationTest : public ::testing::Test {
  protected:
    // The account is also given the transfer auctions, since these tests read transfer details as
    // well as bid details.
    FollowedUsersOperationTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())) {
        operations_.add(BidDetailOperation::kCode, BidDetailOperation(data_.operations().at("11")));
        BidAttentionOperations::install(operations_);
        // The collected-transfer operations are installed first, as the argument, and their result
        // goes to the transfer details.
        TransferDetailOperations::install(operations_,
                                          CollectedTransferOperations::install(operations_, data_));
        FollowedUsersOperation::install(operations_, data_);
    }

    Json call(const std::string& code, std::map<std::string, std::string> values) {
        values["OPT"] = code;
        values["body"] = "";
        return (*operations_.find(code))(ServiceQuery::of(std::move(values)), account_);
    }
    Json list(const std::string& user = "10086") { return call("67", {{"id", user}}); }
    // Gives the names in list order, so a comparison with Names checks both who is followed and
    // that new follows come last.
    Names names(const std::string& user = "10086") {
        Names out;
        const Json reply = list(user);
        for (const Json& row : reply["list"]) out.push_back(row["attention_user_name"]);
        return out;
    }
    // Looks a follow up in the demo lender's list and returns its record id as text. The id is an
    // integer, so dump gives bare digits without quotes, ready to send as "attentionId". No match
    // gives an empty string.
    std::string idOf(const std::string& name) {
        const Json reply = list();
        for (const Json& row : reply["list"]) {
            if (row["attention_user_name"] == name) return row["id"].dump();
        }
        return {};
    }
    Json transfer(const std::string& id, const std::string& user = "10086") {
        return call("31", {{"id", id}, {"userId", user}});
    }

    // Must stay ahead of account_, which is built from it.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(FollowedUsersOperationTest, TheDemoLenderStartsWithTheFilesFollowsInAllTheirKeys) {
    const Json reply = list();
    ASSERT_EQ(reply["error"], "-1");
    ASSERT_EQ(reply["list"].size(), 3u);
    for (const Json& row : reply["list"]) {
        for (const char* key : {"attention_user_id", "attention_user_photo", "attention_user_name", "sign",
                                "signAttentionUserId", "user_id", "id"})
            EXPECT_TRUE(row.contains(key)) << key;
        EXPECT_EQ(row["user_id"], 10086);
        EXPECT_TRUE(row["id"].is_number_integer());
    }
    // One photo a full address, the others server paths.
    std::vector<bool> full;
    // Notes for each row whether its photo begins with "http", so the expected vector fixes which
    // row has the full address as well as how many do.
    for (const Json& row : reply["list"])
        full.push_back(row["attention_user_photo"].get<std::string>().starts_with("http"));
    EXPECT_EQ(full, (std::vector<bool>{false, true, false}));
    // The seller followed shows on its transfers' details.
    EXPECT_EQ(transfer("9001")["debtUserIdSign"], "du-sign-3301");
    // The detail gives the follow's id as text while the list has it as an integer; idOf turns the
    // second into the first so the two can be compared.
    EXPECT_EQ(transfer("9001")["attentionId"], idOf("chen_ming"));
    // The key is left out altogether when the user does not follow the seller. The bid detail
    // differs: it keeps the key with an empty string.
    EXPECT_FALSE(transfer("9001", "20001").contains("attentionId"));
    EXPECT_FALSE(transfer("9002").contains("attentionId"));
    // Another user follows nobody yet; nobody is refused.
    EXPECT_EQ(list("20001")["list"], Json::array());
    EXPECT_EQ(call("67", {})["error"], ServiceReply::kRefused);
}

TEST_F(FollowedUsersOperationTest, EndingAFollowTakesItOutOfTheListAndTheDetail) {
    // The id is taken before the follow ends, because afterwards the row is gone and idOf would
    // find nothing.
    const std::string seller = idOf("chen_ming");
    const Json ended = call("150", {{"attentionId", seller}});
    EXPECT_EQ(ended["error"], "-1");
    EXPECT_EQ(ended["msg"], "取消关注成功");
    EXPECT_EQ(names(), (Names{"wang_fang", "liu_yang"}));
    EXPECT_FALSE(transfer("9001").contains("attentionId"));
    // Once only.
    EXPECT_EQ(call("150", {{"attentionId", seller}})["error"], ServiceReply::kRefused);
    // An empty id is refused like a used one, so it cannot end some follow by accident.
    EXPECT_EQ(call("150", {{"attentionId", ""}})["error"], ServiceReply::kRefused);

    // Following again makes a new record, listed last and shown on the detail.
    const Json again = call("71", {{"debtUserIdSign", "du-sign-3301"}, {"id", "10086"}});
    ASSERT_EQ(again["error"], "-1");
    // The shipped record called this seller chen_ming. The record made in the run is listed under
    // the sign instead, and at the end, not in the old first place.
    EXPECT_EQ(names(), (Names{"wang_fang", "liu_yang", "du-sign-3301"}));
    // The id that 71 answers with is the one the detail shows, so a client can end the follow from
    // either.
    EXPECT_EQ(transfer("9001")["attentionId"], again["attentionId"]);
}

TEST_F(FollowedUsersOperationTest, FollowsOfTheRunAreListedAndEndedWhereTheyWereMade) {
    // The file's seller cannot be followed twice.
    EXPECT_EQ(call("71", {{"debtUserIdSign", "du-sign-3301"}, {"id", "10086"}})["error"],
              ServiceReply::kRefused);
    EXPECT_EQ(names().size(), 3u);

    // 71 follows a transfer's seller through "debtUserIdSign" or a bid's borrower through
    // "bidUserIdSign". Both kinds end up in the same list.
    const Json seller = call("71", {{"debtUserIdSign", "du-sign-3302"}, {"id", "10086"}});
    const Json borrower = call("71", {{"bidUserIdSign", "borrower-2003"}, {"id", "10086"}});
    ASSERT_EQ(seller["error"], "-1");
    ASSERT_EQ(borrower["error"], "-1");
    // The new follows stand after the three shipped ones in the order they were made. The seller
    // has a name, sun_li, while the borrower is shown by the sign.
    EXPECT_EQ(names(), (Names{"chen_ming", "wang_fang", "liu_yang", "sun_li", "borrower-2003"}));
    // Index 3 is the first follow of the run, the seller 3302.
    const Json row = list()["list"][3];
    EXPECT_EQ(row["attention_user_id"], 3302);
    // 71 answers with the id as a string and the list has a number, so the number is dumped before
    // comparing.
    EXPECT_EQ(row["id"].dump(), seller["attentionId"].get<std::string>());
    EXPECT_EQ(row["user_id"], 10086);

    // Ending each leaves the other, and the details lose only theirs.
    ASSERT_EQ(call("150", {{"attentionId", borrower["attentionId"]}})["error"], "-1");
    EXPECT_EQ(call("11", {{"borrowId", "2003"}, {"userId", "10086"}})["attentionId"], "");
    EXPECT_EQ(transfer("9002")["attentionId"], seller["attentionId"]);
    ASSERT_EQ(call("150", {{"attentionId", seller["attentionId"]}})["error"], "-1");
    EXPECT_FALSE(transfer("9002").contains("attentionId"));
    EXPECT_EQ(names(), (Names{"chen_ming", "wang_fang", "liu_yang"}));

    // A refused follow lists nothing.
    EXPECT_EQ(call("71", {{"debtUserIdSign", "nobody"}, {"id", "10086"}})["error"], ServiceReply::kRefused);
    EXPECT_EQ(names().size(), 3u);
}

}  // namespace
}  // namespace followed_users_operation_test
}  // namespace standin
