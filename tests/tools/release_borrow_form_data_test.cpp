// The loan publishing form against the stand-in server: each demo product's
// choices fill the form, and the quick-repayment product brings its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace release_borrow_form_data_test {
namespace {

class ReleaseBorrowFormData : public testing::StandInTestCase {
  protected:
    ReleaseBorrowFormData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~ReleaseBorrowFormData() override { kit::Application::shared().reset(); }

    // Pushed as the product pages push it, once its choices or a refusal came.
    std::shared_ptr<mw::ReleaseBorrowInfoViewController> open(const std::string& product, int isRepayment) {
        auto form = kit::make<mw::ReleaseBorrowInfoViewController>();
        form->productID = product;
        form->isRepayment = isRepayment;
        navigation->pushViewController(form, false);
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return !form->ratetextView->text().empty() || driver.banner().visible; }, 10.0));
        return form;
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::NavigationController> navigation =
        kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
    kit::testing::Driver driver;
};

TEST_F(ReleaseBorrowFormData, EveryDemoProductFillsTheForm) {
    for (const char* product : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(product);
        const bool quick = std::string(product) == "5";
        auto form = open(product, quick ? 1 : 0);
        EXPECT_EQ(form->ComboBox->rows().size(), 5u);
        EXPECT_EQ(form->purposeIdArr.front(), "1");
        // 先息后本 is never offered.
        EXPECT_EQ(form->wayComboBox->rows(), (std::vector<std::string>{"等额本息", "一次性还款"}));
        EXPECT_EQ(form->repaymentIdArr, (std::vector<std::string>{"1", "3"}));
        EXPECT_EQ(form->fullScaleComboBox->rows(), (std::vector<std::string>{"1", "3", "5", "7", "10"}));
        EXPECT_EQ(form->monthArr, (std::vector<std::string>{"1", "3", "6", "9", "12", "24"}));
        EXPECT_EQ(form->dayArr.size(), 30u);
        EXPECT_EQ(form->ratetextView->text(), "建议年利率设置在:6%-24%之间，利率越高，满标速度越快");
        EXPECT_EQ(form->MintextView->text(), "最低设置不低于50元");
        EXPECT_EQ(form->averagetextView->text(), "注：借款标最多拆分不超过200份");
        EXPECT_EQ(form->borrowImgStr, quick ? "/images/bid5.png" : "");
        EXPECT_EQ(form->postBtnBtn->superview() == nullptr, quick);
        if (quick) {
            EXPECT_EQ(form->deadlineComboBox->rows().size(), 30u);
            EXPECT_EQ(kit::ImageLoader::record(*form->imgView)->url, address() + "/images/bid5.png");
        }
        navigation->popViewController(false);
    }

    // A product the server does not know.
    open("99", 0);
    EXPECT_EQ(driver.banner().text, "借款产品不存在");
}

}  // namespace
}  // namespace release_borrow_form_data_test
}  // namespace standin
