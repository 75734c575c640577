// The demo lender's investment statistics (61) and referral income (96)
// against the shipped demo data, and the client's screens for them against
// the stand-in server.

#include "monthly_figures_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "account/financial_statistics_view_controller.h"
#include "account/income_view_controller.h"
#include "app/app_delegate.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace monthly_figures_operations_test {
namespace {

using Json = nlohmann::json;

// The one user the operations are set up to serve, and the one the client is logged in as in the
// screen tests.
constexpr const char* kDemoLender = "10086";

// 2016-03-01 00:30 in GMT+0800, still February in GMT.
std::chrono::system_clock::time_point earlyMarch2016() {
    // In GMT this is 2016-02-29 16:30, so code that took the month from GMT would answer 2 where
    // the tests expect 3.
    return std::chrono::system_clock::from_time_t(1456763400);
}

// Runs the two operations directly, with no server or client, at a fixed moment just after a month
// and day boundary.
class MonthlyFiguresOperationsTest : public ::testing::Test {
  protected:
    // The operations object is a temporary that ends with this statement, so what addTo registers
    // must not refer back to it. The clock is passed as a function, which lets the tests fix the
    // date.
    MonthlyFiguresOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          account_(data_.account(), data_.bids(),
                   WireCipher(KeySettings::load(KeySettings::defaultFile()).cipherKey)) {
        MonthlyFiguresOperations(data_.operations().at("61"), data_.operations().at("96"), kDemoLender,
                                 earlyMarch2016)
            .addTo(registry_);
    }

    // Both operations take the user under "id"; the code must be 61 or 96, the two registered
    // here.
    Json call(const std::string& code, const std::string& userId) {
        const ServiceQuery query = ServiceQuery::of({{"OPT", code}, {"body", ""}, {"id", userId}});
        return (*registry_.find(code))(query, account_);
    }

    // Must stay ahead of account_, whose initialiser reads from it.
    DataFiles data_;
    DemoAccount account_;
    OperationRegistry registry_;
};

// Months are served as calendar numbers without a year. Seen from March 2016, one month back is 2
// and three months back is 12, so a number above 3 can only belong to 2015.
TEST_F(MonthlyFiguresOperationsTest, StatisticsNameMonthsOfThisYearAndLastOneOfThemTwice) {
    const Json reply = call("61", kDemoLender);
    ASSERT_EQ(reply["error"], "-1");
    const Json& list = reply["list"];
    ASSERT_GE(list.size(), 3u);
    // A multiset keeps repeats, which the count of February below depends on.
    std::multiset<int> months;
    for (const Json& entry : list) {
        // The reply must give the resolved month, not an offset from the current one.
        EXPECT_FALSE(entry.contains("monthsAgo"));
        months.insert(entry["month"].get<int>());
    }
    EXPECT_EQ(list[0]["month"], 3);  // the current month in GMT+0800
    // Last month is listed twice on purpose; the screen test below relies on the later entry
    // winning.
    EXPECT_EQ(months.count(2), 2u);
    EXPECT_TRUE(std::any_of(months.begin(), months.end(), [](int month) { return month > 3; }));
    for (int month : months) {
        EXPECT_GE(month, 1);
        EXPECT_LE(month, 12);
    }
}

// Unlike the statistics, each row names its year, as a string, beside a numeric month.
TEST_F(MonthlyFiguresOperationsTest, IncomeRowsCarryTheirYearAndMonth) {
    const Json reply = call("96", kDemoLender);
    ASSERT_EQ(reply["error"], "-1");
    const Json& rows = reply["page"]["page"];
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0]["year"], "2016");
    EXPECT_EQ(rows[0]["month"], 3);
    // Remembers whether a 2015 row was met; without one, the year rule in the loop would be tested
    // on 2016 rows only.
    bool lastYear = false;
    for (const Json& row : rows) {
        for (const char* key :
             {"spread_user_account", "effective_user_account", "invalid_user_account", "cps_reward"})
            EXPECT_TRUE(row.contains(key)) << key;
        const bool before = row["year"] == "2015";
        EXPECT_TRUE(before || row["year"] == "2016");
        // A month later than March can only be last year's.
        EXPECT_EQ(before, row["month"].get<int>() > 3) << row.dump();
        lastYear = lastYear || before;
    }
    EXPECT_TRUE(lastYear);
}

// An empty user and a different one get the same refusal, with the message that asks for a login.
TEST_F(MonthlyFiguresOperationsTest, AnotherUserOrNoneIsRefused) {
    for (const char* code : {"61", "96"}) {
        for (const char* user : {"", "10087"}) {
            const Json reply = call(code, user);
            EXPECT_EQ(reply["error"], ServiceReply::kRefused) << code << " " << user;
            EXPECT_EQ(reply["msg"], "请先登录");
        }
    }
}

// ---- The client's screens against the stand-in server

class MonthlyFiguresScreens : public testing::StandInTestCase {
  protected:
    // The application object is shared between tests, so it is reset before use. The user is
    // logged in before a screen opens, because the operations refuse a request without the demo
    // lender's id.
    MonthlyFiguresScreens() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = kDemoLender;
        user->isLogin = "1";
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Runs before the members are destroyed, so the shared application is reset while the delegate
    // and window still exist.
    ~MonthlyFiguresScreens() override { kit::Application::shared().reset(); }

    // The server counts months in GMT+0800; so does the phone here.
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    // These follow the time zone member, so the zone is already in force when they are created.
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
};

// The screens keep months oldest first: slot 11 is the current month and slot 10 the one before
// it.
TEST_F(MonthlyFiguresScreens, TheCurrentMonthAndTheTwiceListedOneShowTheirFigures) {
    auto statistics = kit::make<mw::FinancialStatisticsViewController>();
    navigation->presentViewController(kit::make<mw::BaseNavigationVC>(statistics), false);
    // The left button accepting touches is taken as the sign that the reply has arrived; the
    // figures are read only after that.
    ASSERT_TRUE(waitFor([&] { return statistics->leftBtn->userInteractionEnabled; }));
    EXPECT_EQ(statistics->collectionArrays[11].bidNum, 3);
    EXPECT_EQ(statistics->collectionArrays[11].avgbidAmount, "3333.33");
    // The later of the two entries for last month.
    EXPECT_EQ(statistics->collectionArrays[10].bidNum, 2);

    auto income = kit::make<mw::IncomeViewController>();
    navigation->pushViewController(income, false);
    // The bonus label does not exist until the income has loaded, so waiting for it also keeps the
    // text check below from using a null pointer.
    ASSERT_TRUE(waitFor([&] { return income->cpsBonus != nullptr; }));
    EXPECT_EQ(income->collectionArrays[11].incomeMember, "5");
    EXPECT_EQ(income->cpsBonus->text(), "CPS奖金: ￥12.50");
    // Slot 0 is the far end of the range, which shows that older months are filled in too.
    EXPECT_EQ(income->collectionArrays[0].incomeMember, "3");
}

}  // namespace
}  // namespace monthly_figures_operations_test
}  // namespace standin
