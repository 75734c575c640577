// The screen of the demo lender's own transfer in auction against the
// stand-in server: the end the server counts from its clock is what the
// countdown shows, and a deal the server closes takes the screen away and
// tells the list, while an auction nobody bid on cannot be closed.

#include <gtest/gtest.h>

#include <string>

#include "app/app_delegate.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "stand_in_fixture.h"
#include "transfer/tranfering_debt_view_controller.h"
#include "user/user_info.h"

namespace standin {
namespace own_transfer_auction_screen_data_test {
namespace {

class OwnTransferAuctionScreenData : public testing::StandInTestCase {
  protected:
    OwnTransferAuctionScreenData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~OwnTransferAuctionScreenData() override {
        kit::AlertView::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    std::shared_ptr<mw::TranferingDebtViewController> open(const std::string& sign) {
        auto screen = kit::make<mw::TranferingDebtViewController>();
        screen->sign = sign;
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(
            kit::RunLoop::main().runUntil([&] { return !screen->hightestBid->text().empty(); }, 10.0));
        return screen;
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> list = kit::make<kit::ViewController>();
    std::shared_ptr<mw::BaseNavigationVC> navigation = kit::make<mw::BaseNavigationVC>(list);
    kit::testing::Driver driver;
};

TEST_F(OwnTransferAuctionScreenData, ARunningAuctionClosesAndTheListIsTold) {
    bool told = false;
    kit::NotificationCenter::defaultCenter().addObserver(
        list, "markupSuccess",
        [&](const kit::Notification&) { told = navigation->topViewController() == list; });
    auto screen = open("ts-8102");
    EXPECT_EQ(screen->hightestBid->text(), "10000.00 元");
    // Two days from the server's clock; a second may have gone by since.
    const std::string left = screen->bidRemainTime->text();
    EXPECT_TRUE(left == "2天0小时0分0秒" || left == "1天23小时59分59秒") << left;
    EXPECT_TRUE(screen->countdown->isRunning());

    ASSERT_TRUE(driver.tapButton("成交"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return driver.banner().visible; }, 10.0));
    EXPECT_EQ(driver.banner().text, "成交成功，等待确认");
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return told; }, 10.0));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // Closed for good: the server refuses it a second time.
    kit::Banner::shared()->dismiss();
    screen = open("ts-8102");
    ASSERT_TRUE(driver.tapButton("成交"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return driver.banner().visible; }, 10.0));
    EXPECT_EQ(driver.banner().text, "该债权不在竞拍中，不能成交");
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(OwnTransferAuctionScreenData, AnEndedAuctionWithoutABidCannotBeClosed) {
    auto screen = open("ts-8103");
    EXPECT_EQ(screen->bidRemainTime->text(), "已过期");
    EXPECT_EQ(screen->hightestBid->text(), "0.00 元");
    ASSERT_TRUE(driver.tapButton("成交"));
    EXPECT_EQ(driver.banner().text, mw::TranferingDebtViewController::kNoBid);
    EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
}

}  // namespace
}  // namespace own_transfer_auction_screen_data_test
}  // namespace standin
