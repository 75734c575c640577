// The recharge and withdrawal records (operations 174 and 146): the demo
// lender's rows filtered by status and days, paged, and a recharge added in
// a run showing first.

#include "fund_records_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "service_reply.h"

namespace standin {
namespace fund_records_operation_test {
namespace {

using Json = nlohmann::json;
using Request = std::map<std::string, std::string>;

// 2024-07-02 15:30 in GMT+0800, and 2024-07-03 00:10 in GMT+0800, which is
// still 2 July in UTC.
constexpr std::int64_t kAfternoon = 1719905400000;
// This is 8 hours 40 minutes after kAfternoon. The pair shares a UTC day but not a GMT+8 day, so a
// filter working in UTC would be caught.
constexpr std::int64_t kJustAfterMidnight = 1719936600000;

// Operations are built anew for each request, so whatever lasts from one request to the next, such
// as an added record, lives in account_.
class FundRecordsTest : public ::testing::Test {
  protected:
    FundRecordsTest()
        : account_(DataFiles(DataFiles::defaultDirectory()).account(),
                   DataFiles(DataFiles::defaultDirectory()).bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {}

    // Starts from a full request for the first page and lets the given keys replace its values. A
    // status of "0" means no filter here.
    Json recharges(Request keys) {
        Request request{{"OPT", "174"},    {"userId", "10086"}, {"status", "0"},
                        {"startDate", ""}, {"endDate", ""},     {"currPage", "1"}};
        for (auto& [key, value] : keys) request[key] = value;
        return FundRecordsOperation(FundRecordsOperation::Kind::Recharges)(ServiceQuery::of(request),
                                                                           account_);
    }
    // The same for withdrawals, whose keys differ: "user_id", "type", "beginTime" and "endTime".
    // Here an empty type means no filter, because "0" is a real status.
    Json withdrawals(Request keys) {
        Request request{{"OPT", "146"},    {"body", ""},    {"user_id", "10086"}, {"type", ""},
                        {"beginTime", ""}, {"endTime", ""}, {"currPage", "1"}};
        for (auto& [key, value] : keys) request[key] = value;
        return FundRecordsOperation(FundRecordsOperation::Kind::Withdrawals)(ServiceQuery::of(request),
                                                                             account_);
    }

    DemoAccount account_;
};

TEST_F(FundRecordsTest, TheShippedRecordsComeTenAPageWithTheKeysTheScreenReads) {
    const Json first = recharges({});
    ASSERT_EQ(first["error"], ServiceReply::kSuccess);
    // Stops the test if the page is short, as the checks below read row 0.
    ASSERT_EQ(first["records"].size(), 10u);
    for (const char* key :
         {"user_id", "time", "paymentGatewayName", "amount", "is_completed", "completed_time", "order_no"}) {
        EXPECT_TRUE(first["records"][0].contains(key)) << key;
    }
    EXPECT_EQ(first["records"][0]["time"]["time"], kAfternoon);  // the newest, at 15:30
    EXPECT_FALSE(recharges({{"currPage", "2"}})["records"].empty());
    // A page beyond the last is a success with an empty array, which lets a client read on until
    // nothing comes.
    const Json past = recharges({{"currPage", "9"}});
    EXPECT_EQ(past["error"], ServiceReply::kSuccess);
    EXPECT_EQ(past["records"], Json::array());
    // A page that is not a number is read as the first.
    EXPECT_EQ(recharges({{"currPage", "x"}})["records"], first["records"]);

    const Json page = withdrawals({});
    ASSERT_EQ(page["error"], ServiceReply::kSuccess);
    // Withdrawals have their rows one level deeper, under "records" and then "page"; recharges
    // have them directly under "records".
    ASSERT_EQ(page["records"]["page"].size(), 10u);
    for (const char* key : {"amount", "status", "time", "pay_time", "bank_name", "account"}) {
        EXPECT_TRUE(page["records"]["page"][0].contains(key)) << key;
    }
    EXPECT_EQ(withdrawals({{"currPage", "5"}})["records"]["page"], Json::array());
    // Another user has none.
    EXPECT_EQ(recharges({{"userId", "20001"}})["records"], Json::array());
    // An empty user is answered like an unknown one, with no rows.
    EXPECT_EQ(withdrawals({{"user_id", ""}})["records"]["page"], Json::array());
}

// Started with the records oldest first, the same rows come in the other
// order, page by page, with a record added in the run on the last page: a
// client that finds a change among them must read past the first page.
TEST_F(FundRecordsTest, OldestFirstListsTheSameRowsTheOtherWayRound) {
    // Reads pages from 1 upwards and joins their rows until an empty page comes. It relies on the
    // operation answering a page past the end with no rows; otherwise the loop would not end.
    const auto all = [&](FundRecordsOperation::Order order) {
        Json rows = Json::array();
        for (int page = 1;; ++page) {
            Request request{{"OPT", "146"},
                            {"body", ""},
                            {"user_id", "10086"},
                            {"type", ""},
                            {"beginTime", ""},
                            {"endTime", ""},
                            {"currPage", std::to_string(page)}};
            const Json reply = FundRecordsOperation(FundRecordsOperation::Kind::Withdrawals, order)(
                ServiceQuery::of(request), account_);
            if (reply["records"]["page"].empty()) return rows;
            for (const auto& row : reply["records"]["page"]) rows.push_back(row);
        }
    };
    // One millisecond past kAfternoon makes this the newest withdrawal, so it must come first in
    // one order and last in the other.
    account_.fundRecords().addWithdrawal(
        {{"user_id", 10086}, {"amount", "100.00"}, {"status", 0}, {"time", {{"time", kAfternoon + 1}}}});
    Json newest = all(FundRecordsOperation::Order::NewestFirst);
    const Json oldest = all(FundRecordsOperation::Order::OldestFirst);
    // With one page or less, reversing each page separately would look the same as reversing the
    // whole list. More than a page tells the two apart.
    ASSERT_GT(newest.size(), FundRecordsOperation::kPageSize);
    EXPECT_EQ(newest.front()["time"]["time"], kAfternoon + 1);
    EXPECT_EQ(oldest.back()["time"]["time"], kAfternoon + 1);
    // Reversing the complete list and comparing whole rows shows that paging neither drops nor
    // repeats a record in either order.
    std::reverse(newest.begin(), newest.end());
    EXPECT_EQ(oldest, newest);
}

TEST_F(FundRecordsTest, StatusesFilterAsTheChooserSendsThem) {
    // An empty result counts as a failure, so a filter that lets nothing through cannot pass as
    // one whose rows all match.
    const auto all = [](const Json& rows, const std::function<bool(const Json&)>& holds) {
        for (const auto& row : rows) {
            if (!holds(row)) return false;
        }
        return !rows.empty();
    };
    // For recharges "2" stands for completed and "1" for not completed.
    const Json completed = recharges({{"status", "2"}});
    EXPECT_TRUE(all(completed["records"], [](const Json& r) { return r["is_completed"] == true; }));
    const Json failed = recharges({{"status", "1"}});
    EXPECT_TRUE(all(failed["records"], [](const Json& r) { return r["is_completed"] == false; }));
    // Each of the five statuses from -2 to 2 must have at least one shipped row, since the helper
    // fails on none.
    for (int status = -2; status <= 2; ++status) {
        const Json rows = withdrawals({{"type", std::to_string(status)}})["records"]["page"];
        EXPECT_TRUE(all(rows, [status](const Json& r) { return r["status"] == status; })) << status;
    }
    // A status that no record has gives an empty page and does not fall back to the unfiltered
    // list.
    EXPECT_EQ(withdrawals({{"type", "7"}})["records"]["page"], Json::array());
}

TEST_F(FundRecordsTest, DaysAreReadInGmtPlusEightWithBothBoundsIncluded) {
    // A reference into the account, so emptying the records through it changes what the operation
    // reads. Only A and B are left to filter.
    FundRecords& records = account_.fundRecords();
    records = FundRecords(Json::array(), Json::array());
    records.addRecharge(
        FundRecords::rechargeRecord("10086", "A", 100, "宝付支付", kAfternoon, kAfternoon + 60000));
    // Without a completion time the recharge is stored as not completed, which the checks on
    // status "1" rely on.
    records.addRecharge(
        FundRecords::rechargeRecord("10086", "B", 200, "宝付支付", kJustAfterMidnight, std::nullopt));

    const auto orders = [&](Request keys) {
        std::vector<std::string> out;
        const Json reply = recharges(std::move(keys));
        for (const auto& row : reply["records"]) out.push_back(row["order_no"]);
        return out;
    };
    EXPECT_EQ(orders({}), (std::vector<std::string>{"B", "A"}));  // the newest first
    // Start and end are the same day, and A at 15:30 is still inside, so the end date covers its
    // whole day. B at 00:10 on 3 July is already outside.
    EXPECT_EQ(orders({{"startDate", "2024-07-02"}, {"endDate", "2024-07-02"}}),
              (std::vector<std::string>{"A"}));
    // The start date counts from midnight in GMT+8, so ten past midnight is in. In UTC it would
    // still be 2 July and be lost.
    EXPECT_EQ(orders({{"startDate", "2024-07-03"}}), (std::vector<std::string>{"B"}));
    EXPECT_EQ(orders({{"endDate", "2024-07-01"}}), (std::vector<std::string>{}));
    EXPECT_EQ(orders({{"status", "1"}}), (std::vector<std::string>{"B"}));

    const Json added = recharges({{"status", "2"}})["records"][0];
    // A was completed 60000 ms, one minute, after it was made. The reply wraps that moment in an
    // object with a "time" key, as it does the creation time.
    EXPECT_EQ(added["completed_time"]["time"], kAfternoon + 60000);
    EXPECT_TRUE(recharges({{"status", "1"}})["records"][0]["completed_time"].is_null());
}

TEST(FundRecords, RefusesRecordsThatAreNotObjects) {
    // The outer value must be an array for both lists, and below, every element an object: the
    // number 1 inside an array is refused as well.
    EXPECT_THROW(FundRecords(Json::object(), Json::array()), std::runtime_error);
    EXPECT_THROW(FundRecords(Json::array(), Json::array({1})), std::runtime_error);
}

}  // namespace
}  // namespace fund_records_operation_test
}  // namespace standin
