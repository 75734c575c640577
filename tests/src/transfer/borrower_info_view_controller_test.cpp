#include "transfer/borrower_info_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "loan_share_expectations.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "signin/login_view_controller.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "transfer/auction_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace borrower_info_view_controller_test {
namespace {

using Json = kit::Json;
using Lines = std::vector<std::string>;

// A borrower as the server sends one: name and number already masked.
Json borrower() {
    return {{"error", "-1"},
            {"realName", "李**"},
            {"sex", "女"},
            {"age", 35},
            {"idNo", "330102********2046"},
            {"registedPlacePro", 330000},
            {"registedPlaceCity", "330100"},
            {"higtestEdu", 5},
            {"maritalStatus", 2},
            {"housrseStatus", 1},
            {"CarStatus", 9},
            {"provinceList", {{{"id", 110000}, {"name", "北京市"}}, {{"id", 330000}, {"name", "浙江省"}}}},
            {"cityList", {{{"id", 330100}, {"name", "杭州市"}}}},
            {"educationsList", {{{"id", 5}, {"name", "本科"}}}},
            {"maritalsList", {{{"id", "2"}, {"name", "已婚"}}}},
            {"housesList", {{{"id", 1}, {"name", "有房"}}}},
            {"carList", {{{"id", 1}, {"name", "有车"}}}}};
}

class BorrowerInfoTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    BorrowerInfoTest() {
        kit::Application::shared().reset();
        kit::ShareKit::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~BorrowerInfoTest() override {
        kit::Banner::shared()->dismiss();
        kit::ShareKit::shared().reset();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    void open(std::int64_t outTimeNum = 0) {
        page = kit::make<BorrowerInfoViewController>();
        page->borrowerID = "20001";
        page->creditorId = "9001";
        page->outTimeNum = outTimeNum;
        navigation->pushViewController(page, false);
        drain();
    }
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    Lines shown() const {
        Lines out;
        for (const auto& label : page->lineLabels) out.push_back(label->text());
        return out;
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<BorrowerInfoViewController> page;
    kit::testing::Driver driver;
};

// Another user's facts need a login: signed out, the re-login prompt and
// nothing sent; its "确定" opens the login screen.
TEST_F(BorrowerInfoTest, SignedOutItAsksForALoginAndSendsNothing) {
    open();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(page->tenderBtn, nullptr);
    const auto alerts = kit::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title, ReLogin::kTitle);
    EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
    ASSERT_TRUE(driver.tapAlertButton(0));
    drain();
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(page->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LoginViewController>(presented->topViewController()), nullptr);
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_TRUE(page->lineLabels.empty());
}

// The reply's lines in a column from y 70, 35 apart: masked name and number,
// sex, age, then one line per matching entry; a code no entry has adds none.
TEST_F(BorrowerInfoTest, ShowsTheBorrowersLinesInAColumn) {
    logIn();
    open();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("OPT"), "3");
    EXPECT_EQ(transport->last().parameter("body"), "");
    EXPECT_EQ(transport->last().parameter("id"), "20001");
    EXPECT_EQ(page->title(), "借款人信息");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(page->view()->backgroundColor, kit::Color::whiteColor());

    answer(borrower());
    const Lines expected{
        "真实姓名: 李***",      "性别: 女",           "年龄: 35",       "身份证号: 330102********2046",
        "户口所在省份: 浙江省", "户口所在地: 杭州市", "最高学历: 本科", "婚姻情况: 已婚",
        "购房情况: 有房"};
    EXPECT_EQ(page->dataArr, expected);
    EXPECT_EQ(shown(), expected);
    for (std::size_t i = 0; i < page->lineLabels.size(); ++i) {
        EXPECT_EQ(page->lineLabels[i]->frame(), kit::Rect(10, 70 + 35 * static_cast<double>(i), 250, 30))
            << i;
        EXPECT_EQ(page->lineLabels[i]->font(), kit::Font::systemFont(14));
        EXPECT_EQ(page->lineLabels[i]->textAlignment, kit::TextAlignment::Left);
    }
}

// Without name, sex, age and number the first four lines stay, empty, so the
// first looked-up line is the fifth label; an age sent as text is no age.
TEST_F(BorrowerInfoTest, TheFirstFourLinesAlwaysHoldTheirPlaces) {
    logIn();
    open();
    Json reply = borrower();
    reply.erase("realName");
    reply["sex"] = nullptr;
    reply["age"] = "35";
    reply.erase("idNo");
    answer(reply);
    ASSERT_GE(page->lineLabels.size(), 5u);
    EXPECT_EQ(shown(), (Lines{"", "", "", "", "户口所在省份: 浙江省", "户口所在地: 杭州市", "最高学历: 本科",
                              "婚姻情况: 已婚", "购房情况: 有房"}));
    EXPECT_EQ(page->lineLabels[4]->frame().y(), 210);
}

// A refusal shows "msg" and no lines; no network shows "无可用网络"; a bare
// or wrong-typed reply shows the four empty lines, never fails.
TEST_F(BorrowerInfoTest, FailuresAndBadRepliesShowTheirDefault) {
    logIn();
    open();
    answer({{"error", "-8"}, {"msg", "请先登录"}});
    EXPECT_EQ(driver.banner().text, "请先登录");
    EXPECT_TRUE(page->lineLabels.empty());
    kit::Banner::shared()->dismiss();
    navigation->popViewController(false);
    drain();

    open();
    answer({{"error", "-1"},
            {"realName", 7},
            {"age", nullptr},
            {"idNo", Json::array()},
            {"registedPlacePro", "x"},
            {"provinceList", {{{"id", 0}, {"name", "无"}}}},
            {"cityList", "none"}});
    EXPECT_EQ(shown(), (Lines{"真实姓名: 7***", "", "", ""}));
    navigation->popViewController(false);
    drain();

    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

// The bid bar shows to a user while the auction is open and opens the
// bidding screen for the transfer; back pops without animation and cancels.
TEST_F(BorrowerInfoTest, TheBidBarAndBack) {
    logIn();
    open(1);
    EXPECT_EQ(page->tenderBtn, nullptr);
    EXPECT_EQ(driver.findByText("我要竞拍"), nullptr);
    ASSERT_TRUE(driver.tap(page->navigationController()->navigationBar()->leftItemViews().at(0)));
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(0));

    open(0);
    ASSERT_NE(page->tenderBtn, nullptr);
    const double height = page->view()->bounds().height();
    EXPECT_EQ(page->tenderBtn->superview()->frame(),
              kit::Rect(0, height - 44, page->view()->bounds().width(), 44));
    ASSERT_TRUE(driver.tapButton("我要竞拍"));
    drain();
    auto auction = std::dynamic_pointer_cast<AuctionViewController>(navigation->topViewController());
    ASSERT_NE(auction, nullptr);
    EXPECT_EQ(auction->creditorId, "9001");
}

// The share: no control of the page sends ShareClick, so it is called
// directly. Signed out it asks for a login and shares nothing; signed in the
// sheet carries the loan page of the fixed bid under the server, and a failed
// share shows its description.
TEST_F(BorrowerInfoTest, ShareClickSharesTheFixedLoanPageOrAsksForALogin) {
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectMail();
    open();
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    page->ShareClick();
    drain();
    EXPECT_EQ(kit.lastSheet(), nullptr);
    const auto alerts = kit::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    logIn();
    page->ShareClick();
    drain();
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isShowing());
    EXPECT_EQ(sheet->services(), kit.registeredServices());
    loan_share_expectations::expectLoanShare(*sheet, std::string(kBase) + "/front/invest/invest?bidId=1122");

    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    const auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "授权失败");
}

}  // namespace
}  // namespace borrower_info_view_controller_test
}  // namespace mw
