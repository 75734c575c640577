// The recharge screen and the payment checkout against the stand-in server:
// a paid order is settled by the checkout and shows in the next balances.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "funds/recharge_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace recharge_data_test {
namespace {

class RechargeData : public testing::StandInTestCase {
  protected:
    RechargeData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        kit::Bundle::main().overrideSetting("paymentGatewayAddress", address());
        auto user = kit::make<mw::UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~RechargeData() override {
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    std::shared_ptr<mw::RechargeViewController> open() {
        auto page = kit::make<mw::RechargeViewController>();
        page->allMoney = "0";
        page->usableMoney = "0";
        page->isRequestNet = true;
        navigation->pushViewController(page, false);
        return page;
    }
    static std::string total(const mw::RechargeViewController& page) {
        return page.allMoneyL->attributedText()->string();
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(RechargeData, ARechargePaidInTheCheckoutShowsInTheNextBalances) {
    auto& loop = kit::RunLoop::main();
    auto page = open();
    ASSERT_TRUE(loop.runUntil([&] { return total(*page) != "资金总额:0 元"; }, 10.0));
    EXPECT_EQ(total(*page), "资金总额:128,650.50 元");

    ASSERT_TRUE(driver.type(page->writeText, "500"));
    ASSERT_TRUE(driver.tapButton("确定"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_TRUE(loop.runUntil([&] { return page->checkout.lock() != nullptr; }, 10.0));
    const auto checkout = page->checkout.lock();
    EXPECT_FALSE(checkout->token().empty());
    loop.runUntil([&] { return false; }, 0.5);  // the presentation ends

    ASSERT_TRUE(driver.chooseCheckoutResult(checkout, "1"));
    ASSERT_TRUE(loop.runUntil([&] { return checkout->isFinished(); }, 10.0));
    EXPECT_EQ(driver.banner().text, "充值成功");

    navigation->popViewController(false);
    auto next = open();
    ASSERT_TRUE(loop.runUntil([&] { return total(*next) != "资金总额:0 元"; }, 10.0));
    EXPECT_EQ(total(*next), "资金总额:129,150.50 元");
    EXPECT_EQ(next->usableMoneyL->attributedText()->string(), "可用金额:37,020.75 元");
}

}  // namespace
}  // namespace recharge_data_test
}  // namespace standin
