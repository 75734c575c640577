// The loan product pages against the stand-in server: the shipped terms of
// operation 19 are what the pages read, and the demo lender may publish.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "borrow/credit_borrowing_scale_view_controller.h"
#include "borrow/product_description_view_controller.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "signin/activation_view_controller.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace product_pages_data_test {
namespace {

class ProductPagesData : public testing::StandInTestCase {
  protected:
    ProductPagesData() {
        // Clears what an earlier test left in the shared application; the destructor does the same
        // for the next one.
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~ProductPagesData() override { kit::Application::shared().reset(); }

    void logInDemo() {
        auto user = kit::make<mw::UserInfo>();
        // The id comes from the account data itself, so the login follows that file if its profile
        // changes.
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
    }
    std::shared_ptr<mw::CreditBorrowingScaleViewController> openCreditLine(const std::string& id,
                                                                           const std::string& name) {
        auto page = kit::make<mw::CreditBorrowingScaleViewController>();
        // The id and the title are set before the push, so the page has them when it comes up.
        page->productId = id;
        page->titleStr = name;
        navigation->pushViewController(page, false);
        // The range label is empty until the terms arrive, so its text marks the page as filled. A
        // timeout is recorded as a failure, but the page is still returned and the test goes on.
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return !page->RangeLabel2->text().empty(); }, 10.0));
        return page;
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(ProductPagesData, TheDemoLenderSeesProductOneAndMayPublishIt) {
    logInDemo();
    auto page = openCreditLine("1", "信用借款");
    EXPECT_EQ(page->RangeLabel2->text(), "3000-500000元");
    EXPECT_EQ(page->dataLabel1->text(), " 身份认证  工作认证  收入认证 ");
    ASSERT_EQ(page->titleArr.size(), 11u);
    // The number is part of the title, so the last of the eleven starts with "11.".
    EXPECT_EQ(page->titleArr.back(), "11.银行流水认证");
    EXPECT_EQ(page->PromptLabel->frame().y(), 215);
    ASSERT_TRUE(driver.tapButton("发布借款"));
    auto form =
        std::dynamic_pointer_cast<mw::ReleaseBorrowInfoViewController>(navigation->topViewController());
    // The cast gives null if the tap led to another screen, which must stop the test before
    // productID is read.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->productID, "1");
}

TEST_F(ProductPagesData, AnotherUserIsSentToTheActivation) {
    auto user = kit::make<mw::UserInfo>();
    user->userId = "20001";
    app->userInfo = user;
    // The terms load for this user as well; the difference shows only when the publish button is
    // tapped.
    openCreditLine("4", "净值借款");
    ASSERT_TRUE(driver.tapButton("发布借款"));
    EXPECT_NE(std::dynamic_pointer_cast<mw::ActivationViewController>(navigation->topViewController()),
              nullptr);
}

// Product 2 sends its figures as numbers.
TEST_F(ProductPagesData, TheDescriptionShowsProductTwosNumbersAsTheyRender) {
    logInDemo();
    auto page = kit::make<mw::ProductDescriptionViewController>();
    page->productid = "2";
    navigation->pushViewController(page, false);
    // The array is filled by the server's reply, so it cannot be compared right after the push.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !page->infoArr.empty(); }, 10.0));
    // The monthly rate is the yearly one over twelve: 15 / 12 = 1.25. The last entry puts a comma
    // after each repayment way, so the one at its end belongs to the expected text.
    EXPECT_EQ(page->infoArr, (std::vector<std::string>{"20000", "15%(即月利率:1.25%)", "3(年),12(月),30(日)",
                                                       "7日", "满标后5个工作日", "等额本息,先息后本,"}));
    EXPECT_EQ(page->isBaseInfo, 1);
    EXPECT_EQ(page->isEmail, 1);
}

}  // namespace
}  // namespace product_pages_data_test
}  // namespace standin
