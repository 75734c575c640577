/*
 * Drives the deal-password screen in its two modes, first setting and change, from opening to the
 * server's reply. Opening sends request 111 for the safe phone, and its answer is needed before a
 * code can be requested or the form sent. The confirm then goes out as 103 for a setting or 104
 * for a change. In a first setting `oldPass` holds the new password and `nPassWord` its repeat,
 * while in a change the three fields hold the current password, the new one and the repeat.
 */
#include "security/set_new_deal_pass_word_view_controller.h"

#include <gtest/gtest.h>

#include "kit/foundation/notification_center.h"
#include "kit/ui/navigation_item.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace set_new_deal_pass_word_view_controller_test {
namespace {

// printf abc123 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kAbc123Cipher = "7A97F39C9F4E5818";
// printf old111 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kOld111Cipher = "0828229933B3CF3A";

// Error "-1" is the success code in these replies; the tests use other values, such as "-3" and
// "-8", for refusals.
constexpr const char* kSafePhone = R"({"error": "-1", "msg": "", "phoneNum": "13800138000", "status": "1"})";

class DealPasswordTest : public testing::SecurityScreenTest {
  protected:
    // The mode and status must be set before the push, because the screen lays out its rows for
    // the mode as it loads.
    void open(bool change) {
        screen->ispayPasswordStatus = change;
        screen->statuStr = "正常设置";
        // A screen below, so the pop to the root shows.
        push(kit::make<kit::ViewController>());
        push(screen);
    }
    // Answers the phone request that opening has just sent, which leaves the screen ready to
    // request a code or confirm.
    void openWithPhone(bool change) {
        open(change);
        answerLast("111", kSafePhone);
    }
    std::string codeTitle() const { return screen->verifyBtn->titleForState(kit::ControlState::Normal); }
    // Finding the text is not enough: the view must also be visible through its parents and
    // attached to a window, so a hidden or detached caption counts as not shown.
    bool shows(const std::string& text) const {
        auto view = driver.findByText(text);
        return view && view->isVisibleInTree() && view->window();
    }

    // Tests that loop over cases replace this with a fresh screen per case, so no field or
    // countdown carries over.
    std::shared_ptr<SetNewDealPassWordViewController> screen = kit::make<SetNewDealPassWordViewController>();
};

TEST_F(DealPasswordTest, EachModeShowsItsRowsAndTitle) {
    struct Case {
        bool change;
        const char* title;
        std::vector<const char*> captions;
        const char* absent;
        bool thirdShown;
        // The top of the submit button: without the third row it sits 365 - 310 = 55 points
        // higher.
        double submitTop;
    };
    const Case cases[] = {
        {true, "重置交易密码", {"旧密码  |", "新密码  |", "确认新密码 |"}, "验证密码 |", true, 365},
        {false, "设置交易密码", {"新密码  |", "验证密码 |"}, "旧密码  |", false, 310},
    };
    for (const auto& c : cases) {
        screen = kit::make<SetNewDealPassWordViewController>();
        open(c.change);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(screen->isType, c.change ? 1 : 2);
        for (const char* caption : c.captions) EXPECT_TRUE(shows(caption)) << caption;
        EXPECT_FALSE(shows(c.absent)) << c.absent;
        // In a first setting the third field still exists as an object but has no superview, so
        // other tests can type into it without a crash.
        EXPECT_EQ(screen->verificationPassword->superview() != nullptr, c.thirdShown);
        EXPECT_DOUBLE_EQ(screen->submitBtn->frame().y(), c.submitTop);
        EXPECT_EQ(screen->nPassWord->tag, 110);
        EXPECT_TRUE(screen->oldPass->secureTextEntry);
        // The blue bar and the white back item.
        EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
        EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->tintColor, kit::Color::whiteColor());
        // Takes the case's two screens off, so the next case opens on the bare root again.
        navigation->popToRootViewController(false);
        drain();
    }
    // One phone request per opened screen, two in all; laying out the rows sends nothing else.
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], (Params{{"OPT", "111"}, {"body", ""}, {"id", "10086"}}));
}

TEST_F(DealPasswordTest, ShowPasswordUnmasksTheThreeFields) {
    open(true);
    ASSERT_TRUE(driver.tick(screen->check));
    for (const auto& field : {screen->oldPass, screen->nPassWord, screen->verificationPassword})
        EXPECT_FALSE(field->secureTextEntry);
    ASSERT_TRUE(driver.tick(screen->check));
    EXPECT_TRUE(screen->verificationPassword->secureTextEntry);
}

// Leaving a field compares it with the one above, but which field is checked depends on the mode:
// the second in a first setting, the third in a change.
TEST_F(DealPasswordTest, EndingTheCheckedFieldWarnsOfAMismatch) {
    struct Case {
        bool change;
        bool editSecond;  // else the third
        const char *first, *second, *third;
        bool warns;
    };
    const Case cases[] = {
        // First setting: the second row must equal the first.
        {false, true, "abc123", "abc124", "", true},
        {false, true, "abc123", "abc123", "", false},
        // Change: the third row must equal the second; the second row's end is not checked.
        {true, false, "old111", "abc123", "abc124", true},
        {true, false, "old111", "abc123", "abc123", false},
        {true, true, "old111", "abc123", "zzz", false},
    };
    for (const auto& c : cases) {
        screen = kit::make<SetNewDealPassWordViewController>();
        // The current mode decides which field holds the repeat, so `editSecond` picks the field
        // to leave and the remaining one is typed before it.
        open(c.change);
        // Typed as a user would, the row whose end is checked last; what
        // leaving the other rows showed is let go first.
        const auto& field = c.editSecond ? screen->nPassWord : screen->verificationPassword;
        const auto& other = c.editSecond ? screen->verificationPassword : screen->nPassWord;
        ASSERT_TRUE(testing::enterText(driver, screen->oldPass, c.first));
        ASSERT_TRUE(testing::enterText(driver, other, c.editSecond ? c.third : c.second));
        ASSERT_TRUE(testing::enterText(driver, field, c.editSecond ? c.second : c.third));
        // Six seconds let a banner raised during typing run out, so the text read below can only
        // come from the field ended next.
        driver.advance(6);
        // The field has to hold the focus again, as resigning is what sets off the check.
        ASSERT_TRUE(field->becomeFirstResponder());
        field->resignFirstResponder();
        EXPECT_EQ(bannerText(), c.warns ? "输入的新密码不一致!" : "") << c.first << c.second << c.third;
        driver.advance(6);
        navigation->popToRootViewController(false);
        drain();
    }
}

// The button goes through three states: off until the phone is known, off again while counting,
// and on once the count ends.
TEST_F(DealPasswordTest, TheCodeButtonWaitsForThePhoneAndCountsDownToSendAgain) {
    open(false);
    EXPECT_FALSE(driver.tap(screen->verifyBtn));
    // The one request is the phone reading sent on opening; the refused tap added none.
    EXPECT_EQ(sent().size(), 1u);
    answerLast("111", kSafePhone);
    EXPECT_EQ(screen->phoneLabel->text(), "已验证安全手机: 13800138000");
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    EXPECT_EQ(sent().back(), (Params{{"OPT", "4"}, {"body", ""}, {"cellPhone", "13800138000"}}));
    EXPECT_EQ(codeTitle(), "30秒后重新发送");
    EXPECT_DOUBLE_EQ(screen->verifyBtn->alpha, 0.4);
    // A second tap while it counts is refused.
    EXPECT_FALSE(driver.tap(screen->verifyBtn));
    answerLast("4", R"({"error": "-1", "msg": "短信验证码已发送"})");
    EXPECT_EQ(bannerText(), "短信验证码已发送");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Success);
    // The count began at the tap with 30, so after 29 seconds 1 is left, padded to two digits. One
    // more second ends it and restores the button.
    driver.advance(29);
    EXPECT_EQ(codeTitle(), "01秒后重新发送");
    driver.advance(1);
    EXPECT_EQ(codeTitle(), "发送验证码");
    EXPECT_TRUE(screen->verifyBtn->userInteractionEnabled);
    // The phone reading and one code request: neither the refused second tap nor the end of the
    // countdown sent another.
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(DealPasswordTest, WithoutAUserTheCountdownStillRunsButNothingIsSent) {
    openWithPhone(false);
    // The user goes only after the phone has been read, since otherwise the code button would
    // still be off and the tap refused.
    logOut();
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    EXPECT_TRUE(reLoginShown());
    EXPECT_EQ(codeTitle(), "30秒后重新发送");
    // The first prompt has to be closed, so that the one seen after the submit tap is a new one.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    // The prompt comes up although the password and code fields are empty, so the missing user is
    // not hidden behind a blank-field message.
    EXPECT_TRUE(reLoginShown());
    EXPECT_EQ(sent().size(), 1u);
}

// The same three fields map to different parameters by mode. In a change "old111" travels as
// `currentdealpwd` and "abc123" as `newdealpwd`; in a first setting there is no `currentdealpwd`
// at all. The code keeps its leading blank, so it is sent as typed and not trimmed.
TEST_F(DealPasswordTest, TheConfirmSendsTheNewPasswordByMode) {
    struct Case {
        bool change;
        const char *first, *second, *third;
        Params expected;
    };
    const Case cases[] = {
        {false,
         "abc123",
         "abc123",
         "",
         {{"OPT", "103"},
          {"body", ""},
          {"id", "10086"},
          {"newdealpwd", kAbc123Cipher},
          {"cellPhone", "13800138000"},
          {"randomCode", " 246810"}}},
        {true,
         "old111",
         "abc123",
         "abc123",
         {{"OPT", "104"},
          {"body", ""},
          {"id", "10086"},
          {"newdealpwd", kAbc123Cipher},
          {"cellPhone", "13800138000"},
          {"randomCode", " 246810"},
          {"currentdealpwd", kOld111Cipher}}},
    };
    for (const auto& c : cases) {
        screen = kit::make<SetNewDealPassWordViewController>();
        openWithPhone(c.change);
        ASSERT_TRUE(testing::enterText(driver, screen->oldPass, c.first));
        ASSERT_TRUE(testing::enterText(driver, screen->nPassWord, c.second));
        ASSERT_TRUE(testing::enterText(driver, screen->verificationPassword, c.third));
        ASSERT_TRUE(testing::enterText(driver, screen->verificationPCode, " 246810"));
        ASSERT_TRUE(driver.tap(screen->submitBtn));
        EXPECT_EQ(sent().back(), c.expected);
        navigation->popToRootViewController(false);
        drain();
    }
}

// The phone is checked ahead of the code: the passwords match here and the code field is empty,
// yet the message is about the phone.
TEST_F(DealPasswordTest, TheConfirmSendsNothingWithoutThePhoneOrWithAMismatch) {
    open(true);
    ASSERT_TRUE(testing::enterText(driver, screen->oldPass, "old111"));
    ASSERT_TRUE(testing::enterText(driver, screen->nPassWord, "abc123"));
    ASSERT_TRUE(testing::enterText(driver, screen->verificationPassword, "abc123"));
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    // The login-password screen's text, in its plain text banner.
    EXPECT_EQ(bannerText(), "手机号码为空");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Text);
    // A failed phone reading leaves it missing too.
    answerLast("111", R"({"error": "-8", "msg": "请先登录"})");
    EXPECT_EQ(bannerText(), "请先登录");
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    // The banner changes from the server's text back to the missing phone, which shows that the
    // second tap ran the check again.
    EXPECT_EQ(bannerText(), "手机号码为空");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Text);
    EXPECT_EQ(sent().size(), 1u);

    // Reads the phone again on the same screen, which keeps the typed passwords. That makes the
    // second of the two requests counted at the end.
    screen->requestSafePhone();
    answerLast("111", kSafePhone);
    ASSERT_TRUE(testing::enterText(driver, screen->verificationPassword, "abc124"));
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    EXPECT_EQ(bannerText(), "输入的新密码不一致!");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    EXPECT_EQ(sent().size(), 2u);
}

// The server would take the cipher of an empty text as the new (or, for a
// change, the current) deal password: the screen refuses an empty current
// password, then an empty new one, then two that differ, then
// an empty code, one banner at a time, and sends nothing. The texts of the
// login-password screen show in its plain text banner; the mismatch is this
// screen's own warning, in the error banner as when a field is left.
TEST_F(DealPasswordTest, TheConfirmRefusesAnEmptyPasswordThenAnEmptyCode) {
    struct Case {
        bool change;
        const char *first, *second, *third, *code;
        const char* refusal;
        kit::BannerKind kind;
    };
    constexpr auto kText = kit::BannerKind::Text;
    constexpr auto kError = kit::BannerKind::Error;
    // In a first setting it is the second row that is tested for emptiness. An empty first row
    // with "abc123" below it therefore comes out as a mismatch, while "abc123" above an empty row
    // asks for the new password. A change tests the first row, then the second, and compares the
    // second with the third only after that.
    const Case cases[] = {
        {false, "", "", "", "", "请输入新密码", kText},
        {false, "abc123", "", "", "246810", "请输入新密码", kText},
        {false, "", "abc123", "", "", "输入的新密码不一致!", kError},
        {false, "abc123", "abc123", "", "", "请输入验证码", kText},
        // A change proves the current password: an empty one is asked for first.
        {true, "", "abc123", "abc123", "246810", "请输入旧密码", kText},
        {true, "", "", "", "", "请输入旧密码", kText},
        {true, "old111", "", "", "", "请输入新密码", kText},
        {true, "old111", "", "abc123", "246810", "请输入新密码", kText},
        {true, "old111", "abc123", "abc124", "", "输入的新密码不一致!", kError},
        {true, "old111", "abc123", "abc123", "", "请输入验证码", kText},
    };
    for (const auto& c : cases) {
        screen = kit::make<SetNewDealPassWordViewController>();
        openWithPhone(c.change);
        // Counted after opening, because the phone requests of earlier cases are still in the
        // list.
        const std::size_t before = sent().size();
        ASSERT_TRUE(testing::enterText(driver, screen->oldPass, c.first));
        ASSERT_TRUE(testing::enterText(driver, screen->nPassWord, c.second));
        ASSERT_TRUE(testing::enterText(driver, screen->verificationPassword, c.third));
        ASSERT_TRUE(testing::enterText(driver, screen->verificationPCode, c.code));
        // Moving between fields can raise the mismatch warning by itself. Clearing it ties the
        // next banner to the submit tap.
        kit::Banner::shared()->dismiss();
        ASSERT_TRUE(driver.tap(screen->submitBtn));
        EXPECT_EQ(bannerText(), c.refusal) << c.change << " " << c.second << " " << c.code;
        EXPECT_EQ(bannerKind(), c.kind) << c.refusal;
        EXPECT_EQ(sent().size(), before) << c.refusal;
        navigation->popToRootViewController(false);
        drain();
    }
}

// Pins the order after a success: the notification goes out, the banner shows, and the pop to the
// root follows a short delay later.
TEST_F(DealPasswordTest, ASuccessTellsTheCentreFirstThenPopsToTheRoot) {
    openWithPhone(false);
    std::vector<std::string> heard;
    auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        observer, "updatelist", [&](const kit::Notification& note) {
            // The pointer form of `any_cast` gives null for another type, so a wrong payload is
            // recorded as "?" instead of throwing.
            const auto* which = std::any_cast<std::string>(&note.object);
            // Stores the banner text at the moment of the post. "3|" thus means payload "3" with
            // no banner visible yet.
            heard.push_back((which ? *which : "?") + "|" + bannerText());
        });
    ASSERT_TRUE(testing::enterText(driver, screen->oldPass, "abc123"));
    ASSERT_TRUE(testing::enterText(driver, screen->nPassWord, "abc123"));
    ASSERT_TRUE(testing::enterText(driver, screen->verificationPCode, "246810"));
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    answerLast("103", R"({"error": "-1", "msg": "设置成功"})");
    // Posted while no banner showed yet.
    EXPECT_EQ(heard, (std::vector<std::string>{"3|"}));
    EXPECT_EQ(bannerText(), "设置成功");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Success);
    // Half a second after the reply the screen must still be on top, which leaves the banner time
    // to be seen.
    driver.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), screen);
    driver.advance(0.1);
    drain();
    // The pop is animated, so the clock also has to cover the transition before the top of the
    // stack is compared.
    driver.advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(DealPasswordTest, ARefusalKeepsTheScreenAndItsFields) {
    openWithPhone(true);
    ASSERT_TRUE(testing::enterText(driver, screen->oldPass, "wrong1"));
    ASSERT_TRUE(testing::enterText(driver, screen->nPassWord, "abc123"));
    ASSERT_TRUE(testing::enterText(driver, screen->verificationPassword, "abc123"));
    ASSERT_TRUE(testing::enterText(driver, screen->verificationPCode, "246810"));
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    answerLast("104", R"({"error": "-3", "msg": "原交易密码错误"})");
    EXPECT_EQ(bannerText(), "原交易密码错误");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    // A full second is longer than the delay after which a success starts to leave, so a pop
    // started by mistake would show here.
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->oldPass->text(), "wrong1");
}

// The status text decides the way out. With this one, presented in a navigation controller of its
// own, a success leaves the screen open and the back item dismisses the presentation instead of
// popping.
TEST_F(DealPasswordTest, OpenedByTheBiddingScreenItStaysAfterASuccessAndItsBackDismisses) {
    screen->ispayPasswordStatus = false;
    screen->statuStr = "竞拍设置";
    navigation->presentViewController(kit::make<kit::NavigationController>(screen), false);
    drain();
    answerLast("111", kSafePhone);
    ASSERT_TRUE(testing::enterText(driver, screen->oldPass, "abc123"));
    ASSERT_TRUE(testing::enterText(driver, screen->nPassWord, "abc123"));
    ASSERT_TRUE(testing::enterText(driver, screen->verificationPCode, "246810"));
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    answerLast("103", R"({"error": "-1", "msg": "设置成功"})");
    driver.advance(1);
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    // The back item is taken from the presented controller's own bar, not from the fixture's
    // `navigation` underneath.
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    drain();
    driver.advance(1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(DealPasswordTest, PushedItsBackPops) {
    open(false);
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    driver.advance(1);
    EXPECT_NE(navigation->topViewController(), screen);
    // Of root, filler screen and this one, the first two remain: back goes one step, unlike the
    // pop to the root after a success.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

// A null phone number in a successful reply counts as a reading: the label ends after its prefix,
// `safePhone` has a value, and the code button accepts a tap.
TEST_F(DealPasswordTest, ACancelledOrBrokenReplyShowsNothingAndBreaksNothing) {
    open(false);
    answerLast("111", R"({"error": "-1", "phoneNum": null, "status": "x"})");
    EXPECT_EQ(screen->phoneLabel->text(), "已验证安全手机: ");
    ASSERT_TRUE(screen->safePhone.has_value());
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    // Cancelling must end quietly, so the empty banner below shows that it is not reported as a
    // failed request.
    screen->requestClient->cancel();
    drain();
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace set_new_deal_pass_word_view_controller_test
}  // namespace mw
