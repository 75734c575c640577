/*
 * Checks the list of phone passwords, shown modally inside a navigation controller of its own. The
 * deal password row takes its text from the user's isPayPasswordStatus and pushes the setting
 * screen in the matching mode, while the gesture row neither navigates nor sends. Screens opened
 * from the list land in container, and navigation holds only the presentation.
 */
#include "security/mobile_pass_word_view_controller.h"

#include <gtest/gtest.h>

#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace mobile_pass_word_view_controller_test {
namespace {

class PhonePasswordListTest : public testing::SecurityScreenTest {
  protected:
    void present() {
        // Wraps whatever list holds at this moment, so a test that wants a new list has to assign
        // it before the call.
        container = kit::make<kit::NavigationController>(list);
        navigation->presentViewController(container, true);
        drain();
        driver.advance(1);
    }

    std::shared_ptr<MobilePassWordViewController> list = kit::make<MobilePassWordViewController>();
    std::shared_ptr<kit::NavigationController> container;
};

TEST_F(PhonePasswordListTest, TheDealRowFollowsTheUsersFlagAndOpensThatMode) {
    struct Case {
        bool loggedIn;
        bool hasPassword;
        const char* text;
    };
    const Case cases[] = {
        {true, true, "修改交易密码"}, {true, false, "设置交易密码"}, {false, false, "设置交易密码"}};
    for (const auto& c : cases) {
        // The list is built before the user changes, so the row's text has to be read later than
        // construction. In the second case it is built while the flag is still true and must yet
        // show the text for false.
        list = kit::make<MobilePassWordViewController>();
        if (c.loggedIn) {
            if (!app->userInfo) app->userInfo = kit::make<UserInfo>();
            app->userInfo->userId = "10086";
            app->userInfo->isPayPasswordStatus = c.hasPassword;
        } else {
            logOut();
        }
        present();
        EXPECT_EQ(list->title(), "手机密码");
        auto cell = list->tableView->cellForRowAtIndexPath(kit::IndexPath{0, 0});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), c.text);
        EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
        ASSERT_TRUE(driver.tapRow(list->tableView, 0, 0));
        drain();
        driver.advance(1);
        auto deal =
            std::dynamic_pointer_cast<SetNewDealPassWordViewController>(container->topViewController());
        ASSERT_NE(deal, nullptr) << c.text;
        EXPECT_EQ(deal->ispayPasswordStatus, c.hasPassword);
        EXPECT_EQ(deal->statuStr, "正常设置");
        // Mode 1 changes a password and 2 sets a first one; without a user the row behaves as for
        // a user who has none.
        EXPECT_EQ(deal->isType, c.hasPassword ? 1 : 2);
        // An alert raised by the opened screen is put away first, so that it does not cover the
        // next case.
        if (driver.topAlert()) {
            ASSERT_TRUE(driver.tapAlertButton("取消")) << c.text << ": " << driver.lastRefusal();
        }
        navigation->dismissViewController(false);
        drain();
    }
}

TEST_F(PhonePasswordListTest, TheGestureSwitchChangesNothingAndBackDismisses) {
    present();
    auto cell = list->tableView->cellForRowAtIndexPath(kit::IndexPath{1, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "手势密码");
    ASSERT_NE(list->switchView, nullptr);
    EXPECT_FALSE(list->switchView->isOn());
    ASSERT_TRUE(driver.tap(list->switchView));
    ASSERT_TRUE(driver.tapRow(list->tableView, 0, 1));
    drain();
    EXPECT_EQ(container->topViewController(), list);
    EXPECT_TRUE(sent().empty());

    // The back button sits in the container's bar and takes the whole container away, which leaves
    // navigation presenting nothing.
    ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
    drain();
    driver.advance(1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace mobile_pass_word_view_controller_test
}  // namespace mw
