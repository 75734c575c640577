/*
 * Drives the question form as a user would and checks the request it sends, the banner it shows
 * and the screen left on top. The fixture opens the question list, answers its first request with
 * an empty list and taps through to the form, so the tests start with that form on top. A test
 * then types or taps, drains pending work, and replies to the latest request or fails it before
 * checking the result. Delays are stepped over with the driver, which lets the tests look just
 * before and just after the form leaves.
 */
#include "invest/ask_question_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/app_delegate.h"
#include "invest/ask_borrower_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace ask_question_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// The form over the question list it was opened from, as a user reaches it.
class AskQuestionTest : public testing::NetTestCase {
  protected:
    AskQuestionTest() {
        kit::Application::shared().reset();
        // The server time is set up before the list is pushed, because the push leads to the first
        // request.
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The delegate carries the session. Its user id comes back below as the "id" parameter of
        // the question, and the last test swaps in a delegate without a user.
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);

        // Both ids are set on the list only. The first test finds them in the form's request,
        // which shows that the list hands them on when it opens the form.
        list->setBorrowId("2004");
        list->setBidUserIdSign("88");
        navigation->pushViewController(list, false);
        drain();
        // An "error" of -1 marks an accepted reply. It is a string here and a number in the first
        // test, so both spellings have to be understood.
        answer({{"error", "-1"}, {"questionList", Json::array()}});
        // The list gets its full reload delay to settle before the button is looked for, and the
        // second after the tap lets the push finish before the top screen is read.
        driver.advance(AskBorrowerViewController::kReloadDelay);
        EXPECT_TRUE(driver.tapButton("提问")) << driver.lastRefusal();
        driver.advance(1);
        // The cast gives null if some other screen is on top. A constructor cannot use a fatal
        // ASSERT, so each test has to check form itself before using it.
        form = std::dynamic_pointer_cast<AskQuestionViewController>(navigation->topViewController());
    }
    // The banner and the application are shared objects that outlive a test, so both are put back
    // here and cannot affect the next one.
    ~AskQuestionTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Replies to the most recent request, so one must already have gone out. The drain lets the
    // page handle the reply before the caller checks anything.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Members are built in the order they are declared, so opener has to stand above navigation,
    // which takes it as its root.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<AskBorrowerViewController> list = kit::make<AskBorrowerViewController>();
    std::shared_ptr<AskQuestionViewController> form;
    kit::testing::Driver driver;
};

TEST_F(AskQuestionTest, SendsTheQuestionAsTypedAndAnAcceptedOneReloadsTheList) {
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "提问");
    EXPECT_NE(driver.findByText("向借款人提问:"), nullptr);
    // The fixture has already caused requests, so the counts below are relative to this one.
    const auto before = transport->count();

    ASSERT_TRUE(testing::tapAndType(driver, form->questionView, "可以提前还款吗？"));
    ASSERT_TRUE(driver.tapButton("提问"));
    drain();
    ASSERT_EQ(transport->count(), before + 1);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("14"));
    // Text("") is not equal to an empty optional, so "body" has to be present in the request with
    // an empty value. Leaving it out would fail here.
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("borrowId"), Text("2004"));
    EXPECT_EQ(sent.parameter("bidUserIdSign"), Text("88"));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(sent.parameter("questions"), Text("可以提前还款吗？"));

    // Drops what was posted while the screens opened, so the log checked below holds only what
    // follows the accepted reply.
    kit::NotificationCenter::defaultCenter().clearLog();
    answer({{"error", -1}, {"msg", "提问成功"}});
    auto banner = driver.banner();
    EXPECT_EQ(banner.kind, kit::BannerKind::Success);
    EXPECT_EQ(banner.text, "提问成功");

    // No second send in the 0.6 s before the form leaves: the button looks
    // and takes a tap as before, and the tap sends nothing.
    EXPECT_TRUE(form->askButton->isEnabled());
    EXPECT_TRUE(driver.tapButton("提问"));
    drain();
    EXPECT_EQ(transport->count(), before + 1);

    // After 0.5 s the form is still on top and nothing has been posted. The next 0.1 s completes
    // the 0.6 s, and the further second lets the pop finish.
    driver.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_TRUE(kit::NotificationCenter::defaultCenter().postedNames().empty());
    driver.advance(0.1);
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), list);
    const auto posted = kit::NotificationCenter::defaultCenter().postedNames();
    // Exactly one notification is expected, since a second could make the list reload twice. The
    // request count of before + 2 below is the question plus one reload.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), AskBorrowerViewController::kRefreshNotification), 1);
    // The list below reloads.
    ASSERT_EQ(transport->count(), before + 2);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("13"));
}

TEST_F(AskQuestionTest, AnEmptyQuestionIsSentAndARefusalOrALostReplyKeepsTheText) {
    ASSERT_NE(form, nullptr);
    // Nothing has been typed. The form does not stop an empty question itself: it sends "" and
    // shows the refusal text that the server returns.
    ASSERT_TRUE(driver.tapButton("提问"));
    drain();
    EXPECT_EQ(transport->last().parameter("questions"), Text(""));
    answer({{"error", "8"}, {"msg", "请输入提问内容"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "请输入提问内容");

    ASSERT_TRUE(testing::tapAndType(driver, form->questionView, "还款来源？"));
    ASSERT_TRUE(driver.tapButton("提问"));
    drain();
    // A null "msg" has to give an empty banner text rather than fail.
    answer({{"error", "8"}, {"msg", nullptr}});
    EXPECT_EQ(driver.banner().text, "");
    // Two seconds is well past the 0.6 s after which an accepted question closes the form, so a
    // form still on top shows that a refusal does not close it.
    driver.advance(2);
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(form->questionView->text(), "还款来源？");
    EXPECT_TRUE(form->askButton->isEnabled());

    // Without a network nothing is sent, and the user is told.
    const auto sent = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.tapButton("提问"));
    drain();
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    // The setting is not tied to this page and would stay off, so it is turned on again before the
    // next send.
    kit::Reachability::setNetworkAvailable(true);

    // A question whose reply was lost: the form says it may have reached
    // the borrower and keeps the text, and the next tap sends it again.
    kit::Banner::shared()->dismiss();
    ASSERT_TRUE(driver.tapButton("提问"));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "网络异常，提问结果未知，可能已送达，请查看后再决定是否重新提交");
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(form->questionView->text(), "还款来源？");
    ASSERT_TRUE(driver.tapButton("提问")) << driver.lastRefusal();
    drain();
    // The two requests since the count was taken are the lost one and the repeat. The tap without
    // a network added none.
    ASSERT_EQ(transport->count(), sent + 2);
    EXPECT_EQ(transport->last().parameter("questions"), Text("还款来源？"));
}

TEST_F(AskQuestionTest, TheTextStopsAtSeventyUnitsAndReturnOrATouchOutsideHidesTheKeyboard) {
    ASSERT_NE(form, nullptr);
    const std::string sixtyNine(69, 'a');
    ASSERT_TRUE(driver.paste(form->questionView, sixtyNine));
    // The 70th goes in, the 71st does not; backspace still works at the limit.
    EXPECT_TRUE(driver.type(form->questionView, "问"));
    EXPECT_EQ(form->questionView->text(), sixtyNine + "问");
    EXPECT_FALSE(driver.type(form->questionView, "b"));
    EXPECT_TRUE(driver.deleteBackward(form->questionView));
    EXPECT_EQ(form->questionView->text(), sixtyNine);

    // Return adds nothing and hides the keyboard.
    ASSERT_TRUE(form->questionView->isEditing());
    EXPECT_TRUE(driver.pressReturn(form->questionView)) << driver.lastRefusal();
    EXPECT_FALSE(form->questionView->isEditing());
    EXPECT_EQ(form->questionView->text(), sixtyNine);

    // A touch on the page outside the text view ends editing too.
    ASSERT_TRUE(driver.tap(form->questionView));
    ASSERT_TRUE(form->questionView->isEditing());
    // The control lies behind the text view, which covers its centre.
    ASSERT_TRUE(driver.tapFreeSpace(form->backgroundControl)) << driver.lastRefusal();
    EXPECT_FALSE(form->questionView->isEditing());
}

TEST_F(AskQuestionTest, TheTenderOperationOpensTheTenderScreenWithoutAnimation) {
    ASSERT_NE(form, nullptr);
    // No control of the form sends tenderBtnClick, so it is called directly.
    form->tenderBtnClick();
    drain();
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(navigation->topViewController());
    ASSERT_NE(tender, nullptr);
    EXPECT_FALSE(navigation->lastOperationAnimated());
    // The id was set on the list, so it has passed through the form to reach the tender screen.
    EXPECT_EQ(tender->borrowId, "2004");

    // Brings the form back to the top, so the check below can tell that the second call opened no
    // screen.
    navigation->popViewController(false);
    drain();
    // This delegate is given no user, so the same call now ends in the expired-session alert
    // instead of the tender screen.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    form->tenderBtnClick();
    drain();
    EXPECT_EQ(navigation->topViewController(), form);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
}

}  // namespace
}  // namespace ask_question_view_controller_test
}  // namespace mw
