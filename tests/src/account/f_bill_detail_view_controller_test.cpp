/*
 * Drives the bill statement screen through a scripted transport and checks what it sends, shows
 * and opens. The fixture logs a user in and puts a navigation controller in a window; a test then
 * opens the screen, answers its request with an altered copy of one sample reply, and reads the
 * labels or taps the rows. The screen sends its request on opening, so the user, the network state
 * and the sign have to be in place before that. The rows depend on the bill id taken from the
 * reply, not on the sign that the screen was opened with.
 */
#include "account/f_bill_detail_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/borrowing_f_bill_detail_view_controller.h"
#include "account/current_f_bill_details_view_controller.h"
#include "account/repayment_historical_fb_view_controller.h"
#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace f_bill_detail_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Texts = std::vector<std::string>;

constexpr const char* kNoBill = "系统异常，给您带来的不便敬请谅解";

// A successful reply, which here means error "-1". It is returned by value, so a test can erase or
// replace one member and leave the others as they are.
Json statement() {
    return {{"error", "-1"},
            {"msg", ""},
            {"billTitle", "2024年7月理财账单"},
            {"userName", "demo"},
            {"billDate", "2024-07-01"},
            {"hotline", "400-820-8820"},
            {"platformName", "马罗韦尔金融"},
            {"billNo", "ZD20240701"},
            {"billId", "3001"}};
}

// Keeps a plain controller under the statement screen, so that popping the screen has somewhere to
// go back to.
class BillStatementTest : public testing::NetTestCase {
  protected:
    BillStatementTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The banner and the application are shared by the whole process, so what one test leaves in
    // them would be seen by the next.
    ~BillStatementTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Can be called again in the middle of a test: it makes the fixture's own delegate current
    // once more, with a user set.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // As the bill list opens it.
    void open(const std::string& sign = "fb-3001-04") {
        // A new screen for each call, with the sign set before the push because the request sent
        // on opening carries it as billId. A second call without a pop stacks the new screen on
        // the old one, and the fixture then follows the new one.
        screen = kit::make<FBillDetailViewController>();
        screen->sign = sign;
        navigation->pushViewController(screen, false);
        drain();
    }
    // Answers the newest request. The drain lets the screen handle the reply before the test looks
    // at it.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // The order here is the order of every expected list: title, greeting, introduction, bill
    // number, date, platform, hotline.
    Texts texts() const {
        return {
            screen->billTitleLabel->text(), screen->nameLabel->text(),     screen->introductionLabel->text(),
            screen->billIdLabel->text(),    screen->billdateLabel->text(), screen->webLabel->text(),
            screen->hotLine->text()};
    }
    // The rows sit one to a section, so the section picks the row. The result tells whether the
    // tap landed, not whether a screen opened; the advance gives a push time to finish.
    [[nodiscard]] bool tapRow(int section) {
        const bool tapped = driver.tapRow(screen->listView, 0, section);
        driver.advance(1);
        return tapped;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Declared after the opener, since members are initialised in that order and this one takes
    // the opener as its root.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<FBillDetailViewController> screen;
    kit::testing::Driver driver;
};

// The labels before any successful reply. The date label has a half-width colon here, while the
// filled one has a full-width colon.
const Texts kInitial = {"", "尊敬的用户，您好!", "", "账单编号:", "理财账单生成日期:", "", ""};

TEST_F(BillStatementTest, InitialTextsThenTheReplysFormats) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("36"));
    EXPECT_EQ(transport->last().parameter("body"), Text(""));
    EXPECT_EQ(transport->last().parameter("user_id"), Text("10086"));
    EXPECT_EQ(transport->last().parameter("billId"), Text("fb-3001-04"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "账单详情");
    EXPECT_EQ(texts(), kInitial);
    EXPECT_EQ(screen->infoLabel->text(), FBillDetailViewController::kNotice);
    EXPECT_EQ(screen->scrollView->contentSize(), (kit::Size{screen->view()->bounds().width(), 510}));
    EXPECT_FALSE(screen->listView->scrollEnabled);

    // The platform name goes to two places, the middle of the introduction and a label of its own.
    answer(statement());
    // A full-width colon in the date, spaces around the name.
    EXPECT_EQ(texts(), (Texts{"2024年7月理财账单", "尊敬的 demo 用户，您好!",
                              "     感谢您使用马罗韦尔金融理财服务,我平台客服专线:400-820-8820 竭诚为您服务",
                              "账单编号:ZD20240701", "理财账单生成日期：2024-07-01", "马罗韦尔金融",
                              "客服专线:400-820-8820"}));
}

// Each row pushes its screen with the ids it needs: the current user's (the
// loan screen takes it as its kId) and the bill id of the reply.
TEST_F(BillStatementTest, EachRowOpensItsScreenWithTheReplysBillId) {
    open();
    Json reply = statement();
    reply["billId"] = 3002;  // a number reads as its text
    answer(reply);
    ASSERT_TRUE(tapRow(0));
    auto period =
        std::dynamic_pointer_cast<CurrentFBillDetailsViewController>(navigation->topViewController());
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->userId, "10086");
    EXPECT_EQ(period->billId, "3002");
    // Back to the statement, so that the next tap lands on its list. The id from the one reply has
    // to serve all three rows.
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(tapRow(1));
    auto loan =
        std::dynamic_pointer_cast<BorrowingFBillDetailViewController>(navigation->topViewController());
    ASSERT_NE(loan, nullptr);
    EXPECT_EQ(loan->kId, "10086");
    EXPECT_EQ(loan->billId, "3002");
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(tapRow(2));
    auto history =
        std::dynamic_pointer_cast<RepaymentHistoricalFBViewController>(navigation->topViewController());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->billId, "3002");
}

// Without a bill id from a successful reply every row answers with the
// banner and opens nothing.
TEST_F(BillStatementTest, WithoutABillIdTheRowsGiveTheBanner) {
    struct Case {
        const char* name;
        std::optional<Json> reply;  // none: never answered
    };
    Json missing = statement();
    missing.erase("billId");
    Json null = statement();
    null["billId"] = nullptr;
    Json empty = statement();
    empty["billId"] = "";
    // The refused reply carries a usable bill id on purpose: it shows that an id is not taken from
    // a refusal.
    const std::vector<Case> cases = {
        {"no reply yet", std::nullopt},
        {"refused", Json{{"error", "-8"}, {"msg", "账单不存在"}, {"billId", "3001"}}},
        {"missing", missing},
        {"null", null},
        {"empty", empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        if (c.reply) answer(*c.reply);
        for (int section = 0; section < 3; ++section) {
            // Clears the banner of the row before, or of the refusal itself, so that the text
            // checked below comes from this tap.
            kit::Banner::shared()->dismiss();
            ASSERT_TRUE(tapRow(section));
            EXPECT_EQ(driver.banner().text, kNoBill);
            EXPECT_EQ(navigation->topViewController(), screen);
        }
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(BillStatementTest, BadMembersShowEmptyAndARefusalItsMessage) {
    open();
    // Null and an array read as empty, the number 7 reads as "7", and absent members leave just
    // the fixed words around them.
    answer({{"error", "-1"}, {"billTitle", nullptr}, {"userName", 7}, {"hotline", Json::array()}});
    EXPECT_EQ(texts(),
              (Texts{"", "尊敬的 7 用户，您好!", "     感谢您使用理财服务,我平台客服专线: 竭诚为您服务",
                     "账单编号:", "理财账单生成日期：", "", "客服专线:"}));

    // Opens a second screen, so the initial texts expected below are its own and not leftovers of
    // the reply above. The refusal's title must not appear.
    open();
    answer({{"error", "-8"}, {"msg", "账单不存在"}, {"billTitle", "不该显示"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "账单不存在");
    EXPECT_EQ(texts(), kInitial);
}

TEST_F(BillStatementTest, WithoutAUserOrANetworkNothingIsSent) {
    // A delegate without a user takes the place of the one from the fixture, which makes the
    // screen prompt for a login instead of sending.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    // The prompt has to be closed before a row can be tapped.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();
    ASSERT_TRUE(tapRow(0));
    EXPECT_EQ(driver.banner().text, kNoBill);

    // With the user back, the missing network is the one thing left to stop the request. The
    // screen is already open, so the request is made by hand.
    logIn();
    kit::Reachability::setNetworkAvailable(false);
    screen->requestData();
    drain();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(BillStatementTest, BackPopsAndTheAnswerThenShowsNothing) {
    open();
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(0));
    // Answers the request although it was cancelled. The fixture still holds the popped screen, so
    // its labels can be read and must be unchanged.
    answer(statement());
    EXPECT_EQ(texts(), kInitial);
}

}  // namespace
}  // namespace f_bill_detail_view_controller_test
}  // namespace mw
