/*
 * Drives the screen on which a user reports a transfer, from typing a reason to the return to the
 * detail page. The fixture pushes the screen with its four values already set; a test then types,
 * taps the report button, reads the request the transport recorded and answers it. Success shows a
 * banner and leaves after a short delay, while a refusal or a missing network keeps the user on
 * the page with the text intact.
 */
#include "transfer/report_two_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace report_two_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// The report as the transfer detail pushes it for a logged-in user.
class ReportTwoTest : public testing::NetTestCase {
  protected:
    // The user has to be in place before the push, because the request takes its id from the
    // logged-in user. The second at the end lets the animated push finish, so the tests start on a
    // settled screen.
    ReportTwoTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        app->userInfo->userName = "demo";
        kit::Application::shared().setDelegate(app);

        report->setBidIdSign("T9001");
        report->setDebtUserIdSign("U77");
        report->setBorrowName("李四");
        report->setReportName("demo");
        navigation->pushViewController(report, true);
        driver.advance(1);
    }
    ~ReportTwoTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Answers the newest request, so it must follow the tap that sent it.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // `detail` is declared before `navigation`, which takes it as its root; it is also the page
    // the tests expect to come back to.
    std::shared_ptr<kit::ViewController> detail = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(detail);
    std::shared_ptr<ReportTwoViewController> report = kit::make<ReportTwoViewController>();
    kit::testing::Driver driver;
};

TEST_F(ReportTwoTest, SendsTheTransferAsSignWithBidIdSignEmptyAndLeavesAfterSuccess) {
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "举报");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_NE(driver.findByText("具体描述"), nullptr);
    ASSERT_TRUE(driver.type(report->reasonView, "虚假转让"));
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    // An empty string means the parameter is sent with no value, nullopt that it is not sent at
    // all. The two names set in the fixture must stay out of the request.
    const std::pair<const char*, Text> expected[] = {
        {"OPT", "69"},
        {"body", ""},
        {"sign", "T9001"},
        {"id", "10086"},
        {"bidUserIdSign", "U77"},
        {"bidIdSign", ""},
        {"reason", "虚假转让"},
        {"borrowName", std::nullopt},
        {"reportName", std::nullopt},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(sent.parameter(key), value) << key;

    answer({{"error", "-1"}, {"msg", "举报成功，我们会尽快核实"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "举报成功，我们会尽快核实");
    // Brackets the delay of 0.6 s: the report is still on top at 0.59 s and starts to leave at
    // 0.60 s. The extra second covers the animated pop.
    driver.advance(0.59);
    EXPECT_EQ(navigation->topViewController(), report);
    driver.advance(0.01);
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(transport->count(), 1u);
}

// Follows three failures in turn on one screen: a refusal with a message, one whose message is
// null, and a tap without network. The page must stay usable after each.
TEST_F(ReportTwoTest, AnEmptyDescriptionIsSentAndARefusalKeepsTheTextForAnotherTry) {
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    EXPECT_EQ(transport->last().parameter("reason"), Text(""));
    answer({{"error", "8"}, {"msg", "请填写举报原因"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "请填写举报原因");

    ASSERT_TRUE(driver.type(report->reasonView, "卖家失联"));
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    EXPECT_EQ(transport->count(), 2u);
    // With a null message just the kind of the banner is checked. Two seconds is well past the 0.6
    // s after which a success would have left.
    answer({{"error", "-3"}, {"msg", nullptr}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    driver.advance(2);
    EXPECT_EQ(navigation->topViewController(), report);
    EXPECT_EQ(report->reasonView->text(), "卖家失联");
    EXPECT_TRUE(report->reportButton->isEnabled());

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(ReportTwoTest, TheDescriptionStopsAtSeventyUnitsAndReturnAddsNoLine) {
    // 69 units of Chinese text: each character one unit.
    std::string sixtyNine;
    for (int i = 0; i < 69; ++i) sixtyNine += "债";
    // The limit counts characters, not bytes: in UTF-8 these 69 take 3 bytes each, 207 in all, and
    // still fit. One more makes 70, and the "x" would be the 71st.
    ASSERT_TRUE(driver.paste(report->reasonView, sixtyNine));
    EXPECT_TRUE(driver.type(report->reasonView, "权"));
    EXPECT_FALSE(driver.type(report->reasonView, "x"));
    EXPECT_EQ(report->reasonView->text(), sixtyNine + "权");
    EXPECT_TRUE(driver.deleteBackward(report->reasonView));
    EXPECT_EQ(report->reasonView->text(), sixtyNine);

    // The driver counts the key as handled although no line break enters the text; it ends the
    // editing instead.
    EXPECT_TRUE(driver.pressReturn(report->reasonView)) << driver.lastRefusal();
    EXPECT_FALSE(report->reasonView->isEditing());
    EXPECT_EQ(report->reasonView->text(), sixtyNine);
}

// The request is still unanswered when the back item is tapped. Its cancelling must not surface as
// an error banner on the detail page.
TEST_F(ReportTwoTest, LeavingCancelsTheReportSilently) {
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    ASSERT_TRUE(driver.tap(report->navigationController()->navigationBar()->leftItemViews().at(0)));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace report_two_view_controller_test
}  // namespace mw
