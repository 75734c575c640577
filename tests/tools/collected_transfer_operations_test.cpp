// The demo lender's collected creditor-right transfers (65) and their removal
// (154) against the shipped demo data, read as the favourites list reads them.

#include "collected_transfer_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "account/my_collection_obligations_view_controller.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/json.h"
#include "operation_registry.h"
#include "service_reply.h"

namespace standin {
namespace collected_transfer_operations_test {
namespace {

using Json = nlohmann::json;

// Calls the installed operations directly, without the wire, and reads their replies with the
// client's own parsing. The registry picks the operation by the OPT value, and the demo account is
// passed to it on each call. The tests compare ids in list order, before and after removals, and
// each test builds its own account and registry.
class CollectedTransferOperationsTest : public ::testing::Test {
  protected:
    CollectedTransferOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey),
                   TransferAuctions(data_.transfers())) {
        CollectedTransferOperations::install(registry_, data_);
    }

    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        // The looked-up operation is used without a check, so OPT must be one that install has
        // registered.
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json list(const std::string& userId) { return call({{"OPT", "65"}, {"body", ""}, {"id", userId}}); }
    Json remove(const std::string& userId, const std::string& id) {
        return call({{"OPT", "154"}, {"body", ""}, {"userId", userId}, {"attentionDebtId", id}});
    }
    // Keeps the order of the reply, so comparing the result checks the order as well as the
    // contents.
    std::vector<long long> ids(const Json& reply) {
        std::vector<long long> out;
        for (const auto& row : reply["list"]) out.push_back(row["id"].get<long long>());
        return out;
    }

    // Must stay the first member: members are built in the order they are declared, and account_
    // is built from data_.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(CollectedTransferOperationsTest, TheFavouritesEndDaysHoursAndMinutesAheadAndOnePast) {
    // Read before the request: the stand-in counts the ends from its own,
    // later, moment, so a second that turns between the two cannot take a
    // minute off "25分".
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const Json reply = list("10086");
    ASSERT_EQ(reply["error"], "-1");
    ASSERT_EQ(reply["list"].size(), 4u);
    std::vector<std::string> shown;
    std::vector<bool> repaymentDated;
    for (const auto& row : reply["list"]) {
        // The row goes through text into the client's own JSON type, so it is read as a received
        // reply would be.
        const kit::Json copy = kit::Json::parse(row.dump());
        const mw::CreditorTransfer transfer =
            mw::MyCollectionObligationsViewController::transferOf(kit::Value(copy), now);
        shown.push_back(transfer.time + transfer.units);
        // A null repayment time must not turn into a date; it reads as no more than 0 here.
        repaymentDated.push_back(transfer.repaytime > 0);
        // The reply must not carry this relative figure to the client.
        EXPECT_FALSE(row.contains("endsInSeconds")) << row.dump();
    }
    // Time left is shown in one unit, the largest that fits, and a transfer already ended shows
    // "0分" rather than a negative time.
    EXPECT_EQ(shown, (std::vector<std::string>{"2天", "5时", "25分", "0分"}));
    EXPECT_EQ(repaymentDated, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(reply["list"][3]["repayment_time"].is_null());

    for (const std::string other : {"", "10087"}) {
        EXPECT_EQ(list(other)["error"], ServiceReply::kRefused) << other;
        EXPECT_EQ(remove(other, "9001")["error"], ServiceReply::kRefused) << other;
    }
    // The refused removals of 9001 above have changed nothing.
    EXPECT_EQ(ids(list("10086")), (std::vector<long long>{9001, 9002, 9003, 9004}));
}

TEST_F(CollectedTransferOperationsTest, ARemovedFavouriteLeavesTheListForTheRun) {
    const Json removed = remove("10086", "9002");
    EXPECT_EQ(removed["error"], "-1");
    EXPECT_EQ(removed["msg"], "取消收藏成功");
    // The other favourites keep their order around the gap.
    EXPECT_EQ(ids(list("10086")), (std::vector<long long>{9001, 9003, 9004}));
    // Not twice, and not one never kept.
    EXPECT_EQ(remove("10086", "9002")["error"], ServiceReply::kRefused);
    // An unknown id and an empty one are refused too, and the list below is still the same.
    EXPECT_EQ(remove("10086", "1")["error"], ServiceReply::kRefused);
    EXPECT_EQ(remove("10086", "")["error"], ServiceReply::kRefused);
    EXPECT_EQ(ids(list("10086")), (std::vector<long long>{9001, 9003, 9004}));
}

}  // namespace
}  // namespace collected_transfer_operations_test
}  // namespace standin
