// The tender robot screen against the stand-in server: the robot it is sent
// is what it shows, and what it starts and stops is what the next opening
// loads.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "invest/tender_robot_flags.h"
#include "invest/tender_robot_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace tender_robot_screen_data_test {
namespace {

// Each test drives a real TenderRobotViewController while the base fixture supplies the server.
// The shared Application and the TenderRobotFlags outlive a single test, so both are reset before
// and after each one; without that, a robot left on or a presented screen could leak into the next
// test.
class TenderRobotScreenData : public testing::StandInTestCase {
  protected:
    // The members below are initialised before this body runs, so app, window, root and data are
    // ready to use. The user id comes from the same data files that the expected balance is read
    // from.
    TenderRobotScreenData() {
        kit::Application::shared().reset();
        mw::TenderRobotFlags::reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~TenderRobotScreenData() override {
        kit::Application::shared().reset();
        mw::TenderRobotFlags::reset();
    }

    // Presented in a container of its own, once the load has come.
    std::shared_ptr<mw::TenderRobotViewController> open() {
        // A screen from an earlier call is dismissed first, and the wait lets it really go before
        // the next container is presented on the same root.
        if (root->presentedViewController()) {
            root->dismissViewController(false);
            kit::RunLoop::main().runUntil([&] { return !root->presentedViewController(); }, 10.0);
        }
        auto screen = kit::make<mw::TenderRobotViewController>();
        root->presentViewController(kit::make<kit::NavigationController>(screen), false);
        // A filled money label is the sign that the load has come. EXPECT is used because ASSERT
        // cannot leave a function that returns a value, so after a timeout the caller still gets
        // the screen.
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return !screen->moneylabel->text().empty(); }, 10.0));
        return screen;
    }
    static std::string startTitle(const mw::TenderRobotViewController& screen) {
        return kit::testing::Driver::textOf(*screen.startBtn);
    }
    // The flag isTwoClick is what marks the end of the exchange, for a refused start as well as an
    // accepted one. A failed ASSERT leaves only this helper, not the test that called it.
    void tapStartAndWait(const std::shared_ptr<mw::TenderRobotViewController>& screen) {
        ASSERT_TRUE(driver.tap(screen->startBtn));
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return screen->isTwoClick; }, 10.0));
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
    kit::testing::Driver driver;
};

TEST_F(TenderRobotScreenData, TheScreenShowsTheDemoRobotAndSwitchesIt) {
    auto screen = open();
    const double balance = data.account()["balance"]["availableBalance"].get<double>();
    char money[64];
    // The expected text is built from the data file, with two decimals, so it follows a changed
    // balance.
    std::snprintf(money, sizeof money, "%.2f元", balance);
    EXPECT_EQ(screen->moneylabel->text(), money);
    EXPECT_EQ(screen->statelabel->text(), "关闭状态");
    EXPECT_EQ(startTitle(*screen), "开启投标机器人");
    EXPECT_EQ(screen->bidAmount->text(), "500");
    EXPECT_EQ(screen->validityCombo->text(), "3月");
    EXPECT_EQ(screen->maxPeriod->text(), "24月");
    EXPECT_EQ(screen->minCredit->rows().size(), 7u);
    EXPECT_EQ(screen->minCredit->text(), "E");
    EXPECT_EQ(screen->maxCredit->text(), "A");

    // Started with a changed amount: on, and the next opening loads it so.
    screen->bidAmount->setText("800");
    tapStartAndWait(screen);
    EXPECT_EQ(startTitle(*screen), "关闭投标机器人");
    EXPECT_EQ(screen->statelabel->text(), "开启状态");
    // This is a new controller, so the 800 cannot be left over from the field edited above.
    screen = open();
    EXPECT_EQ(screen->statelabel->text(), "开启状态");
    EXPECT_EQ(screen->bidAmount->text(), "800");
    EXPECT_EQ(screen->maxPeriod->text(), "24月");
    EXPECT_TRUE(screen->ordinaryBox->isChecked());
    EXPECT_TRUE(screen->netValueBox->isChecked());

    // The same button now stops the robot, since the screen was loaded with it on.
    tapStartAndWait(screen);
    EXPECT_EQ(startTitle(*screen), "开启投标机器人");
    screen = open();
    EXPECT_EQ(screen->statelabel->text(), "关闭状态");
}

TEST_F(TenderRobotScreenData, AStartWithoutAnAmountIsRefusedAndSwitchesNothing) {
    auto screen = open();
    screen->bidAmount->setText("");
    tapStartAndWait(screen);
    EXPECT_EQ(driver.banner().text, "请输入有效的每次投标金额");
    EXPECT_EQ(startTitle(*screen), "开启投标机器人");
    // Opening once more shows the stored state, not just the unchanged title of the old screen.
    EXPECT_EQ(open()->statelabel->text(), "关闭状态");
}

}  // namespace
}  // namespace tender_robot_screen_data_test
}  // namespace standin
