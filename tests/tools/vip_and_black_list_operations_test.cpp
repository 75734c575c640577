// The VIP fee terms (151) and application (26), and the demo lender's black
// list (68) with its removal (152), against the shipped demo data; and the
// client's screens for them against the stand-in server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "account/black_list_view_controller.h"
#include "account/join_vip_view_controller.h"
#include "app/app_delegate.h"
#include "black_list_operations.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "login_operation.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"
#include "vip_application_operation.h"
#include "wire_cipher.h"

namespace standin {
namespace vip_and_black_list_operations_test {
namespace {

using Json = nlohmann::json;

constexpr const char* kDemoLender = "10086";

class VipAndBlackListOperationsTest : public ::testing::Test {
  protected:
    // cipher_ is declared between data_ and account_ because the account is built with it; the
    // tests also need it to encrypt the login password.
    VipAndBlackListOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          cipher_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), cipher_) {
        // Of the operations answered from data files only the fee terms are wanted here; login,
        // the application and the black list have handlers of their own.
        for (const auto& [code, file] : data_.operations()) {
            if (code == "151") registry_.add(code, DataFileOperation(file));
        }
        registry_.add(LoginOperation::kCode, LoginOperation());
        VipApplicationOperation::install(registry_, data_);
        BlackListOperations::install(registry_, data_);
    }

    // Finds the handler by the query's own "OPT", which must be one the constructor registered, as
    // the result is not checked.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    // "openTime" is in months, although the fee terms speak of years.
    Json apply(const std::string& userId, const std::string& months) {
        return call({{"OPT", "26"}, {"body", ""}, {"id", userId}, {"openTime", months}});
    }
    // Logs in again to read the status, since that is where the client learns it. The password has
    // to be encrypted with the account's cipher, as a plain one is not what the login expects.
    Json demoVipStatus() {
        return call({{"OPT", "1"}, {"name", "demo"}, {"pwd", cipher_.encrypt("demo1234")}})["vipStatus"];
    }
    Json list(const std::string& userId) { return call({{"OPT", "68"}, {"body", ""}, {"id", userId}}); }
    Json remove(const std::string& userId, const std::string& entryId) {
        return call({{"OPT", "152"}, {"body", ""}, {"userId", userId}, {"blacklistId", entryId}});
    }
    std::vector<int> listedIds() {
        std::vector<int> ids;
        const Json reply = list(kDemoLender);
        for (const Json& entry : reply["list"]) ids.push_back(entry["id"].get<int>());
        return ids;
    }

    DataFiles data_;
    WireCipher cipher_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(VipAndBlackListOperationsTest, TheFeeTermsAreYearsAtThirtyAndAtLeastOne) {
    const Json terms = call({{"OPT", "151"}, {"body", ""}, {"id", kDemoLender}});
    EXPECT_EQ(terms["error"], "-1");
    EXPECT_EQ(terms["vipFee"], 30);
    // Type 2 stands for years, which the join page shows as 年. A minimum of one year is the 12
    // months that operation 26 insists on.
    EXPECT_EQ(terms["vipTimeType"], 2);
    EXPECT_EQ(terms["vipMinTimeType"], 2);
    EXPECT_EQ(terms["vipMinTimeLength"], 1);
}

TEST_F(VipAndBlackListOperationsTest, AnApplicationBelowTheMinimumOrNotInMonthsIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        std::string userId;
        std::string months;
        const char* message;
    };
    // The first two have a valid time, so only the user can be at fault. 11 is the last value
    // below the limit. "12.5" and "12a" start with a valid 12, so the whole text must be read as a
    // number and not just its leading digits.
    const Case cases[] = {
        {"another user", "1", "24", "请先登录"},
        {"no user", "", "24", "请先登录"},
        {"one month short", kDemoLender, "11", "开通时间至少12个月"},
        {"nothing typed", kDemoLender, "", "开通时间至少12个月"},
        {"zero", kDemoLender, "0", "开通时间至少12个月"},
        {"a fraction", kDemoLender, "12.5", "开通时间至少12个月"},
        {"negative", kDemoLender, "-24", "开通时间至少12个月"},
        {"letters", kDemoLender, "12a", "开通时间至少12个月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json reply = apply(c.userId, c.months);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused);
        EXPECT_EQ(reply["msg"], c.message);
    }
    // One look after all the cases is enough: had any been accepted, the status would be "1" by
    // now.
    EXPECT_EQ(demoVipStatus(), "0");
}

TEST_F(VipAndBlackListOperationsTest, AnAcceptedApplicationMakesTheDemoLenderAVipAtTheNextLogin) {
    EXPECT_EQ(demoVipStatus(), "0");
    // Exactly the minimum is accepted, so the limit is inclusive.
    EXPECT_EQ(apply(kDemoLender, "12")["error"], "-1");
    EXPECT_EQ(demoVipStatus(), "1");
}

TEST_F(VipAndBlackListOperationsTest, TheBlackListHasALongReasonAndARemovalLastsForTheRun) {
    const Json reply = list(kDemoLender);
    ASSERT_EQ(reply["error"], "-1");
    ASSERT_EQ(reply["list"].size(), 3u);
    std::size_t longest = 0;
    for (const Json& entry : reply["list"]) {
        EXPECT_TRUE(entry["blacklist_name"].is_string());
        EXPECT_TRUE(entry["bid_id"].is_number_integer());
        EXPECT_TRUE(entry["time"]["time"].is_number());
        // size() counts bytes, and a Chinese character takes three in UTF-8, so more than 200
        // means at least 67 of them.
        longest = std::max(longest, entry["reason"].get<std::string>().size());
    }
    // Far more than two lines of the client's fold.
    EXPECT_GT(longest, 200u);

    // 702 is the middle entry, so the check below also shows that its neighbours stay in place and
    // in order.
    const Json removed = remove(kDemoLender, "702");
    EXPECT_EQ(removed["error"], "-1");
    EXPECT_EQ(removed["msg"], "已移出黑名单");
    EXPECT_EQ(listedIds(), (std::vector<int>{701, 703}));

    struct Case {
        const char* name;
        Json reply;
        const char* message;
    };
    // The requests are sent while this array is built, from top to bottom and after 702 has gone;
    // the loop below only looks at the stored replies.
    const Case refused[] = {
        {"removed already", remove(kDemoLender, "702"), "该记录不存在"},
        {"never listed", remove(kDemoLender, "9"), "该记录不存在"},
        {"no entry", remove(kDemoLender, ""), "该记录不存在"},
        {"another user's removal", remove("1", "701"), "请先登录"},
        {"another user's list", list("1"), "请先登录"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reply["error"], ServiceReply::kRefused);
        EXPECT_EQ(c.reply["msg"], c.message);
    }
    // 701 is still listed, so the removal asked for by another user had no effect.
    EXPECT_EQ(listedIds(), (std::vector<int>{701, 703}));
}

// ---- The client's screens against the stand-in server

class VipAndBlackListScreens : public testing::StandInTestCase {
  protected:
    VipAndBlackListScreens() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = kDemoLender;
        user->userName = "demo";
        // Starts as "0", so the "1" checked at the end can only come from the application.
        user->isVipStatus = "0";
        app->userInfo = user;
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~VipAndBlackListScreens() override { kit::Application::shared().reset(); }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    kit::testing::Driver driver;
};

TEST_F(VipAndBlackListScreens, TwoYearsOfVipCostSixtyAndMakeTheUserAVip) {
    auto screen = kit::make<mw::JoinVipViewController>();
    opener->presentViewController(kit::make<mw::BaseNavigationVC>(screen), false);
    // The unit is filled in from the fee terms, so this waits for their reply; the amount cannot
    // be worked out before it.
    ASSERT_TRUE(waitFor([&] { return screen->vipTimeTypeLabel->text() == "年"; }));
    EXPECT_EQ(screen->openTime->placeholder, "至少开通1年");
    ASSERT_TRUE(driver.type(screen->openTime, "2"));
    // Two years at 30 each. The field takes years, unlike "openTime" of the operation, which is in
    // months.
    EXPECT_EQ(screen->moneyLabel->text(), "60");
    // The terms are agreed to before the confirm button is tapped.
    ASSERT_TRUE(driver.tick(screen->agreeProtocol));
    ASSERT_TRUE(driver.tap(screen->confirmationBtn));
    ASSERT_TRUE(waitFor([&] { return screen->isData == 1; }));
    // The client updates its own user straight after the application, without a new login.
    EXPECT_EQ(mw::currentUser()->isVipStatus, "1");
}

TEST_F(VipAndBlackListScreens, ASwipedEntryGoesAndStaysGoneAfterAPullDown) {
    auto screen = kit::make<mw::BlackListViewController>();
    opener->presentViewController(kit::make<mw::BaseNavigationVC>(screen), false);
    // Each entry is a section of its own, so three entries make three sections.
    ASSERT_TRUE(waitFor([&] { return screen->listView->numberOfSections() == 3; }));
    // Row 0 of section 1, the second entry, which is 702.
    ASSERT_TRUE(driver.swipeRow(screen->listView, 0, 1));
    ASSERT_TRUE(driver.confirmDelete(screen->listView));
    ASSERT_TRUE(waitFor([&] { return screen->listView->numberOfSections() == 2; }));
    screen->headerRereshing();
    // Waits for the request and not for the section count, which is already 2 and would pass
    // before the server had answered.
    ASSERT_TRUE(waitFor([&] { return screen->requestClient->dataTask->isFinished(); }));
    // Stops the test on a wrong size, as the lines below index both entries.
    ASSERT_EQ(screen->dataArrays.size(), 2u);
    EXPECT_EQ(screen->dataArrays[0].rowId, 701);
    EXPECT_EQ(screen->dataArrays[1].rowId, 703);
    EXPECT_EQ(screen->dataArrays[1].bidId, 1024);
}

}  // namespace
}  // namespace vip_and_black_list_operations_test
}  // namespace standin
