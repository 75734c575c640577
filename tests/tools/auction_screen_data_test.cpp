// The bidding screen against the stand-in server: the information it is sent
// is what it reads (whole-yuan range, the password faces), and a bid it sends
// is refused or accepted as the server's checks say.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/common/text_entry.h"
#include "stand_in_fixture.h"
#include "transfer/auction_view_controller.h"
#include "user/user_info.h"

namespace standin {
namespace auction_screen_data_test {
namespace {

class AuctionScreenData : public testing::StandInTestCase {
  protected:
    AuctionScreenData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~AuctionScreenData() override { kit::Application::shared().reset(); }

    std::shared_ptr<mw::AuctionViewController> open(const std::string& creditorId) {
        auto screen = kit::make<mw::AuctionViewController>();
        screen->creditorId = creditorId;
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(
            kit::RunLoop::main().runUntil([&] { return !screen->balancelLabel->text().empty(); }, 10.0));
        return screen;
    }
    // "立即竞拍" with `amount`, and the reply.
    void bid(const std::shared_ptr<mw::AuctionViewController>& screen, const std::string& amount) {
        ASSERT_TRUE(mw::testing::clearText(driver, screen->TendermoneyField));
        ASSERT_TRUE(driver.type(screen->TendermoneyField, amount));
        ASSERT_TRUE(driver.tap(screen->tenderBtn));
        ASSERT_FALSE(screen->tenderBtn->isEnabled());
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return screen->tenderBtn->isEnabled(); }, 10.0));
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(AuctionScreenData, TheScreenReadsTheInformationItIsSent) {
    auto screen = open("9001");
    EXPECT_EQ(screen->balancelLabel->text(), "36520.75");
    EXPECT_EQ(screen->minValue->text(), "9800元");
    EXPECT_EQ(screen->needLabel->text(), "10275元");
    EXPECT_EQ(screen->TendermoneyField->text(), "9800");
    EXPECT_NE(driver.findByTag(mw::AuctionViewController::kPasswordFieldTag), nullptr);
    EXPECT_EQ(driver.findByText("设置交易密码"), nullptr);
    navigation->popViewController(false);

    screen = open("9003");
    EXPECT_EQ(driver.findByTag(mw::AuctionViewController::kPasswordFieldTag), nullptr);
}

TEST_F(AuctionScreenData, TheServerJudgesWhatTheScreenSends) {
    auto screen = open("9001");
    bid(screen, "9900");
    EXPECT_EQ(driver.banner().text, "交易密码错误");
    // A bid above the principal is brought down to the top of the whole-yuan
    // range, which the server takes.
    ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
    bid(screen, "10276");
    EXPECT_EQ(screen->TendermoneyField->text(), "10275");
    EXPECT_EQ(driver.banner().text, "竞拍成功");
    // The return to the root is a delayed call, which no post wakes the wait for.
    kit::RunLoop::main().runUntil([&] { return navigation->viewControllers().size() == 1; }, 0.8);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);

    screen = open("9002");
    EXPECT_EQ(screen->balancelLabel->text(), "26245.75");
    ASSERT_TRUE(driver.type(screen->passwordField, "135790"));
    bid(screen, "50000");
    EXPECT_EQ(driver.banner().text, "可用余额不足，请先充值");
    EXPECT_EQ(navigation->topViewController(), screen);
}

}  // namespace
}  // namespace auction_screen_data_test
}  // namespace standin
