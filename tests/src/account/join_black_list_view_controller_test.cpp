/*
 * Runs the black list form inside a navigation stack against a recorded transport and checks what
 * a tap on the button sends and how the screen takes the outcome. confirm() ends the typing, taps
 * and drains, so that the request is in the transport; answer() then replies to the latest request
 * and drains again, so that the banner can be read. An error of "-1" is the success reply and
 * takes the user back to the root, while refusals and lost replies leave the form open with its
 * text.
 */
#include "account/join_black_list_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace join_black_list_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// Root, then the list that opens the form, then the form for bid 2003.
class JoinBlackListTest : public testing::NetTestCase {
  protected:
    JoinBlackListTest() {
        // The reset comes first, since the delegate set below carries the signed-in user that the
        // form looks up.
        kit::Application::shared().reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(list, false);
        // Both values are set before the push, which brings up the form's view with the name in
        // it.
        screen->bidId = 2003;
        screen->bidName = "wang_fang";
        navigation->pushViewController(screen, false);
        drain();
    }
    ~JoinBlackListTest() override {
        // A test may end with a request or a banner still open; both go before the shared
        // application is reset, as the shared banner outlives the fixture.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void answer(const Json& reply) {
        // The body is JSON though its type says text/plain; the form must read it all the same.
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // False means that the keyboard stayed or the button could not be tapped; a form whose reason
    // field has no focus goes straight to the tap.
    [[nodiscard]] bool confirm() {
        // The keyboard lies over the button: the return key ends the reason first.
        if (screen->reasonTextView->isFirstResponder() && !driver.pressReturn(screen->reasonTextView))
            return false;
        const bool tapped = driver.tapButton("确认");
        drain();
        return tapped;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
    std::shared_ptr<kit::ViewController> list = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(root);
    std::shared_ptr<JoinBlackListViewController> screen = kit::make<JoinBlackListViewController>();
    kit::testing::Driver driver;
};

TEST_F(JoinBlackListTest, SendsTheReasonAndGoesBackToTheRootAfterSixTenthsOfASecond) {
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "加入黑名单");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_NE(driver.findByText("用户名"), nullptr);
    EXPECT_NE(driver.findByText("wang_fang"), nullptr);
    EXPECT_NE(driver.findByText("原因"), nullptr);
    EXPECT_EQ(transport->count(), 0u);

    ASSERT_TRUE(driver.type(screen->reasonTextView, "借款人失联"));
    ASSERT_TRUE(confirm());
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("70"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(sent.parameter("bid_id"), Text("2003"));
    EXPECT_EQ(sent.parameter("reason"), Text("借款人失联"));

    answer({{"error", "-1"}, {"msg", "加入黑名单成功"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "加入黑名单成功");
    // 0.59 s falls just short of the 0.6 s delay, so the form must still be on top; 0.01 s more
    // reaches it, and the further second gives the transition time to end.
    driver.advance(0.59);
    EXPECT_EQ(navigation->topViewController(), screen);
    driver.advance(0.01);
    driver.advance(1);
    // Past the list that opened the form, too.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(JoinBlackListTest, ReturnEndsEditingWithoutALineBreak) {
    ASSERT_TRUE(driver.type(screen->reasonTextView, "逾期"));
    EXPECT_TRUE(screen->reasonTextView->isFirstResponder());
    // Typing on after the return key reaches nothing: the keyboard has gone.
    EXPECT_FALSE(driver.type(screen->reasonTextView, "\n不还"));
    EXPECT_EQ(driver.lastRefusal(), kit::testing::Driver::kUnchanged);
    EXPECT_EQ(screen->reasonTextView->text(), "逾期");
    EXPECT_FALSE(screen->reasonTextView->isFirstResponder());
    // The keyboard comes back for more of the same line.
    ASSERT_TRUE(driver.type(screen->reasonTextView, "三期"));
    EXPECT_EQ(screen->reasonTextView->text(), "逾期三期");
}

TEST_F(JoinBlackListTest, AnEmptyReasonIsSentAndARefusalKeepsTheFormAsTyped) {
    ASSERT_TRUE(confirm());
    ASSERT_EQ(transport->count(), 1u);
    // An empty value is expected, not an absent one, which would compare as std::nullopt.
    EXPECT_EQ(transport->last().parameter("reason"), Text(""));
    answer({{"error", "-2"}, {"msg", "请填写原因"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "请填写原因");
    // Two seconds go well past the 0.6 s after which a success closes the form, so a close wrongly
    // started by a refusal would show here.
    driver.advance(2);
    EXPECT_EQ(navigation->topViewController(), screen);

    // Refused with a number as "error" and no message: still a refusal.
    ASSERT_TRUE(driver.type(screen->reasonTextView, "借款用途不符"));
    ASSERT_TRUE(confirm());
    // A null message leaves the wording open, so only the kind of banner is checked.
    answer({{"error", 3}, {"msg", nullptr}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    driver.advance(2);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->reasonTextView->text(), "借款用途不符");
}

TEST_F(JoinBlackListTest, FailuresWithoutAUserOrANetworkSendNothing) {
    // No network: the banner, nothing sent.
    const std::size_t sent = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    // The network has to be back before the second case, or that case would not show the missing
    // user alone.
    kit::Reachability::setNetworkAvailable(true);

    // Signed out: the re-login prompt, nothing sent.
    app->userInfo = nullptr;
    // The form was opened while the user was still there, so the prompt shows that the user is
    // looked up at the tap and not kept from the opening.
    ASSERT_TRUE(confirm());
    EXPECT_EQ(transport->count(), sent);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
}

// An entry whose reply was lost is harmless to ask again (the server turns a
// second one down): the form says it did not finish, keeps the reason as
// typed, and the next tap sends the same entry once.
TEST_F(JoinBlackListTest, AFailedEntrySaysSoAndTheNextTapSendsItAgain) {
    ASSERT_TRUE(driver.type(screen->reasonTextView, "借款人失联"));
    ASSERT_TRUE(confirm());
    const std::size_t sent = transport->count();
    // A timeout leaves open whether the server took the entry. The failure must also free the form
    // for a new request, which the second confirm() shows.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "网络异常，加入黑名单未完成，请重试");
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->reasonTextView->text(), "借款人失联");

    ASSERT_TRUE(confirm()) << driver.lastRefusal();
    ASSERT_EQ(transport->count(), sent + 1);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("70"));
    EXPECT_EQ(transport->last().parameter("reason"), Text("借款人失联"));
    // No question comes before the repeat, unlike the VIP application, where a second request
    // could cost money again.
    EXPECT_EQ(driver.topAlert(), nullptr);
    answer({{"error", "-1"}, {"msg", "加入黑名单成功"}});
    EXPECT_EQ(driver.banner().text, "加入黑名单成功");
}

TEST_F(JoinBlackListTest, BackPopsOneScreenAndCancelsTheRequestSilently) {
    // The request is left unanswered, so leaving the form is what ends it; no error banner may
    // follow the user to the list.
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace join_black_list_view_controller_test
}  // namespace mw
