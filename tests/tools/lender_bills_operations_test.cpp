// The demo lender's completed investments (44), a bill's loan (38) and its
// received payments (39) against the shipped demo data, and the client's
// screens for them against the stand-in server.

#include "lender_bills_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "account/borrowing_f_bill_detail_view_controller.h"
#include "account/completed_financial_cell.h"
#include "account/completed_view_controller.h"
#include "account/financial_bills_cell.h"
#include "account/repayment_historical_fb_view_controller.h"
#include "app/app_delegate.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace lender_bills_operations_test {
namespace {

using Json = nlohmann::json;

constexpr const char* kDemoLender = "10086";

class LenderBillsOperationsTest : public ::testing::Test {
  protected:
    // Only LenderBillsOperations is installed, with no data-file operations beneath it, so a call
    // here must use a code that it registers.
    LenderBillsOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        LenderBillsOperations::install(registry_, data_);
    }

    // The code is taken from the query's own "OPT", which therefore has to be present and
    // registered.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json completed(const std::string& userId) {
        return call({{"OPT", "44"}, {"body", ""}, {"id", userId}, {"currPage", "1"}});
    }
    Json loan(const std::string& userId, const std::string& billId) {
        return call({{"OPT", "38"}, {"body", ""}, {"id", userId}, {"billId", billId}});
    }
    // 39 reads its user from "user_id", unlike 44 and 38, which read "id".
    Json payments(const std::string& userId, const std::string& billId) {
        return call(
            {{"OPT", "39"}, {"body", ""}, {"user_id", userId}, {"billId", billId}, {"currPage", "1"}});
    }

    // Declared first, as account_ is built from its account and bids.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(LenderBillsOperationsTest, TheCompletedInvestmentsAreBidsOfTheCatalogueOneWithoutALastRepayment) {
    // Ties the constant to the shipped data: with another profile id, the later calls would be
    // refused as those of a stranger.
    ASSERT_EQ(data_.account()["profile"]["id"], kDemoLender);
    const Json reply = completed(kDemoLender);
    ASSERT_EQ(reply["error"], "-1");
    ASSERT_TRUE(reply["list"].is_array());
    ASSERT_GE(reply["list"].size(), 3u);
    int withoutTime = 0;
    for (const Json& row : reply["list"]) {
        SCOPED_TRACE(row.dump());
        // The row holds the bid id as a number and findBid looks it up as text; a null result
        // would mean an investment in a bid the catalogue lacks.
        EXPECT_NE(account_.findBid(std::to_string(row["bid_id"].get<int>())), nullptr);
        for (const char* key : {"invest_amount", "bid_amount", "has_received_amount", "receiving_amount"})
            EXPECT_TRUE(row[key].is_number()) << key;
        EXPECT_TRUE(row["apr"].is_number_integer());
        EXPECT_GE(row["receiving_amount"].get<double>(), row["invest_amount"].get<double>());
        // The key is looked for before it is read, since one investment leaves it out altogether
        // instead of sending null.
        if (!row.contains("last_repay_time")) {
            ++withoutTime;
        } else {
            EXPECT_TRUE(row["last_repay_time"]["time"].is_number_integer());
        }
    }
    EXPECT_EQ(withoutTime, 1);
}

TEST_F(LenderBillsOperationsTest, TheBillsLoansCarryMoneyAsTwoDecimalTexts) {
    for (const char* bill : {"3001", "3002", "3003"}) {
        SCOPED_TRACE(bill);
        const Json reply = loan(kDemoLender, bill);
        ASSERT_EQ(reply["error"], "-1");
        for (const char* key : {"borrowAmount", "interestSum", "eachPayment"}) {
            ASSERT_TRUE(reply[key].is_string()) << key;
            const std::string text = reply[key];
            // The point must stand third from the end: in "50000.00", 8 characters long, it is at
            // index 5 = 8 - 3. A text such as "1250.5" fails, and so does one with no point,
            // because find then returns npos.
            EXPECT_EQ(text.find('.'), text.size() - 3) << key << ": " << text;
        }
        for (const char* key : {"borrowTitle", "borrowNum", "annualRate", "paidPeriods", "remainPeriods"})
            EXPECT_TRUE(reply.contains(key)) << key;
    }
}

TEST_F(LenderBillsOperationsTest, ThePaymentsCoverEveryOverdueAndRepaymentCode) {
    // The codes the history tells apart; 1 and -2 stand for "any other".
    const std::set<int> overdueCodes{-1, 0, -5, -7, 1, -2};
    const std::set<int> repayCodes{0, -3, -4, -7, -1, -2};
    std::set<int> overdueSeen;
    std::set<int> repaySeen;
    // The codes are gathered over all three bills, so no single bill needs to show every one.
    for (const char* bill : {"3001", "3002", "3003"}) {
        const Json reply = payments(kDemoLender, bill);
        ASSERT_EQ(reply["error"], "-1") << bill;
        ASSERT_FALSE(reply["list"].empty()) << bill;
        for (const Json& row : reply["list"]) {
            EXPECT_TRUE(row["borrowTitle"].is_string());
            EXPECT_TRUE(row["repayAmount"].is_number());
            overdueSeen.insert(row["isOverdue"].get<int>());
            repaySeen.insert(row["isRepay"].get<int>());
        }
    }
    // Each expected code has to occur at least once; further codes in the data would not fail the
    // test.
    for (int code : overdueCodes) EXPECT_TRUE(overdueSeen.contains(code)) << "isOverdue " << code;
    for (int code : repayCodes) EXPECT_TRUE(repaySeen.contains(code)) << "isRepay " << code;
}

TEST_F(LenderBillsOperationsTest, AnotherUserAndAnUnknownBillAreRefused) {
    struct Case {
        const char* name;
        Json reply;
        const char* message;
    };
    // The replies are fetched while the table is built. User cases with a bill name 3001 and bill
    // cases name the demo lender, so only one thing is wrong in each. An empty bill id is answered
    // like an unknown one.
    const Case cases[] = {
        {"44 without a user", completed(""), "请先登录"},
        {"44 another user", completed("10087"), "请先登录"},
        {"38 another user", loan("10087", "3001"), "请先登录"},
        {"38 unknown bill", loan(kDemoLender, "9999"), "账单不存在"},
        {"38 no bill", loan(kDemoLender, ""), "账单不存在"},
        {"39 another user", payments("1", "3001"), "请先登录"},
        {"39 unknown bill", payments(kDemoLender, "9999"), "账单不存在"},
        // 39 names its user "user_id": an "id" is not taken for it.
        {"39 with id", call({{"OPT", "39"}, {"id", kDemoLender}, {"billId", "3001"}}), "请先登录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reply["error"], ServiceReply::kRefused);
        EXPECT_EQ(c.reply["msg"], c.message);
    }
}

// ---- The client's screens against the stand-in server

class LenderBillsScreens : public testing::StandInTestCase {
  protected:
    // The application object is shared by the whole process, so it is reset before this test's
    // delegate goes in. The user is signed in before any screen opens, because the screens ask on
    // that user's behalf. The members are already built when this body runs.
    LenderBillsScreens() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = kDemoLender;
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Runs before the members are destroyed, so the shared application is reset while the delegate
    // and window still exist.
    ~LenderBillsScreens() override { kit::Application::shared().reset(); }

    // The main loop wakes for replies, not for timers: the lists reload on a
    // timer, so the wait looks again every few milliseconds.

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Starts on a plain root controller, so that each test can push or present the screen it
    // needs.
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(LenderBillsScreens, TheCompletedListShowsTheDemoInvestmentsAndAMissingDayAsNothing) {
    auto list = kit::make<mw::CompletedViewController>();
    navigation->presentViewController(kit::make<mw::BaseNavigationVC>(list), false);
    // Three sections match the least number of completed investments the data test asks for.
    ASSERT_TRUE(waitFor([&] { return list->listView->numberOfSections() >= 3; }));
    const auto& rows = list->dataArrays;
    // An empty repaymentTime is how the client keeps a row that came without "last_repay_time".
    const auto timeless =
        std::find_if(rows.begin(), rows.end(), [](const auto& row) { return !row.repaymentTime; });
    ASSERT_NE(timeless, rows.end());
    // The panel is built directly for that row, so the row need not be scrolled into view. Its
    // fifth subview, index 4, is the time label, which must show the caption with nothing after
    // it.
    const auto panel = mw::CompletedViewController::summaryPanel(*timeless, list->view()->bounds().width());
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(panel->subviews().at(4))->text(), "成功收款时间: ");
}

TEST_F(LenderBillsScreens, ABillsLoanAndItsPaymentsShowAsTheServerSendsThem) {
    auto loan = kit::make<mw::BorrowingFBillDetailViewController>();
    // User and bill are set before the push, so they are in place when the screen comes up and
    // asks.
    loan->setKId(kDemoLender);
    loan->setBillId("3001");
    navigation->pushViewController(loan, false);
    // The label holds the bare caption until the reply fills it in, so a changed text marks the
    // arrival.
    ASSERT_TRUE(waitFor([&] { return loan->borrowAmount->text() != "借款总额:"; }));
    EXPECT_EQ(loan->borrowAmount->text(), "借款总额: 50000.00");
    EXPECT_EQ(loan->borrowTitle->text(), "借款标标题: 个人消费周转借款");

    auto history = kit::make<mw::RepaymentHistoricalFBViewController>();
    history->setBillId("3002");
    navigation->pushViewController(history, false);
    ASSERT_TRUE(waitFor([&] { return history->listView->numberOfSections() == 3; }));
    // Lays the list out now, so that the cell for its first row exists when it is asked for.
    history->listView->layoutIfNeeded();
    auto first =
        std::dynamic_pointer_cast<mw::FinancialBillsCell>(history->listView->cellForRowAtIndexPath({0, 0}));
    // The cast gives null when there is no cell or one of another type; stopping here keeps the
    // lines below from dereferencing it.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->moneyLabel->text(), "￥ 1250.50");
    EXPECT_EQ(first->repayView->image->name(), mw::FinancialBillsCell::kReceivedBadge);
    // The first payment shows the received badge and no overdue badge, which is a null image and
    // not an empty picture.
    EXPECT_EQ(first->overdueView->image, nullptr);
}

}  // namespace
}  // namespace lender_bills_operations_test
}  // namespace standin
