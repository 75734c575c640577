// The referral page against the stand-in server: operation 163 for the demo
// lender, its QR picture, and the same operation without a user as the
// calculators send it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/extend_cell.h"
#include "account/financial_member_cell.h"
#include "account/two_code_view_controller.h"
#include "app/app_delegate.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/window.h"
#include "referral_qr_code.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"

namespace standin {
namespace referral_data_test {
namespace {

using Json = nlohmann::json;
using Texts = std::vector<std::string>;

class ReferralData : public testing::StandInTestCase {
  protected:
    ReferralData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = demoId();
        user->userName = data.account()["profile"]["username"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~ReferralData() override { kit::Application::shared().reset(); }

    std::string demoId() const { return data.account()["profile"]["id"].get<std::string>(); }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
};

TEST_F(ReferralData, ThePageShowsTheDemoFiguresAndItsCode) {
    auto page = kit::make<mw::TwoCodeViewController>();
    page->backTypeNum = 1;
    navigation->pushViewController(page, false);
    // The code's picture is read after the figures show.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return !page->codeScroll->hidden && page->imageView->image != nullptr; }, 10.0));
    page->twoTableView->layoutIfNeeded();

    // The demo lender is a specialist: both sections.
    ASSERT_EQ(page->twoTableView->numberOfSections(), 2);
    auto statistics =
        std::dynamic_pointer_cast<mw::ExtendCell>(page->twoTableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ((Texts{statistics->levelL->text(), statistics->peopleNumL->text(),
                     statistics->monthMoneyL->text(), statistics->allMoneyL->text()}),
              (Texts{"直接推荐用户", "3", "12000.5", "86000"}));
    auto specialist =
        std::dynamic_pointer_cast<mw::FinancialMemberCell>(page->twoTableView->cellForRowAtIndexPath({1, 1}));
    ASSERT_NE(specialist, nullptr);
    EXPECT_EQ((Texts{specialist->lastMonthL->text(), specialist->addMemberL->text(),
                     specialist->totalMoney->text(), specialist->totalUser->text()}),
              (Texts{"20500.75", "2", "91000", "5"}));

    EXPECT_EQ(page->imgUrl, address() + ReferralQrCode::path(demoId()));
    const auto code = page->imageView->image;
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->hasPixels());
    const int side =
        (ReferralQrCode::kModules + 2 * ReferralQrCode::kQuietModules) * ReferralQrCode::kModulePixels;
    EXPECT_EQ(code->pixelWidth(), side);
    // The quiet zone is light, a finder's corner dark.
    const int corner = ReferralQrCode::kQuietModules * ReferralQrCode::kModulePixels;
    EXPECT_EQ(code->pixelAt(1, 1), (kit::Image::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(code->pixelAt(corner + 1, corner + 1), (kit::Image::Pixel{20, 20, 20, 255}));
}

TEST_F(ReferralData, TheReferredMembersComeWithTheSameReply) {
    const Json reply = call({{"OPT", "163"}, {"userId", demoId()}}).json;
    ASSERT_EQ(reply["error"], "-1");
    const Json& members = reply["page"]["page"];
    ASSERT_GE(members.size(), 3u);
    int inactive = 0;
    int withoutTime = 0;
    for (const auto& member : members) {
        EXPECT_TRUE(member["name"].is_string()) << member.dump();
        if (member["time"].is_null())
            ++withoutTime;
        else
            EXPECT_TRUE(member["time"]["time"].is_number()) << member.dump();
        for (const char* key : {"bid_amount", "invest_amount", "cps_award"})
            EXPECT_TRUE(member.contains(key)) << key << " " << member.dump();
        inactive += !member["is_active"].get<bool>();
    }
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(withoutTime, 1);
    // The first millisecond of 15 July 2015 at GMT+0800: a day apart at GMT.
    EXPECT_EQ(members[0]["time"]["time"], 1436889600000LL);
    EXPECT_EQ(reply["page"]["totalCount"], members.size());
}

TEST_F(ReferralData, WithoutAUserTheRepaymentTypesOtherUsersAreRefused) {
    const Json types = call({{"OPT", "163"}, {"body", ""}}).json;
    ASSERT_EQ(types["error"], "-1");
    Texts names;
    for (const auto& type : types["repayments"]) {
        EXPECT_TRUE(type["id"].is_number()) << type.dump();
        names.push_back(type["name"]);
    }
    EXPECT_EQ(names, (Texts{"按月等额本息", "按月付息，到期还本", "一次性还本付息", "按季付息，到期还本"}));
    EXPECT_FALSE(types.contains("spreadInfo"));

    const Json other = call({{"OPT", "163"}, {"userId", "10087"}}).json;
    EXPECT_EQ(other["error"], ServiceReply::kRefused);
    EXPECT_FALSE(other.contains("qrcode"));

    // Only the demo lender's code is drawn.
    EXPECT_EQ(get(ReferralQrCode::path(demoId())).contentType, "image/png");
    EXPECT_EQ(get(ReferralQrCode::path("10087")).status, 404);
}

}  // namespace
}  // namespace referral_data_test
}  // namespace standin
