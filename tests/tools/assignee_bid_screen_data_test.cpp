// The auction-I-take-part-in screen against the stand-in server: the details
// it is sent are what it shows, and a raise it sends, with the deal password
// ciphered by the client, is judged by the server's checks and shows in the
// next details.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "src/common/text_entry.h"
#include "stand_in_fixture.h"
#include "transfer/assigneeing_debt_view_controller.h"
#include "transfer/push_alert_view.h"
#include "user/user_info.h"

namespace standin {
namespace assignee_bid_screen_data_test {
namespace {

class AssigneeBidScreenData : public testing::StandInTestCase {
  protected:
    AssigneeBidScreenData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~AssigneeBidScreenData() override { kit::Application::shared().reset(); }

    std::shared_ptr<mw::AssigneeingDebtViewController> open() {
        auto screen = kit::make<mw::AssigneeingDebtViewController>();
        screen->signId = "as-8202";
        screen->sign = "ts-8302";
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(
            kit::RunLoop::main().runUntil([&] { return !screen->collectCapital->text().empty(); }, 10.0));
        return screen;
    }
    // "加价", the card filled in, "确定" and the reply's banner.
    std::string raise(const std::string& newBid, const std::string& password) {
        kit::Banner::shared()->dismiss();
        EXPECT_TRUE(driver.tapButton("加价"));
        auto card = driver.find<mw::PushAlertView>();
        if (!card) return "no card";
        // The card starts from what the last one held: each field is replaced.
        EXPECT_TRUE(mw::testing::enterText(driver, card->alertnewPriceTF, newBid));
        EXPECT_TRUE(mw::testing::enterText(driver, card->dealpwdTextF, password));
        EXPECT_TRUE(driver.tap(card->leftBtn));
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return driver.banner().visible; }, 10.0));
        const std::string shown = driver.banner().text;
        // The card has slid away by the next raise (a timed end, which no post
        // wakes the wait for).
        kit::RunLoop::main().runUntil([&] { return card->superview() == nullptr; }, 0.3);
        EXPECT_EQ(card->superview(), nullptr);
        return shown;
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(AssigneeBidScreenData, TheServerJudgesTheRaiseAndTheNextDetailsShowIt) {
    auto screen = open();
    EXPECT_EQ(screen->assigneeWay->text(), "竞价转让");
    EXPECT_EQ(screen->collectCapital->text(), "5000.00  元");
    EXPECT_EQ(screen->hightestBid->text(), "5150.00  元");
    EXPECT_EQ(screen->myBid->text(), "5100.00  元");

    EXPECT_EQ(raise("5200", "111111"), "交易密码错误");
    EXPECT_EQ(raise("5150", "135790"), "新的竞价须高于竞拍最高价5150.00元");
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(raise("5200.5", "135790"), "加价成功");
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return navigation->viewControllers().size() == 1; }, 10.0));

    screen = open();
    EXPECT_EQ(screen->hightestBid->text(), "5200.50  元");
    EXPECT_EQ(screen->myBid->text(), "5200.50  元");
}

}  // namespace
}  // namespace assignee_bid_screen_data_test
}  // namespace standin
