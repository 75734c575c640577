// A transfer's detail (31) and what its page changes: following the seller
// (71/150, shared with the bid detail) and keeping the transfer among the
// demo lender's favourites (73, with 65/154), over the shipped demo data.

#include "transfer_detail_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "bid_attention_operations.h"
#include "bid_detail_operation.h"
#include "collected_transfer_operations.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"
#include "operation_registry.h"
#include "service_reply.h"

namespace standin {
namespace transfer_detail_operations_test {
namespace {

using Json = nlohmann::json;

// Calls the operation handlers in process: a test looks one up by code in the registry, passes it
// a query and the demo account, and checks the JSON that returns. An "error" of "-1" means
// accepted and kRefused means turned down. Calls within a test share one account and registry, so
// a follow or a favourite made by one call shows in the next, while gtest builds a new fixture for
// each test. The usual path is to read the detail for a sign, change something with it, then read
// the detail or the favourites list again.
class TransferDetailOperationsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so data_ has to stay declared ahead of account_,
    // which takes its account, bids and transfers from it.
    TransferDetailOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())) {
        // The bid detail and its follow operations go into the same registry as the transfer ones,
        // because 71 and 150 have to serve both kinds of follow.
        operations_.add(BidDetailOperation::kCode, BidDetailOperation(data_.operations().at("11")));
        BidAttentionOperations::install(operations_);
        // The inner install is an argument, so it runs first and its result is handed to the
        // detail operations. Favourites kept through 73 have to appear in the list of 65 and go
        // away through 154, so both sides must work on the same favourites.
        TransferDetailOperations::install(operations_,
                                          CollectedTransferOperations::install(operations_, data_));
    }

    // Takes the map by value, so "OPT" and "body" can be added without touching the caller's copy.
    // The result of find is dereferenced unchecked: a code used here must have been installed by
    // the constructor.
    Json call(const std::string& code, std::map<std::string, std::string> values) {
        values["OPT"] = code;
        values["body"] = "";
        return (*operations_.find(code))(ServiceQuery::of(std::move(values)), account_);
    }
    // An empty user leaves "userId" out of the query instead of sending it blank; that is how the
    // tests ask as nobody.
    Json detail(const std::string& id, const std::string& user = "10086") {
        std::map<std::string, std::string> values{{"id", id}};
        if (!user.empty()) values["userId"] = user;
        return call("31", values);
    }
    // "id" is the user who follows here, whereas in operation 31 "id" is the transfer. The seller
    // is named by the sign that the detail gives out.
    Json follow(const std::string& seller, const std::string& user = "10086") {
        return call("71", {{"debtUserIdSign", seller}, {"id", user}});
    }
    // The transfer is named by the "sign" of its detail, not by its number; "id" is again the
    // user.
    Json keep(const std::string& sign, const std::string& user = "10086") {
        return call("73", {{"sign", sign}, {"id", user}});
    }
    // The transfers the favourites list shows ("invest_transfer_id").
    std::vector<long long> favouriteTransfers() {
        // Asks 65 afresh each time and keeps the order of the list, so comparing the result checks
        // the order as well as the members.
        std::vector<long long> out;
        const Json reply = call("65", {{"id", "10086"}});
        for (const auto& row : reply["list"]) out.push_back(row["invest_transfer_id"].get<long long>());
        return out;
    }

    DataFiles data_;
    DemoAccount account_;
    OperationRegistry operations_;
};

TEST_F(TransferDetailOperationsTest, TheDetailCarriesWhatTheScreenReadsWithTheEndAsText) {
    // Taken before the call, so the time the call needs can only make the end look further ahead.
    const double before =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const Json reply = detail("9005", "");
    ASSERT_EQ(reply["error"], "-1");
    // Only presence is checked: a member that is sent as null passes too, as "receiveTime" of 9004
    // would.
    for (const char* key : {"creditorTitle",
                            "creditorStatus",
                            "principal",
                            "auctionBasePrice",
                            "maxOfferPrice",
                            "debtNo",
                            "creditorReason",
                            "borrowerId",
                            "borrowerheadImg",
                            "borrowername",
                            "sign",
                            "creditRating",
                            "borrowSuccessNum",
                            "borrowFailureNum",
                            "repaymentNormalNum",
                            "repaymentOverdueNum",
                            "vipStatus",
                            "debtUserIdSign",
                            "amount",
                            "corpus",
                            "apr",
                            "receiveMoney",
                            "hasReceiveMoney",
                            "remainReceiveMoney",
                            "receiveCorpus",
                            "hasOverdue",
                            "receiveTime"}) {
        EXPECT_TRUE(reply.contains(key)) << key;
    }
    // The screen gets dates in "remainTime" and "receiveTime", so the offsets in seconds must not
    // be sent beside them.
    for (const char* key : {"seller", "endsInSeconds", "repaysInSeconds", "isQuality"})
        EXPECT_FALSE(reply.contains(key)) << key;
    // Not followed, not kept, nobody asking: neither member is sent.
    EXPECT_FALSE(reply.contains("attentionId"));
    EXPECT_FALSE(reply.contains("attentionDebtId"));

    // "remainTime" reads back, in GMT+0800, as the end 93784 s ahead.
    ASSERT_TRUE(reply["remainTime"].is_string());
    // The zone has to match the one the text was written in. Read as UTC, the same text would give
    // an end 28800 s too late.
    const auto end =
        kit::parseDate(reply["remainTime"].get<std::string>(), "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8());
    ASSERT_TRUE(end.has_value());
    // The text has no fractions of a second, hence the tolerance. Asked at 1000.7, the end is
    // 94784.7; written as 94784 it reads back as 93783.3 s ahead, which is within 2 of 93784.
    EXPECT_NEAR(*end - before, 93784, 2);
    // Ten characters are a date alone, yyyy-MM-dd; with a time of day it would be nineteen.
    EXPECT_EQ(reply["receiveTime"].get<std::string>().size(), 10u);

    // The ended one, and one without a repayment date.
    const Json ended = detail("9004", "");
    const auto over =
        kit::parseDate(ended["remainTime"].get<std::string>(), "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8());
    ASSERT_TRUE(over.has_value());
    // An ended transfer still sends its end, as a moment in the past, rather than dropping the
    // member or sending null.
    EXPECT_LT(*over, before);
    EXPECT_TRUE(ended["receiveTime"].is_null());

    // Ids without a transfer detail are refused even when the demo lender asks, and so is an empty
    // one.
    for (const char* id : {"", "4101", "99999"}) EXPECT_EQ(detail(id)["error"], ServiceReply::kRefused) << id;
}

TEST_F(TransferDetailOperationsTest, TheDetailAgreesWithTheFavouritesRowOfTheSameTransfer) {
    const Json favourites = call("65", {{"id", "10086"}});
    // Stops here if the list is short, since the loop below would pass without checking anything
    // on an empty list.
    ASSERT_EQ(favourites["list"].size(), 4u);
    for (const auto& row : favourites["list"]) {
        // dump() of a number gives its bare digits, so 9001 becomes the text the detail takes as
        // "id".
        const std::string transfer = row["invest_transfer_id"].dump();
        const Json reply = detail(transfer);
        ASSERT_EQ(reply["error"], "-1") << transfer;
        EXPECT_EQ(reply["creditorTitle"], row["transfer_title"]) << transfer;
        EXPECT_EQ(reply["creditorReason"], row["transfer_reason"]) << transfer;
        EXPECT_EQ(reply["apr"], row["apr"]) << transfer;
        EXPECT_EQ(reply["principal"], row["debt_amount"]) << transfer;
        EXPECT_EQ(reply["auctionBasePrice"], row["transfer_price"]) << transfer;
        EXPECT_EQ(reply["maxOfferPrice"], row["max_offer_price"]) << transfer;
        // The favourite record the detail names is the row the list removes by.
        EXPECT_EQ(reply["attentionDebtId"], row["id"].dump()) << transfer;
    }
}

TEST_F(TransferDetailOperationsTest, FollowingASellerShowsOnEachOfItsTransfersUntilRemoved) {
    const std::string seller = detail("9001")["debtUserIdSign"];
    const Json followed = follow(seller);
    ASSERT_EQ(followed["error"], "-1");
    EXPECT_EQ(followed["msg"], "关注成功");
    const std::string id = followed["attentionId"];
    EXPECT_FALSE(id.empty());
    // The same seller's other transfer too; another seller's, another user's, nobody's not.
    EXPECT_EQ(detail("9001")["attentionId"], id);
    // 9001 and 9003 have the same seller. The record belongs to the pair of follower and seller,
    // not to the transfer it was made from, so both details name the same id.
    EXPECT_EQ(detail("9003")["attentionId"], id);
    EXPECT_FALSE(detail("9002").contains("attentionId"));
    EXPECT_FALSE(detail("9001", "20001").contains("attentionId"));
    EXPECT_FALSE(detail("9001", "").contains("attentionId"));

    // Unfollowing sends the record id alone, without a user, so that id must be enough to find the
    // follow.
    const Json removed = call("150", {{"attentionId", id}});
    EXPECT_EQ(removed["error"], "-1");
    EXPECT_EQ(removed["msg"], "取消关注成功");
    EXPECT_FALSE(detail("9001").contains("attentionId"));
}

TEST_F(TransferDetailOperationsTest, TheBidDetailsFollowsStillAnswerAlongside) {
    const Json seller = follow(detail("9002")["debtUserIdSign"]);
    // The same code 71 takes both kinds: "debtUserIdSign" names a transfer's seller,
    // "bidUserIdSign" a bid's borrower.
    const Json borrower = call("71", {{"bidUserIdSign", "borrower-2003"}, {"id", "10086"}});
    ASSERT_EQ(seller["error"], "-1");
    ASSERT_EQ(borrower["error"], "-1");
    EXPECT_EQ(call("11", {{"borrowId", "2003"}, {"userId", "10086"}})["attentionId"],
              borrower["attentionId"]);
    // Each unfollow removes its own record only.
    EXPECT_EQ(call("150", {{"attentionId", borrower["attentionId"]}})["error"], "-1");
    // Would fail if the two kinds of follow could share an id, or if 150 cleared more than the
    // record it was given.
    EXPECT_EQ(detail("9002")["attentionId"], seller["attentionId"]);
    EXPECT_EQ(call("150", {{"attentionId", seller["attentionId"]}})["error"], "-1");
    EXPECT_FALSE(detail("9002").contains("attentionId"));
    // Removing the same record twice is refused, not quietly accepted.
    EXPECT_EQ(call("150", {{"attentionId", seller["attentionId"]}})["error"], ServiceReply::kRefused);
}

TEST_F(TransferDetailOperationsTest, KeepingATransferAddsItToTheFavouritesList) {
    EXPECT_EQ(favouriteTransfers(), (std::vector<long long>{9001, 9002, 9003, 9004}));
    const Json kept = keep(detail("9005")["sign"]);
    ASSERT_EQ(kept["error"], "-1");
    EXPECT_EQ(kept["msg"], "收藏成功");
    const std::string id = kept["attentionDebtId"];
    EXPECT_EQ(detail("9005")["attentionDebtId"], id);
    EXPECT_FALSE(detail("9005", "20001").contains("attentionDebtId"));
    // A new favourite goes to the end of the list; the row check below relies on this when it
    // takes the last one.
    EXPECT_EQ(favouriteTransfers(), (std::vector<long long>{9001, 9002, 9003, 9004, 9005}));

    // Shown as the list shows every favourite: the auction's end as a time object.
    const Json list = call("65", {{"id", "10086"}})["list"];
    const Json& row = list.back();
    EXPECT_EQ(row["id"].dump(), id);
    EXPECT_EQ(row["transfer_title"], "教育培训分期借款债权转让");
    EXPECT_EQ(row["debt_amount"], 8600);
    EXPECT_EQ(row["is_quality_debt"], true);
    EXPECT_TRUE(row["end_time"]["time"].is_number());
    EXPECT_FALSE(row.contains("endsInSeconds"));

    // Removed, as the detail's star or the list does; kept again, a new record.
    EXPECT_EQ(call("154", {{"userId", "10086"}, {"attentionDebtId", id}})["error"], "-1");
    EXPECT_FALSE(detail("9005").contains("attentionDebtId"));
    EXPECT_EQ(favouriteTransfers(), (std::vector<long long>{9001, 9002, 9003, 9004}));
    const Json again = keep(detail("9005")["sign"]);
    ASSERT_EQ(again["error"], "-1");
    // The id is not used again, so an old id still held by a page cannot stand for the new record.
    EXPECT_NE(again["attentionDebtId"], id);

    // A file favourite removed and kept again.
    EXPECT_EQ(call("154", {{"userId", "10086"}, {"attentionDebtId", "9001"}})["error"], "-1");
    EXPECT_FALSE(detail("9001").contains("attentionDebtId"));
    EXPECT_EQ(keep(detail("9001")["sign"])["error"], "-1");
    EXPECT_TRUE(detail("9001").contains("attentionDebtId"));
}

TEST_F(TransferDetailOperationsTest, RefusalsChangeNothing) {
    const std::string seller = detail("9001")["debtUserIdSign"];
    // Sets up the follow that the "already followed" case below runs into.
    ASSERT_EQ(follow(seller)["error"], "-1");
    struct Case {
        const char* code;
        std::map<std::string, std::string> values;
        const char* message;
    };
    // The cases run in order on one account. Each has a single thing wrong with it, so the message
    // shows which check refused it; for 73, a user other than the demo lender gets the same answer
    // as no user at all.
    const Case cases[] = {
        {"71", {{"debtUserIdSign", seller}, {"id", ""}}, "请先登录"},
        {"71", {{"debtUserIdSign", "du-sign-0"}, {"id", "10086"}}, "该用户不存在"},
        {"71", {{"debtUserIdSign", ""}, {"id", "10086"}}, "该用户不存在"},
        {"71", {{"debtUserIdSign", seller}, {"id", "10086"}}, "您已关注过该用户"},
        {"73", {{"sign", "dt-sign-9005"}, {"id", ""}}, "请先登录"},
        {"73", {{"sign", "dt-sign-9005"}, {"id", "20001"}}, "请先登录"},
        {"73", {{"sign", "(null)"}, {"id", "10086"}}, "该债权转让不存在"},
        {"73", {{"sign", "dt-sign-9002"}, {"id", "10086"}}, "您已收藏过该债权"},
    };
    for (const Case& c : cases) {
        const Json reply = call(c.code, c.values);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.code << " " << c.message;
        EXPECT_EQ(reply["msg"], c.message) << c.code;
    }
    // The state is read once after all the cases: 9005 was not kept by any refused 73, and the
    // follow made at the start outlived the refused repeat.
    EXPECT_FALSE(detail("9005").contains("attentionDebtId"));
    EXPECT_EQ(favouriteTransfers(), (std::vector<long long>{9001, 9002, 9003, 9004}));
    EXPECT_TRUE(detail("9001").contains("attentionId"));
}

}  // namespace
}  // namespace transfer_detail_operations_test
}  // namespace standin
