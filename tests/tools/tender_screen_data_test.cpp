// The tender screen against the stand-in server: the terms it is sent are
// what it reads (yuan, shares, the deal password), and a tender it sends is
// accepted or refused as the server's checks say.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "funds/recharge_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace tender_screen_data_test {
namespace {

class TenderScreenData : public testing::StandInTestCase {
  protected:
    TenderScreenData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~TenderScreenData() override { kit::Application::shared().reset(); }

    std::shared_ptr<mw::TenderOnceViewController> open(const std::string& borrowId) {
        auto screen = kit::make<mw::TenderOnceViewController>();
        screen->borrowId = borrowId;
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return !screen->bidNameL->text().empty(); }, 10.0));
        return screen;
    }
    // "确认投标", "确定", and the reply.
    void tender(const std::shared_ptr<mw::TenderOnceViewController>& screen, const std::string& amount) {
        screen->TendermoneyField->setText("");
        ASSERT_TRUE(driver.paste(screen->TendermoneyField, amount));
        // The number pad has no return key, and the keyboard lies over "确认投标":
        // a touch on the balance at the top ends the typing first.
        ASSERT_TRUE(driver.tap(screen->balancelLabel)) << driver.lastRefusal();
        ASSERT_TRUE(driver.tap(screen->tenderBtn)) << driver.lastRefusal();
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        // The loading HUD shows from the send to the reply.
        ASSERT_TRUE(driver.hud().shown);
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !driver.hud().shown; }, 10.0));
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(TenderScreenData, TheScreenReadsTheTermsItIsSent) {
    auto yuan = open("2001");
    EXPECT_EQ(yuan->balancelLabel->text(), "36520.75");
    EXPECT_EQ(yuan->deadlineL->text(), "借款期限:6个月");
    EXPECT_EQ(yuan->minValue->text(), "100元");
    EXPECT_EQ(yuan->needLabel->text(), "27250元");
    // 100 yuan over 6 months at 12.5 % in equal instalments.
    EXPECT_EQ(yuan->interestLabel->text(), "总收益  3.68 元");
    // The coupon without an end time is not offered.
    EXPECT_EQ(yuan->comboBox->rows().size(), 3u);
    EXPECT_FALSE(yuan->comboBox->hidden);
    navigation->popViewController(false);

    auto shares = open("2005");
    EXPECT_EQ(shares->minValue->text(), "1份");
    EXPECT_EQ(shares->needLabel->text(), "57份");
    EXPECT_EQ(shares->interestLabel->text(), "每份金额为: 10 元");
    navigation->popViewController(false);

    auto password = open("2003");
    EXPECT_NE(password->passwordField, nullptr);
}

TEST_F(TenderScreenData, TheServerJudgesWhatTheScreenSends) {
    auto screen = open("2003");
    tender(screen, "1000");
    EXPECT_EQ(driver.banner().text, "交易密码错误");

    navigation->popViewController(false);

    // Too much for the balance: the recharge opens.
    screen = open("2004");
    tender(screen, "40000");
    EXPECT_EQ(driver.banner().text, "可用余额不足，请先充值");
    EXPECT_NE(std::dynamic_pointer_cast<mw::RechargeViewController>(navigation->topViewController()),
              nullptr);
    navigation->popToRootViewController(false);

    screen = open("2003");
    ASSERT_TRUE(driver.type(screen->passwordField, "135790")) << driver.lastRefusal();
    tender(screen, "1000");
    EXPECT_EQ(driver.banner().text, "投标成功");
    // The return to the root is a delayed call, which no post wakes the wait for.
    kit::RunLoop::main().runUntil([&] { return navigation->viewControllers().size() == 1; }, 0.5);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    screen = open("2003");
    EXPECT_EQ(screen->balancelLabel->text(), "35520.75");
    EXPECT_EQ(screen->needLabel->text(), "21160元");
}

}  // namespace
}  // namespace tender_screen_data_test
}  // namespace standin
