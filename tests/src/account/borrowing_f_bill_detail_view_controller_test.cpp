/*
 * Drives the bill detail screen through a scripted transport and reads back its label texts. The
 * fixture builds a window, a navigation container and a logged-in user. open() then pushes the
 * screen, which sends its request, and answer() replies to the latest request. Before a reply, and
 * after a refused or cancelled one, the labels are expected to equal kCaptions, so that list is
 * the baseline of the tests.
 */
#include "account/borrowing_f_bill_detail_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
namespace borrowing_f_bill_detail_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// Same order as labels(), because texts() is compared with this list element by element. No
// caption ends in a space; the space appears only once a value is appended.
const std::vector<std::string> kCaptions = {
    "借款标标题:", "借款总额:", "本息合计:", "借款期数:", "年利率:", "每期还款:", "已还期数:", "剩余期限:"};

// An accepted reply: "error" is "-1" here, while the refusal test uses "-8". It mixes text and
// numbers, and it is returned by value so that a case can erase or replace a key in its own copy.
Json loan() {
    return {{"error", "-1"},
            {"msg", ""},
            {"borrowTitle", "个人消费周转借款"},
            {"borrowAmount", "50000.00"},
            {"interestSum", "53239.80"},
            {"borrowNum", 6},
            {"annualRate", 12.5},
            {"eachPayment", "8873.30"},
            {"paidPeriods", 3},
            {"remainPeriods", "3个月"}};
}

class BillLoanTest : public testing::NetTestCase {
  protected:
    // The members declared below are already built when this body runs, so the delegate and the
    // root controller can be installed from them.
    BillLoanTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The banner and the application are shared by the whole process; left as they are, they would
    // carry over into the next test.
    ~BillLoanTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Installs the delegate as well as the user, so a test that has swapped in another delegate
    // gets this one back by logging in again.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // As the bill detail opens it.
    void open() {
        // Both ids are set before the push, because the request expected right after open()
        // already carries them.
        screen = kit::make<BorrowingFBillDetailViewController>();
        screen->setKId("10086");
        screen->setBillId("30001");
        navigation->pushViewController(screen, false);
        drain();
    }
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    std::vector<std::shared_ptr<kit::Label>> labels() const {
        return {screen->borrowTitle, screen->borrowAmount, screen->interestSum, screen->borrowNum,
                screen->annualRate,  screen->eachPayment,  screen->paidPeriods, screen->remainPeriods};
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& label : labels()) out.push_back(label->text());
        return out;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<BorrowingFBillDetailViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(BillLoanTest, CaptionsFirstThenTheValuesAsTheServerSentThem) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    // Text("") means the parameter was sent but empty, which differs from an absent one (nullopt).
    EXPECT_EQ(sent.parameter("OPT"), Text("38"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(sent.parameter("billId"), Text("30001"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "借款标详细情况");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(texts(), kCaptions);
    // Rows are 30 high on a step of 35: the first starts at 70, the second at 105 and the eighth
    // at 70 + 7 * 35 = 315.
    double y = 70;
    for (const auto& label : labels()) {
        EXPECT_EQ(label->frame(), kit::Rect(15, y, 220, 30));
        EXPECT_EQ(label->font(), kit::Font::boldSystemFont(14));
        EXPECT_EQ(label->textColor, kit::Color::grayColor());
        y += 35;
    }

    answer(loan());
    // Each line is the caption, a space and the value. Text keeps its zeros ("50000.00"), and
    // numbers appear without padding (6, 12.5).
    EXPECT_EQ(texts(), (std::vector<std::string>{"借款标标题: 个人消费周转借款", "借款总额: 50000.00",
                                                 "本息合计: 53239.80", "借款期数: 6", "年利率: 12.5",
                                                 "每期还款: 8873.30", "已还期数: 3", "剩余期限: 3个月"}));
}

// A null title keeps its caption; any other value that is missing, null or
// of no text form shows no value after its caption.
TEST_F(BillLoanTest, ANullTitleKeepsItsCaptionAndAMissingValueShowsNothing) {
    struct Case {
        const char* name;
        const char* key;
        Json value;  // discarded: the key is missing
        // The whole expected line, where a trailing space matters: "借款标标题:" is the untouched
        // caption, "借款标标题: " a caption followed by an empty value.
        const char* shown;
    };
    const Case cases[] = {
        {"null title", "borrowTitle", nullptr, "借款标标题:"},
        {"missing title", "borrowTitle", Json(Json::value_t::discarded), "借款标标题: "},
        {"amount as two-decimal text", "borrowAmount", "10000.00", "借款总额: 10000.00"},
        {"rate as the number 12", "annualRate", 12, "年利率: 12"},
        {"missing payment", "eachPayment", Json(Json::value_t::discarded), "每期还款: "},
        {"null payment", "eachPayment", nullptr, "每期还款: "},
        {"periods as an object", "remainPeriods", Json::object({{"n", 3}}), "剩余期限: "},
        {"periods as a fraction", "paidPeriods", 2.5, "已还期数: 2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        Json reply = loan();
        // A discarded value removes the key, whereas nullptr stays in the reply as an explicit
        // null; the title row tells the two apart.
        if (c.value.is_discarded()) {
            reply.erase(c.key);
        } else {
            reply[c.key] = c.value;
        }
        answer(reply);
        const std::vector<std::string> lines = texts();
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.shown)), lines.end())
            << ::testing::PrintToString(lines);
        // Takes the screen off again so that the next case pushes a new one onto the opener, with
        // fresh captions and a request of its own.
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(BillLoanTest, ARefusalShowsItsMessageAndKeepsTheCaptions) {
    open();
    // The refused reply carries a title on purpose: unchanged captions then prove that its values
    // are not read.
    answer({{"error", "-8"}, {"msg", "账单不存在"}, {"borrowTitle", "不该显示"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "账单不存在");
    EXPECT_EQ(texts(), kCaptions);
}

TEST_F(BillLoanTest, WithoutAUserOrANetworkNothingIsSent) {
    // This delegate has had no user set, so the screen opens as if nobody were logged in.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    EXPECT_EQ(texts(), kCaptions);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    // With the user back, the missing network is the only obstacle left. The count still being 0
    // afterwards covers both attempts.
    logIn();
    kit::Reachability::setNetworkAvailable(false);
    screen->loadData();
    drain();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(BillLoanTest, BackPopsAndTheAnswerThenShowsNothing) {
    open();
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(0));
    // Replies although the request was cancelled. The fixture's own pointer keeps the popped
    // screen alive, so its labels can still be read.
    answer(loan());
    EXPECT_EQ(texts(), kCaptions);
}

}  // namespace
}  // namespace borrowing_f_bill_detail_view_controller_test
}  // namespace mw
