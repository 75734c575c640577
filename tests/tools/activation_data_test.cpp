// The e-mail activation page against the stand-in server: the shipped data of
// its two operations is what the page reads.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "signin/activation_view_controller.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace activation_data_test {
namespace {

// The member initialisers run before the constructor body, so the data, delegate, window and
// navigation already exist when the body wires them together.
class ActivationPageData : public testing::StandInTestCase {
  protected:
    // The application object is shared by the whole process, so it is reset before this test sets
    // its own delegate and schemes. The user is filled from the shipped profile before a test
    // pushes the page.
    ActivationPageData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        kit::Application::shared().setOpenableSchemes({"https"});
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        user->userName = data.account()["profile"]["username"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Runs before the members are destroyed, so the shared application is cleared while the
    // delegate and window still exist.
    ~ActivationPageData() override { kit::Application::shared().reset(); }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
};

TEST_F(ActivationPageData, ThePageShowsTheDemoAddressAndOpensAnActivationLink) {
    auto page = kit::make<mw::ActivationViewController>();
    navigation->pushViewController(page, false);
    // The labels are filled some time after the push, so the loop runs until the address appears,
    // for at most 10 seconds. Without it the texts below could be read too early.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !page->emailLabel->text().empty(); }, 10.0));
    EXPECT_EQ(page->nameLabel->text(), "尊敬的会员demo:");
    EXPECT_EQ(page->emailLabel->text(), "注册邮箱: demo@example.com");

    kit::testing::Driver driver;
    ASSERT_TRUE(driver.tapButton("发送激活邮件"));
    // Held by reference so that the wait below can see an address added after this line.
    const auto& opened = kit::Application::shared().openedURLs();
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !opened.empty(); }, 10.0));
    EXPECT_TRUE(opened.front().starts_with("https://")) << opened.front();
    // Depends on https being among the schemes the fixture declared openable.
    EXPECT_TRUE(kit::Application::shared().canOpenURL(opened.front()));
}

}  // namespace
}  // namespace activation_data_test
}  // namespace standin
