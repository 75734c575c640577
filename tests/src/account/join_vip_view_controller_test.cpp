/*
 * Takes the VIP application screen through its two requests: OPT 151 fetches the fee terms when
 * the screen appears for a signed-in user, and OPT 26 applies when the button is tapped. The terms
 * set the unit, the minimum and the fee; the length typed then gives the amount shown and the
 * months sent. A test usually runs open(), answer() with terms, typing, ticking and a tap, and
 * readyToApply() bundles the steps before the tap. The user, the network setting, the banner and
 * the notification log are shared state, so the fixture sets or clears them around each test.
 */
#include "account/join_vip_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "signin/member_protocol_view_controller.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace join_vip_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// timeType is the unit the length is typed in (1 months, 2 years); minTimeType is the unit of the
// minimum, where 1 gives months and both 2 and 3 give years. The fee is Json, not a number, so
// that tests can pass text, null or an object.
Json feeTerms(const Json& fee, int timeType, int minTimeType, int minLength) {
    return {{"error", "-1"},
            {"msg", ""},
            {"vipFee", fee},
            {"vipMinTimeLength", minLength},
            {"vipMinTimeType", minTimeType},
            {"vipTimeType", timeType}};
}

// 30 a year, typed in years, at least one year.
Json yearlyTerms() {
    return feeTerms(30, 2, 2, 1);
}

class JoinVipTest : public testing::NetTestCase {
  protected:
    JoinVipTest() {
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        user->userName = "demo";
        // Starts as "0", so that an accepted application is seen as the change to "1".
        user->isVipStatus = "0";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        // Cleared last, so that posted() sees nothing the set-up itself may have sent out.
        kit::NotificationCenter::defaultCenter().clearLog();
    }
    ~JoinVipTest() override {
        kit::Banner::shared()->dismiss();
        // One test turns the network off and leaves it so; it is turned on again here for the
        // tests that follow.
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    // Swaps in a delegate that was given no user. A screen already open stays open, so a later tap
    // has to look the user up again.
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }
    // As it is meant to show: presented in a navigation container of its own.
    void open() {
        // A new screen and container are made at each call, so table tests can open again once the
        // opener has dismissed the one before.
        screen = kit::make<JoinVipViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    void answer(const Json& reply) {
        // This answers the request sent last, so a test with two requests out has to name the
        // earlier one by its index through the transport.
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Open, with the terms in, the length typed and the box ticked.
    void readyToApply(const Json& terms, const std::string& length) {
        // The terms go in before the length, so that the amount follows from their fee while
        // typing. A failed ASSERT inside this helper ends the helper, not the test that called it.
        open();
        answer(terms);
        ASSERT_TRUE(driver.type(screen->openTime, length));
        ASSERT_TRUE(driver.tick(screen->agreeProtocol));
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // The side menu's two notifications, in order.
    Names posted() const {
        Names names;
        for (const auto& name : kit::NotificationCenter::defaultCenter().postedNames()) {
            if (name == "update" || name == "update2") names.push_back(name);
        }
        return names;
    }
    [[nodiscard]] bool tapConfirm() {
        std::string reason;
        // Touchability is asked first, so that a failure prints what stood in the way.
        const bool touchable = driver.canTouch(*screen->confirmationBtn, &reason);
        EXPECT_TRUE(touchable) << reason;
        return touchable && driver.tap(screen->confirmationBtn);
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<JoinVipViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(JoinVipTest, TheScreenAsksForTheFeeTermsOfTheUserAndShowsTheForm) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("151"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "申请VIP");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->vipName->text(), "demo");
    EXPECT_EQ(screen->moneyLabel->text(), "0");
    EXPECT_EQ(screen->vipTimeTypeLabel->text(), "");
    EXPECT_EQ(screen->openTime->keyboardType, kit::KeyboardType::NumberPad);
    EXPECT_EQ(screen->confirmationBtn->currentTitle(), "确 定");
    EXPECT_EQ(screen->agreeProtocol->title(), "接受条款");
    EXPECT_FALSE(screen->agreeProtocol->isChecked());

    // The back item dismisses the container.
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

// The amount follows the typing; years are sent as months. The fee is read
// as a whole number whatever its form; the amount is exact in double precision.
TEST_F(JoinVipTest, TheTermsSetTheUnitTheMinimumTheAmountAndTheMonthsSent) {
    struct Case {
        const char* name;
        Json terms;
        const char* unit;
        const char* placeholder;
        const char* typed;
        const char* amount;
        const char* sent;
    };
    // Yearly, 2 at a fee of 30 shows 60 and sends 2 × 12 = 24 months; monthly, 5 at 10 shows 50
    // and sends 5. A fee that is no number counts as 0, yet the length is still sent. A reply with
    // nothing but success falls back to years and a minimum of 0. Months are sent as the typed
    // text, so 05 keeps its zero while the amount takes it as 5.
    const Case cases[] = {
        {"years", feeTerms(30, 2, 2, 1), "年", "至少开通1年", "2", "60", "24"},
        {"months", feeTerms(10, 1, 1, 3), "月", "至少开通3个月", "5", "50", "5"},
        {"typed in months, minimum in years", feeTerms(10, 1, 3, 1), "月", "至少开通1年", "12", "120", "12"},
        {"fee as numeric text", feeTerms("30", 2, 2, 1), "年", "至少开通1年", "2", "60", "24"},
        {"fee as other text", feeTerms("thirty", 2, 2, 1), "年", "至少开通1年", "2", "0", "24"},
        {"fee null", feeTerms(nullptr, 2, 2, 1), "年", "至少开通1年", "2", "0", "24"},
        {"fee an object", feeTerms(Json::object(), 2, 2, 1), "年", "至少开通1年", "2", "0", "24"},
        {"nothing but success", Json{{"error", "-1"}}, "年", "至少开通0年", "2", "0", "24"},
        // Past single precision's whole numbers.
        {"a long length", feeTerms(1, 1, 1, 1), "月", "至少开通1个月", "16777217", "16777217", "16777217"},
        {"leading zeros as typed", feeTerms(10, 1, 1, 1), "月", "至少开通1个月", "05", "50", "05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readyToApply(c.terms, c.typed);
        EXPECT_EQ(screen->vipTimeTypeLabel->text(), c.unit);
        EXPECT_EQ(screen->openTime->placeholder, c.placeholder);
        EXPECT_EQ(screen->moneyLabel->text(), c.amount);
        // The count is taken just before the tap because the transport still counts the requests
        // of earlier rows, and opening adds one for the terms.
        const std::size_t before = transport->count();
        ASSERT_TRUE(driver.tap(screen->confirmationBtn));
        ASSERT_EQ(transport->count(), before + 1);
        const auto& sent = transport->last();
        EXPECT_EQ(sent.parameter("OPT"), Text("26"));
        EXPECT_EQ(sent.parameter("body"), Text(""));
        EXPECT_EQ(sent.parameter("id"), Text("10086"));
        EXPECT_EQ(sent.parameter("openTime"), Text(c.sent));
        // Answered, so that the next row's application is no second one
        // while this one is out.
        answer({{"error", "-8"}, {"msg", "可用余额不足"}});
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(JoinVipTest, TheLengthTakesDigitsOnlyAndANonDigitLeavesItAsItWas) {
    // The number pad has no key for any of these: they come by a paste.
    struct Case {
        const char* name;
        const char* input;
    };
    const Case cases[] = {
        {"a letter after a digit", "a"},
        {"a decimal", "3.5"},
        {"a minus", "-"},
        {"a space with digits", "1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readyToApply(yearlyTerms(), "2");
        // An alert left over from the row before would hide whether this paste raises one.
        ASSERT_TRUE(driver.alerts().empty());
        // The paste is refused as a whole: in "1 2" the digits are lost with the space, and the
        // length stays 2, the amount 60.
        EXPECT_FALSE(driver.paste(screen->openTime, c.input));
        EXPECT_EQ(driver.lastRefusal(), kit::testing::Driver::kUnchanged);
        EXPECT_EQ(screen->openTime->text(), "2");
        EXPECT_EQ(screen->moneyLabel->text(), "60");
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "提示");
        EXPECT_EQ(alert->message, "请输入数字");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定"}));
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        opener->dismissViewController(false);
        drain();
    }
    // Digits paste, and deleting is no change the filter stops.
    readyToApply(yearlyTerms(), "1");
    // Pasted behind the 1, this makes 123, and 123 × 30 = 3690.
    ASSERT_TRUE(driver.paste(screen->openTime, "23"));
    EXPECT_EQ(screen->moneyLabel->text(), "3690");
    ASSERT_TRUE(driver.deleteBackward(screen->openTime));
    ASSERT_TRUE(driver.deleteBackward(screen->openTime));
    ASSERT_TRUE(driver.deleteBackward(screen->openTime));
    EXPECT_EQ(screen->openTime->text(), "");
    EXPECT_EQ(screen->moneyLabel->text(), "0");
    EXPECT_TRUE(driver.alerts().empty());
}

// Years go as months in 32 bits: a length of years whose months would not
// fit is refused as no number, and nothing is sent; months go as typed.
TEST_F(JoinVipTest, YearsWhoseMonthsPass32BitsAreRefusedAndNothingIsSent) {
    struct Case {
        const char* name;
        Json terms;
        const char* typed;
        // std::nullopt stands for a length that must not be sent.
        Text sent;
    };
    // 178956970 × 12 = 2147483640 still fits under the 32-bit limit of 2147483647; one year more
    // makes 2147483652 and does not. The longest length does not fit 64 bits even before the
    // multiplication, so it must be refused rather than cut down or wrapped. Eleven digits typed
    // as months are not converted and go out as text.
    const Case cases[] = {
        {"the most years", yearlyTerms(), "178956970", Text("2147483640")},
        {"one year more", yearlyTerms(), "178956971", std::nullopt},
        {"eleven digits", yearlyTerms(), "99999999999", std::nullopt},
        {"past 64 bits", yearlyTerms(), "99999999999999999999999", std::nullopt},
        {"eleven digits in months", feeTerms(10, 1, 1, 1), "99999999999", Text("99999999999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readyToApply(c.terms, c.typed);
        const std::size_t before = transport->count();
        // The field takes the digits as they are typed; the range is checked at this tap.
        ASSERT_TRUE(driver.tap(screen->confirmationBtn));
        if (c.sent) {
            ASSERT_EQ(transport->count(), before + 1);
            EXPECT_EQ(transport->last().parameter("openTime"), c.sent);
            EXPECT_TRUE(driver.alerts().empty());
            answer({{"error", "-8"}, {"msg", "可用余额不足"}});
        } else {
            EXPECT_EQ(transport->count(), before);
            auto alert = driver.topAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message, "请输入数字");
            ASSERT_TRUE(driver.tapAlertButton("确定"));
            // The length stays for the user to mend.
            EXPECT_EQ(screen->openTime->text(), c.typed);
        }
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(JoinVipTest, WithoutTheTermsAcceptedNothingIsSent) {
    open();
    answer(yearlyTerms());
    ASSERT_TRUE(driver.type(screen->openTime, "2"));
    ASSERT_TRUE(driver.tap(screen->confirmationBtn));
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(bannerText(), "请先同意协议");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
}

TEST_F(JoinVipTest, ARefusedApplicationShowsTheServersWordsAndChangesNothing) {
    readyToApply(yearlyTerms(), "2");
    ASSERT_TRUE(driver.tap(screen->confirmationBtn));
    answer({{"error", "-8"}, {"msg", "可用余额不足"}});
    EXPECT_EQ(bannerText(), "可用余额不足");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(currentUser()->isVipStatus, Text("0"));
    // Two seconds go past the 0.6 s after which an accepted application closes, so a close or
    // notification wrongly started by the refusal would show.
    driver.advance(2);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(opener->presentedViewController(), navigation);
    // The user may try again.
    ASSERT_TRUE(tapConfirm());
    // A second application goes out without a question, since a refused one is known to have
    // failed.
    EXPECT_EQ(transport->last().parameter("OPT"), Text("26"));
}

TEST_F(JoinVipTest, AnAcceptedApplicationMarksTheUserAndClosesAfterSixTenthsOfASecond) {
    readyToApply(yearlyTerms(), "2");
    ASSERT_TRUE(driver.tap(screen->confirmationBtn));
    answer({{"error", "-1"}, {"msg", "VIP 开通成功"}});
    // The banner has the screen's own words, not the message of the server, which a refusal does
    // show.
    EXPECT_EQ(bannerText(), "申请成功");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(screen->isData, 1);
    EXPECT_EQ(currentUser()->isVipStatus, Text("1"));
    // "update" goes out at once with the new status; "update2" waits for the close.
    EXPECT_EQ(posted(), Names{"update"});

    // Until the close a second tap applies (and pays) nothing more.
    const std::size_t sent = transport->count();
    EXPECT_TRUE(driver.tap(screen->confirmationBtn)) << driver.lastRefusal();
    EXPECT_EQ(transport->count(), sent);

    // 0.59 s stops just before the delay ends and the next 0.01 s completes it; the second after
    // that lets the dismissal finish.
    driver.advance(0.59);
    EXPECT_EQ(posted(), Names{"update"});
    EXPECT_EQ(opener->presentedViewController(), navigation);
    driver.advance(0.01);
    EXPECT_EQ(posted(), (Names{"update", "update2"}));
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_EQ(transport->count(), sent);
}

// The terms' reply is read as terms even when an application went out after it.
TEST_F(JoinVipTest, ALateTermsReplyIsNoAcceptance) {
    open();
    ASSERT_TRUE(driver.type(screen->openTime, "2"));
    ASSERT_TRUE(driver.tick(screen->agreeProtocol));
    // The application becomes request 1 while request 0, for the terms, is still open.
    ASSERT_TRUE(tapConfirm());
    ASSERT_EQ(transport->count(), 2u);
    // Both kinds of reply report success as "-1", so the screen has to tell them apart by the
    // request they belong to; going by the latest one sent would mark the user as VIP here.
    transport->respond(0, 200, "text/plain", yearlyTerms().dump());
    drain();
    EXPECT_EQ(screen->vipTimeTypeLabel->text(), "年");
    EXPECT_EQ(screen->isData, 0);
    EXPECT_EQ(currentUser()->isVipStatus, Text("0"));
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(bannerText(), "");
}

TEST_F(JoinVipTest, TheTermsPageAsksForTheVipTermsAndTheReturnAsksForTheFeesAgain) {
    open();
    answer(yearlyTerms());
    ASSERT_TRUE(driver.type(screen->openTime, "3"));
    ASSERT_TRUE(driver.tapButton("会员服务条款"));
    driver.advance(1);
    auto terms = std::dynamic_pointer_cast<MemberProtocolViewController>(navigation->topViewController());
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->opt, "27");
    EXPECT_EQ(transport->last().parameter("OPT"), Text("27"));

    // Coming back makes the screen appear again, and that sends the third request, after the fee
    // terms and the page's own.
    navigation->popViewController(false);
    drain();
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("151"));
    EXPECT_EQ(transport->last().parameter("id"), Text("10086"));
    EXPECT_EQ(screen->openTime->text(), "3");
    // The third request is not answered yet: 3 × 30 = 90 still uses the terms known before.
    EXPECT_EQ(screen->moneyLabel->text(), "90");
}

// An application whose reply was lost may have been made, and paid for: the
// screen says its outcome is unknown and keeps the length as typed, also
// when the terms are read again on the way back from the terms page, where the
// amount follows the fee they now give. The next tap asks to confirm, naming
// the earlier attempt; only "仍要申请VIP" sends it, once.
TEST_F(JoinVipTest, ALostApplicationIsSaidAndAnotherGoesOnlyOnceConfirmed) {
    readyToApply(yearlyTerms(), "2");
    ASSERT_TRUE(tapConfirm());
    ASSERT_EQ(transport->count(), 2u);
    // The timeout comes after the application went out, so its outcome is open, unlike that of a
    // refusal.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常，VIP申请结果未知，请勿重复提交");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);

    ASSERT_TRUE(driver.tapButton("会员服务条款"));
    driver.advance(1);
    // The page's own request is answered first, so that the one sent on the way back is the latest
    // when the new fee comes in.
    answer({{"error", "-1"}, {"content", "<p>会员服务条款</p>"}});
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0))) << driver.lastRefusal();
    driver.advance(1);
    ASSERT_EQ(navigation->topViewController(), screen);
    ASSERT_EQ(transport->last().parameter("OPT"), Text("151"));
    answer(feeTerms(40, 2, 2, 1));
    EXPECT_EQ(screen->openTime->text(), "2");
    // The length typed before is multiplied by the new fee, 2 × 40 = 80, without any typing.
    EXPECT_EQ(screen->moneyLabel->text(), "80");
    EXPECT_TRUE(screen->agreeProtocol->isChecked());

    const std::size_t sent = transport->count();
    ASSERT_TRUE(tapConfirm());
    EXPECT_EQ(transport->count(), sent);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "VIP申请结果未知");
    // The bracket names when the lost application was made, to the minute, so this text rests on
    // the clock the test runs with.
    EXPECT_EQ(alert->message, "上一笔VIP申请（11-15 06:13）结果未知，可能已成功。仍要申请VIP吗？");
    EXPECT_EQ(alert->buttonTitles(), (Names{"取消", "仍要申请VIP"}));
    // Declining sends nothing and does not settle the earlier attempt: the next tap brings the
    // question again, and its other button is pressed below.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();
    EXPECT_EQ(transport->count(), sent);

    ASSERT_TRUE(tapConfirm());
    ASSERT_TRUE(driver.tapAlertButton("仍要申请VIP"));
    drain();
    ASSERT_EQ(transport->count(), sent + 1);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("26"));
    EXPECT_EQ(transport->last().parameter("openTime"), Text("24"));
    answer({{"error", "-1"}, {"msg", "VIP 开通成功"}});
    EXPECT_EQ(bannerText(), "申请成功");
    EXPECT_EQ(currentUser()->isVipStatus, Text("1"));
}

TEST_F(JoinVipTest, WithoutAUserTheLoginPromptShowsAndNothingIsSent) {
    logOut();
    open();
    // Without a user there is no id to send, so even the terms are not asked for, and the unit and
    // amount stay at their first values.
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(screen->vipTimeTypeLabel->text(), "");
    EXPECT_EQ(screen->moneyLabel->text(), "0");
}

// The prompt of the appearance was dismissed, or the user logged out since.
TEST_F(JoinVipTest, AConfirmWithoutAUserShowsTheLoginPromptAndSendsNothing) {
    readyToApply(yearlyTerms(), "2");
    logOut();
    ASSERT_TRUE(driver.alerts().empty());
    ASSERT_TRUE(driver.tap(screen->confirmationBtn));
    EXPECT_EQ(transport->count(), 1u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
}

TEST_F(JoinVipTest, NoNetworkSaysSoAndACancelledRequestShowsNothing) {
    open();
    // A cancelled request is no failure to tell the user about, unlike the timeout of a lost
    // application, so the banner stays away.
    transport->failLast(kit::Error::cancelled());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(screen->vipTimeTypeLabel->text(), "");

    kit::Reachability::setNetworkAvailable(false);
    // The box is ticked so that the banner about the agreement cannot come in place of this one;
    // the length is left empty, and the network is still what is reported.
    ASSERT_TRUE(driver.tick(screen->agreeProtocol));
    ASSERT_TRUE(driver.tap(screen->confirmationBtn));
    EXPECT_EQ(bannerText(), "无可用网络");
}

// A tap on the background ends the typing.
TEST_F(JoinVipTest, ATapBesideTheFieldEndsEditing) {
    open();
    ASSERT_TRUE(driver.type(screen->openTime, "2"));
    // Checked first, since a field without focus would pass the last check even if the tap did
    // nothing.
    ASSERT_TRUE(screen->openTime->isFirstResponder());
    // The background is the page's first view, under all the others: a tap
    // beside the fields meets it.
    ASSERT_TRUE(driver.tapFreeSpace(screen->view()->subviews().front()));
    EXPECT_FALSE(screen->openTime->isFirstResponder());
}

}  // namespace
}  // namespace join_vip_view_controller_test
}  // namespace mw
