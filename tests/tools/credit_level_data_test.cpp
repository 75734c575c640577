// The credit level page against the stand-in server: the demo borrower's
// level as operation 112 ships it, and nobody else's.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "borrow/credit_level_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "screen/base_navigation_vc.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace credit_level_data_test {
namespace {

// The application object is shared by the whole process, so it is reset on both sides of a test;
// without that, one test's delegate and user could still be in place when the next one starts.
class CreditLevelData : public testing::StandInTestCase {
  protected:
    // The default member initialisers run before this body, so the delegate, window and root
    // controller exist by now. The delegate is set after the reset, on an application already
    // cleared.
    CreditLevelData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~CreditLevelData() override { kit::Application::shared().reset(); }

    // The user goes into the delegate before the page is made and presented, so the page finds it
    // from the start.
    std::shared_ptr<mw::CreditLevelViewController> open(const std::string& userId) {
        auto user = kit::make<mw::UserInfo>();
        user->userId = userId;
        user->userName = "demo";
        app->userInfo = user;
        auto page = kit::make<mw::CreditLevelViewController>();
        root->presentViewController(kit::make<mw::BaseNavigationVC>(page), false);
        // Either outcome ends the wait, the model or the banner, so a refusal does not have to run
        // into the ten-second limit. EXPECT is needed here because ASSERT only compiles in a
        // function that returns void.
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return page->creditLevelModel != nullptr || driver.banner().visible; }, 10.0));
        return page;
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
    kit::testing::Driver driver;
};

TEST_F(CreditLevelData, TheDemoBorrowerSeesTheShippedLevel) {
    auto page = open(data.account()["profile"]["id"].get<std::string>());
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(page->creditIntegrallabel->text(), "85.50");
    EXPECT_EQ(page->creditLimitlabel->text(), "25000");
    EXPECT_EQ(page->overCreditLinelabel->text(), "【标准信用额度:20000元,超额申请信用额度:5000元】");
    const auto picture = kit::ImageLoader::record(*page->creditLevel);
    // The record is dereferenced on the next line, so the test has to stop here when there is
    // none.
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->url.ends_with("/images/credit_level.png")) << picture->url;
}

TEST_F(CreditLevelData, AnotherUserIsRefused) {
    auto page = open("20001");
    EXPECT_EQ(driver.banner().text, "请先登录");
    EXPECT_EQ(page->creditIntegrallabel->text(), "");
}

}  // namespace
}  // namespace credit_level_data_test
}  // namespace standin
