// The transfer report page against the stand-in server: the server takes a
// report with the transfer as "sign" and "bidIdSign" empty.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/app_delegate.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "stand_in_fixture.h"
#include "transfer/report_two_view_controller.h"
#include "user/user_info.h"

namespace standin {
namespace transfer_report_screen_test {
namespace {

class TransferReportScreen : public testing::StandInTestCase {
  protected:
    // The application object is shared by the whole process, so it is reset before the test's own
    // delegate and user go in.
    TransferReportScreen() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = "10086";
        user->userName = "demo";
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~TransferReportScreen() override {
        // The banner is shared too; one left showing could be taken for the next test's.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> detail = kit::make<kit::ViewController>();
    // Must stay declared after detail, which becomes its root page.
    std::shared_ptr<mw::BaseNavigationVC> navigation = kit::make<mw::BaseNavigationVC>(detail);
    kit::testing::Driver driver;
};

TEST_F(TransferReportScreen, AReportOnATransfersUserIsAcceptedAndThePageLeaves) {
    auto report = kit::make<mw::ReportTwoViewController>();
    report->setBidIdSign("9001");
    report->setDebtUserIdSign("U77");
    navigation->pushViewController(report, false);
    ASSERT_TRUE(waitFor([&] { return report->reasonView != nullptr; }));

    // Without a description the server refuses and the page stays.
    ASSERT_TRUE(driver.tapButton("举   报"));
    ASSERT_TRUE(waitFor([&] { return driver.banner().visible; }));
    EXPECT_EQ(driver.banner().text, "请填写举报原因");
    // Without this the next wait would be met at once by the old banner.
    kit::Banner::shared()->dismiss();

    ASSERT_TRUE(driver.type(report->reasonView, "虚假转让"));
    ASSERT_TRUE(driver.tapButton("举   报"));
    ASSERT_TRUE(waitFor([&] { return driver.banner().visible; }));
    EXPECT_EQ(driver.banner().text, "举报成功，我们会尽快核实");
    // The page may leave later than the banner appears, so this is a wait of its own.
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == detail; }));
}

}  // namespace
}  // namespace transfer_report_screen_test
}  // namespace standin
