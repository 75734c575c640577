/*
 * Drives the report page from its form to the request it sends and on to what the person sees
 * afterwards. The fixture logs a user in, fills the page's fields and pushes it over an opener; a
 * test then types, taps and answers the request through the fake transport, moving time on by
 * hand. Acceptance shows a banner and pops the page after a delay, while a refusal, a missing
 * network or a lost reply keeps it open for another try.
 */
#include "invest/report_view_controller.h"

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
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace report_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

class ReportTest : public testing::NetTestCase {
  protected:
    // The logged-in user is installed before any tap, because the request's id is that user's,
    // 10086. The page's fields are set before the push, as an opener would set them.
    ReportTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        app->userInfo->userName = "demo";
        kit::Application::shared().setDelegate(app);

        report->setBidIdSign("2004");
        report->setBidUserIdSign("88");
        report->setBorrowName("张三");
        report->setReportName("demo");
        navigation->pushViewController(report, false);
        drain();
    }
    // The banner and the application are shared by the process; a banner left showing would be
    // read by the next test as its own.
    ~ReportTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Answers the latest request, so one must have been sent first. The drain then lets the page
    // handle the reply before the test looks at it.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<ReportViewController> report = kit::make<ReportViewController>();
    kit::testing::Driver driver;
};

TEST_F(ReportTest, SendsTheReportAndLeavesSixTenthsOfASecondAfterItIsAccepted) {
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "举报");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_NE(driver.findByText("具体描述"), nullptr);
    ASSERT_TRUE(testing::tapAndType(driver, report->reasonView, "借款人失联"));
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    // A parameter is read as an optional, so each comparison also requires it to be present. The
    // two names further down must be missing altogether, not just empty.
    EXPECT_EQ(sent.parameter("OPT"), Text("69"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("bidIdSign"), Text("2004"));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(sent.parameter("bidUserIdSign"), Text("88"));
    EXPECT_EQ(sent.parameter("reason"), Text("借款人失联"));
    EXPECT_EQ(sent.parameter("sign"), Text(""));
    // The names are kept for the opener only.
    EXPECT_FALSE(sent.parameter("borrowName"));
    EXPECT_FALSE(sent.parameter("reportName"));

    answer({{"error", "-1"}, {"msg", "举报成功"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "举报成功");
    // No second report before the page leaves: the button looks and takes a
    // tap as before, and the tap sends nothing.
    EXPECT_TRUE(report->reportButton->isEnabled());
    EXPECT_TRUE(driver.tapButton("举   报"));
    drain();
    EXPECT_EQ(transport->count(), 1u);

    // At 0.59 seconds the page must still be there, and the next 0.01 completes the 0.6. The
    // further second gives the pop time to finish before the top page is read.
    driver.advance(0.59);
    EXPECT_EQ(navigation->topViewController(), report);
    driver.advance(0.01);
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(ReportTest, AnEmptyDescriptionIsSentAndARefusalOrALostReplyKeepsThePage) {
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    EXPECT_EQ(transport->last().parameter("reason"), Text(""));
    EXPECT_EQ(transport->last().parameter("sign"), Text(""));
    answer({{"error", "8"}, {"msg", "请填写举报原因"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "请填写举报原因");
    // Well past the 0.6 seconds after which an accepted report leaves, so the refusal has started
    // no pop.
    driver.advance(2);
    EXPECT_EQ(navigation->topViewController(), report);
    EXPECT_TRUE(report->reportButton->isEnabled());

    // No network sends nothing and says so.
    const auto sent = transport->count();
    // This switch is shared by the process and has to be turned back on below, or the next tap
    // would again send nothing.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    kit::Reachability::setNetworkAvailable(true);

    // A report whose reply was lost: the page says it may have gone through,
    // and the next tap, the person's to make, sends it again.
    kit::Banner::shared()->dismiss();
    ASSERT_TRUE(driver.tapButton("举   报"));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "网络异常，举报结果未知，可能已送达，请查看后再决定是否重新提交");
    EXPECT_EQ(navigation->topViewController(), report);
    ASSERT_TRUE(driver.tapButton("举   报")) << driver.lastRefusal();
    drain();
    // One request had been sent when the count was taken. The tap without a network adds none, the
    // lost report makes two and the repeat three, which is 1 + 2.
    ASSERT_EQ(transport->count(), sent + 2);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("69"));
}

TEST_F(ReportTest, TheDescriptionStopsAtSeventyUnitsAndReturnHidesTheKeyboard) {
    // One unit short of the limit: "y" makes it 70 and is taken, and "z" would make 71 and is
    // refused.
    const std::string sixtyNine(69, 'x');
    ASSERT_TRUE(driver.paste(report->reasonView, sixtyNine));
    EXPECT_TRUE(driver.type(report->reasonView, "y"));
    EXPECT_FALSE(driver.type(report->reasonView, "z"));
    EXPECT_EQ(report->reasonView->text(), sixtyNine + "y");
    EXPECT_TRUE(driver.deleteBackward(report->reasonView));
    EXPECT_EQ(report->reasonView->text(), sixtyNine);
    // The deletion has left room for one more unit, so the limit cannot be what keeps a line break
    // out: the text stays at 69 because return ends the editing instead.
    EXPECT_TRUE(driver.pressReturn(report->reasonView)) << driver.lastRefusal();
    EXPECT_FALSE(report->reasonView->isEditing());
    EXPECT_EQ(report->reasonView->text(), sixtyNine);
}

// The request is left unanswered, so the page goes while its report is still under way. The second
// that follows is time enough for an error banner to appear, and none may.
TEST_F(ReportTest, BackPopsAndCancelsTheReportSilently) {
    ASSERT_TRUE(driver.tapButton("举   报"));
    drain();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace report_view_controller_test
}  // namespace mw
