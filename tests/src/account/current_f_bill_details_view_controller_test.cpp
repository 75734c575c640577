/*
 * Checks the detail page of one billing period, which starts with ten captions and puts the values
 * behind them when the reply arrives. A test pushes the screen onto a navigation container,
 * answers its request and compares the ten label texts in order. The captions also serve as the
 * sign that nothing was drawn: after a refusal, without a user, or after leaving the page, the
 * labels must still read exactly as at the start.
 */
#include "account/current_f_bill_details_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace current_f_bill_details_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Texts = std::vector<std::string>;

// In the same order as labels(), since the two lists are compared position by position.
const Texts kCaptions = {"本期应收金额:",     "还款到期时间:", "还款方式:", "投标本金:", "年利率:",
                         "本息合计应收金额:", "已收金额:",     "已收期数:", "剩余期数:", "剩余应收款:"};

// Mixes texts and numbers, as 2750.19 and the period counts are numbers. Both kinds must appear in
// the labels as they were sent.
Json period() {
    return {{"error", "-1"},
            {"msg", ""},
            {"repayAmount", "912.50"},
            {"expiryDate", "2024-07-28"},
            {"repayWay", "等额本息"},
            {"repayCapital", "50000.00"},
            {"annualRate", "12.5%"},
            {"interestSum", "51838.66"},
            {"receivedAmount", 2750.19},
            {"receivedNum", 3},
            {"remainNum", 3},
            {"remainAmount", "49088.47"}};
}

class CurrentPeriodTest : public testing::NetTestCase {
  protected:
    CurrentPeriodTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~CurrentPeriodTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // As the statement opens it.
    void open() {
        screen = kit::make<CurrentFBillDetailsViewController>();
        // Both ids are set before the push, because showing the screen sends the request. The user
        // id differs from the logged-in 10086, so the test can tell which one was sent.
        screen->userId = "20001";
        screen->billId = "3001";
        navigation->pushViewController(screen, false);
        drain();
    }
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Listed from top to bottom: the first test walks this order to check positions, and texts()
    // relies on it too.
    std::vector<std::shared_ptr<kit::Label>> labels() const {
        return {screen->repayAmount, screen->expiryDate,  screen->repayWay,       screen->repayCapital,
                screen->annualRate,  screen->interestSum, screen->receivedAmount, screen->receivedNum,
                screen->remainNum,   screen->remainAmount};
    }
    Texts texts() const {
        Texts out;
        for (const auto& label : labels()) out.push_back(label->text());
        return out;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Built from opener, so it must stay declared after it; members are initialised in the order
    // of their declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<CurrentFBillDetailsViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(CurrentPeriodTest, CaptionsFirstThenTheValuesAsSent) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("37"));
    // The id it was given, not the logged-in user's.
    EXPECT_EQ(transport->last().parameter("user_id"), Text("20001"));
    EXPECT_EQ(transport->last().parameter("billId"), Text("3001"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "本期理财账单明细");
    EXPECT_EQ(texts(), kCaptions);
    // The first label is at 70 and the next ones follow every 35 points, so the tenth is at 385.
    // With a height of 30 there are 5 points between them.
    double y = 70;
    for (const auto& label : labels()) {
        EXPECT_EQ(label->frame(), kit::Rect(15, y, label == screen->expiryDate ? 280 : 220, 30));
        EXPECT_EQ(label->font(), kit::Font::boldSystemFont(14));
        y += 35;
    }

    answer(period());
    EXPECT_EQ(texts(), (Texts{"本期应收金额: 912.50", "还款到期时间: 2024-07-28", "还款方式: 等额本息",
                              "投标本金: 50000.00", "年利率: 12.5%", "本息合计应收金额: 51838.66",
                              "已收金额: 2750.19", "已收期数: 3", "剩余期数: 3", "剩余应收款: 49088.47"}));
}

// Null keeps three captions; the other seven are always replaced, a null or
// missing value by no value at all.
TEST_F(CurrentPeriodTest, ThreeNullsKeepTheirCaptionsTheOthersShowNothing) {
    Json reply = {{"error", "-1"}};
    // Nine keys are set to null and remainAmount is left out altogether, which covers both the
    // null and the missing value.
    for (const char* key : {"repayAmount", "expiryDate", "repayWay", "repayCapital", "annualRate",
                            "interestSum", "receivedAmount", "receivedNum", "remainNum"})
        reply[key] = nullptr;
    open();
    answer(reply);
    EXPECT_EQ(texts(),
              (Texts{"本期应收金额: ", "还款到期时间:", "还款方式:", "投标本金:", "年利率: ",
                     "本息合计应收金额: ", "已收金额: ", "已收期数: ", "剩余期数: ", "剩余应收款: "}));
}

TEST_F(CurrentPeriodTest, ARefusalShowsItsMessageAndKeepsTheCaptions) {
    open();
    // The refusal carries an amount as well, which must not reach its label.
    answer({{"error", "-8"}, {"msg", "账单不存在"}, {"repayAmount", "1"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "账单不存在");
    EXPECT_EQ(texts(), kCaptions);

    // Offline, a second request is not sent: the count stays at the one from open(), and a banner
    // says why.
    kit::Reachability::setNetworkAvailable(false);
    screen->requestData();
    drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(CurrentPeriodTest, WithoutAUserThePromptAndNothingSent) {
    // Replaces the delegate that the constructor installed with one that has no user. It must
    // happen before open(), which would otherwise send the request.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(texts(), kCaptions);
}

TEST_F(CurrentPeriodTest, BackPopsAndTheAnswerThenShowsNothing) {
    open();
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(0));
    // Answers the request after the page was left. The fixture still holds the screen, so its
    // labels can be read and must not have changed.
    answer(period());
    EXPECT_EQ(texts(), kCaptions);
}

}  // namespace
}  // namespace current_f_bill_details_view_controller_test
}  // namespace mw
