/*
 * Tests the screen that changes the login password. Loading it sends 111 to read the safe phone;
 * the code button sends 4 to that phone and starts a countdown; submit checks the fields in a
 * fixed order and sends 105 with both passwords encrypted. A success shows its message, then
 * clears the remembered login and brings up the login screen, while a refusal or failure leaves
 * everything as it was. The tests answer each request by its number, so replies can also arrive
 * out of order.
 */
#include "security/change_login_password_view_controller.h"

#include <gtest/gtest.h>

#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "signin/login_view_controller.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"
#include "user/app_default_util.h"

namespace mw {
namespace change_login_password_view_controller_test {
namespace {

// printf demo1234 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kDemo1234Cipher = "B270BE3A20FDB02CF3818D315994F026";
// printf new12345 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kNew12345Cipher = "937F0A50A5C0C820F3818D315994F026";

constexpr const char* kSafePhone = R"({"error": "-1", "msg": "", "phoneNum": "13800138000", "status": "1"})";

class ChangeLoginPasswordTest : public testing::SecurityScreenTest {
  protected:
    void open() { push(screen); }
    // For tests that need the phone in place: the code button refuses without it, and the change
    // would send an empty one.
    void openWithPhone() {
        open();
        answerLast("111", kSafePhone);
    }
    // Has to return void, because the ASSERT macros return without a value. A failure in here ends
    // only this helper, not the test that called it.
    void fill(const std::string& old, const std::string& password, const std::string& again,
              const std::string& code) {
        ASSERT_TRUE(testing::enterText(driver, screen->oldPass, old));
        ASSERT_TRUE(testing::enterText(driver, screen->nPassWord, password));
        ASSERT_TRUE(testing::enterText(driver, screen->verificationPassword, again));
        ASSERT_TRUE(testing::enterText(driver, screen->verificationPCode, code));
    }
    // Tells whether the button could be tapped, not whether a change was sent: it is also true
    // when a field check then refuses the input.
    [[nodiscard]] bool submit() { return driver.tap(screen->submitBtn); }
    std::string codeTitle() const { return screen->verifyBtn->titleForState(kit::ControlState::Normal); }
    // Fills each entry that a successful change has to clear, so that the tests can tell cleared
    // entries from ones that were empty all along.
    void remember() {
        const auto defaults = AppDefaultUtil::sharedInstance();
        defaults->setDefaultUserName(std::string("demo"));
        defaults->setDefaultAccount(std::string("demo"));
        defaults->setDefaultUserPassword(std::string("CIPHER"));
        defaults->setDefaultHeaderImageUrl(std::string("http://server.test/a.png"));
        defaults->setDefaultUserNoPassword(std::string("1"));
        defaults->setGesturesPasswordWithAccount(std::string("demo"), std::string("GESTURE"));
    }

    std::shared_ptr<ChangeLoginPasswordViewController> screen =
        kit::make<ChangeLoginPasswordViewController>();
};

TEST_F(ChangeLoginPasswordTest, ReadsTheSafePhoneOnLoadAndShowsItUnmasked) {
    open();
    EXPECT_EQ(screen->title(), "修改登录密码");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Params{{"OPT", "111"}, {"body", ""}, {"id", "10086"}}));
    // The label stays empty until the reply arrives.
    EXPECT_EQ(screen->phoneLabel->text(), "");
    EXPECT_EQ(screen->oldPass->placeholder, "请输入当前密码");
    EXPECT_EQ(screen->verificationPassword->placeholder, "请输入确认密码");
    EXPECT_TRUE(screen->nPassWord->secureTextEntry);
    answerLast("111", kSafePhone);
    EXPECT_EQ(screen->phoneLabel->text(), "13800138000");
    // The phone is an optional, so the test stops here if it is empty instead of reading through
    // it.
    ASSERT_TRUE(screen->safePhone.has_value());
    EXPECT_TRUE(screen->safePhone->status);
}

TEST_F(ChangeLoginPasswordTest, WithoutAUserNothingIsSent) {
    logOut();
    open();
    EXPECT_TRUE(reLoginShown());
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    EXPECT_TRUE(reLoginShown());
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    // The input passes each field check, so the missing user is the only thing that can hold the
    // change back.
    fill("old12345", "new12345", "new12345", "246810");
    ASSERT_TRUE(submit());
    EXPECT_TRUE(reLoginShown());
    EXPECT_TRUE(sent().empty());
    // The earlier tap on the code button must not have started the countdown, since no code was
    // asked for.
    EXPECT_EQ(codeTitle(), "获取验证码");
}

TEST_F(ChangeLoginPasswordTest, TheChecksRunInOrderAndTheFirstFailureStopsTheChange) {
    openWithPhone();
    // Several rows break more than one rule to fix the order. "12345" and "12346" are both too
    // short, yet the mismatch is reported, so the comparison comes before the length check.
    // Lengths 5 and 17 lie just outside the range of 6 to 16. "abcd efg" has 8 characters, so only
    // its space is wrong.
    const struct {
        const char *old, *password, *again, *code, *text;
    } cases[] = {
        {"", "", "", "", "请输入旧密码"},
        {"old12345", "", "x", "", "请输入新密码"},
        {"old12345", "12345", "12346", "", "新密码输入不一致"},
        {"old12345", "12345", "12345", "246810", "请输入6-16位字符"},
        {"old12345", "12345678901234567", "12345678901234567", "246810", "请输入6-16位字符"},
        {"old12345", "abcd efg", "abcd efg", "246810", "新密码输入中有空格字符"},
        {"old12345", "new12345", "new12345", "", "请输入验证码"},
    };
    for (const auto& c : cases) {
        fill(c.old, c.password, c.again, c.code);
        ASSERT_TRUE(submit());
        EXPECT_EQ(bannerText(), c.text) << c.text;
        EXPECT_EQ(bannerKind(), kit::BannerKind::Text) << c.text;
        // The fields keep what was typed.
        EXPECT_EQ(screen->nPassWord->text(), c.password);
        // Lets the banner go before the next case. Two cases in a row expect the same text, so a
        // banner left over could make the second one pass.
        driver.advance(6);
    }
    // The one request is the 111 from the load; none of the refused submits sent anything.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(ChangeLoginPasswordTest, SendsBothPasswordsAsCipherTextAndTheCodeAsTyped) {
    openWithPhone();
    fill("demo1234", "new 1234x", "new 1234x", " 246810 ");
    // A space in the new password is refused; the code's spaces are not checked.
    ASSERT_TRUE(submit());
    EXPECT_EQ(bannerText(), "新密码输入中有空格字符");
    fill("demo1234", "new12345", "new12345", " 246810 ");
    ASSERT_TRUE(submit());
    // The submit refused for its space added no request, so the change is the second one, at index
    // 1.
    ASSERT_EQ(sent().size(), 2u);
    // Both ciphers end in the same 16 hex digits. An 8-character password fills one 8-byte DES
    // block exactly, so the padding forms a second block of its own, and in ECB mode equal blocks
    // encrypt alike.
    EXPECT_EQ(sent()[1], (Params{{"OPT", "105"},
                                 {"body", ""},
                                 {"oldloginpwd", kDemo1234Cipher},
                                 {"newloginpwd", kNew12345Cipher},
                                 {"id", "10086"},
                                 {"cellPhone", "13800138000"},
                                 {"randomCode", " 246810 "}}));
}

TEST_F(ChangeLoginPasswordTest, WithoutTheSafePhoneTheChangeSendsAnEmptyPhone) {
    open();
    answerLast("111", R"({"error": "-1", "msg": "", "phoneNum": null})");
    fill("demo1234", "new12345", "new12345", "246810");
    ASSERT_TRUE(submit());
    // at() throws on a missing key, so cellPhone has to be sent even though it is empty.
    EXPECT_EQ(sent().back().at("cellPhone"), "");
}

TEST_F(ChangeLoginPasswordTest, GetCodeNeedsThePhoneAndStartsTheCountdown) {
    open();
    // Before the safe phone arrived.
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    EXPECT_EQ(bannerText(), "手机号码为空");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Text);
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_EQ(sent().size(), 1u);
    driver.advance(5);

    answerLast("111", kSafePhone);
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    // The countdown starts with the tap: the reply to the code request has not been given yet.
    EXPECT_EQ(codeTitle(), "120秒");
    // While the countdown runs the button takes no taps, so a second code cannot be asked for
    // until it ends.
    EXPECT_FALSE(screen->verifyBtn->userInteractionEnabled);
    EXPECT_DOUBLE_EQ(screen->verifyBtn->alpha, 0.4);
    EXPECT_EQ(sent().back(), (Params{{"OPT", "4"}, {"body", ""}, {"cellPhone", "13800138000"}}));
    // The code's reply shows nothing; a failed one does not stop the countdown.
    answerLast("4", R"({"error": "-1", "msg": "发送成功"})");
    EXPECT_EQ(bannerText(), "");
    driver.advance(1);
    EXPECT_EQ(codeTitle(), "119秒");
    // From 119, 118 more seconds lead to 1; the next second ends the countdown, so 0 is not shown,
    // and the title offers another try.
    driver.advance(118);
    EXPECT_EQ(codeTitle(), "1秒");
    driver.advance(1);
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_TRUE(screen->verifyBtn->userInteractionEnabled);
    EXPECT_DOUBLE_EQ(screen->verifyBtn->alpha, 1.0);

    // A phone that is not a mobile number is refused like a missing one.
    screen->safePhone->phone = "12345678901";
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    // The number has eleven digits like the valid one, so its length alone does not make it a
    // mobile number.
    EXPECT_EQ(bannerText(), "手机号码为空");
}

TEST_F(ChangeLoginPasswordTest, ASuccessForgetsTheLoginAndPushesTheLoginScreen) {
    remember();
    openWithPhone();
    fill("demo1234", "new12345", "new12345", "246810");
    ASSERT_TRUE(submit());
    answerLast("105", R"({"error": "-1", "msg": "修改成功"})");
    EXPECT_EQ(bannerText(), "修改成功");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Success);
    const auto defaults = AppDefaultUtil::sharedInstance();
    // At 1.4 seconds the login is still remembered and at 1.6 it is gone, so the delay lies
    // between the two. This gives the success banner time to be read before the screen changes.
    driver.advance(1.4);
    EXPECT_EQ(defaults->getDefaultAccount(), "demo");
    EXPECT_EQ(navigation->topViewController(), screen);

    driver.advance(0.2);
    EXPECT_EQ(defaults->getDefaultUserName(), "");
    EXPECT_EQ(defaults->getDefaultAccount(), "");
    EXPECT_EQ(defaults->getDefaultUserPassword(), "");
    EXPECT_EQ(defaults->getDefaultHeaderImageUrl(), "");
    EXPECT_EQ(defaults->getDefaultUserNoPassword(), "");
    EXPECT_FALSE(defaults->hasGesturesPassword());
    EXPECT_FALSE(defaults->isGestureUnlockOffered());
    // The login screen is looked up only after the queued work has run, so that the navigation has
    // settled.
    drain();
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
    ASSERT_NE(login, nullptr);
    // The screen's own left button and the navigation's back button are both hidden, so the bar
    // offers no way back to the password screen.
    EXPECT_TRUE(login->isHideLeftBtn);
    EXPECT_TRUE(login->navigationItem()->hidesBackButton());
    // The user in memory stays.
    EXPECT_NE(app->userInfo, nullptr);
}

TEST_F(ChangeLoginPasswordTest, ARefusalKeepsTheRememberedLogin) {
    remember();
    openWithPhone();
    fill("wrong123", "new12345", "new12345", "246810");
    ASSERT_TRUE(submit());
    answerLast("105", R"({"error": "-3", "msg": "原密码错误"})");
    EXPECT_EQ(bannerText(), "原密码错误");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    // Well past the 1.6 seconds by which a success would have cleared the login, so a late
    // clearing would be caught as well.
    driver.advance(5);
    EXPECT_EQ(AppDefaultUtil::sharedInstance()->getDefaultAccount(), "demo");
    EXPECT_TRUE(AppDefaultUtil::sharedInstance()->isGestureUnlockOffered());
    EXPECT_EQ(navigation->topViewController(), screen);

    // No network: its banner; a transport failure: the person is told.
    kit::Reachability::setNetworkAvailable(false);
    // The fields still hold the first input, so submit can be tapped again without filling them.
    ASSERT_TRUE(submit());
    EXPECT_EQ(bannerText(), "无可用网络");
    kit::Reachability::setNetworkAvailable(true);
    driver.advance(5);
    ASSERT_TRUE(submit());
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常，修改登录密码未完成，请重试");
}

TEST_F(ChangeLoginPasswordTest, AReplyIsReadByTheRequestThatAskedForIt) {
    open();
    // Keeps hold of the phone request, so that it can still be answered after a newer request has
    // gone out.
    const int phone = lastOf("111");
    fill("demo1234", "new12345", "new12345", "246810");
    ASSERT_TRUE(submit());
    // The phone's reply arrives after the change was sent: still the phone.
    answer(phone, kSafePhone);
    EXPECT_EQ(screen->phoneLabel->text(), "13800138000");
    EXPECT_EQ(bannerText(), "");
    // This reply carries a phone number too. If replies were told apart by their keys, the label
    // would change to 13900000000.
    answerLast("105", R"({"error": "-1", "msg": "修改成功", "phoneNum": "13900000000"})");
    EXPECT_EQ(screen->phoneLabel->text(), "13800138000");
    EXPECT_EQ(bannerText(), "修改成功");
}

TEST_F(ChangeLoginPasswordTest, ShowPasswordButtonsToggleTheirField) {
    open();
    // The buttons carry tags counted from kShowPasswordTag; the one at + 1 belongs to the new
    // password field, and it is searched for in that field's parent view.
    auto button = std::dynamic_pointer_cast<kit::Button>(
        screen->nPassWord->superview()->viewWithTag(ChangeLoginPasswordViewController::kShowPasswordTag + 1));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(driver.tap(button));
    EXPECT_FALSE(screen->nPassWord->secureTextEntry);
    // Each field hides its text on its own, so showing the new password must leave the old one
    // hidden.
    EXPECT_TRUE(screen->oldPass->secureTextEntry);
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "Dont_see");
    ASSERT_TRUE(driver.tap(button));
    EXPECT_TRUE(screen->nPassWord->secureTextEntry);
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "see");
}

TEST_F(ChangeLoginPasswordTest, OnAShortScreenTheCodeFieldLiftsThePage) {
    // Has to come before the screen is opened, so that its view is laid out for the short size.
    kit::Application::shared().setMainScreenSize(kit::Size{320, 480});
    openWithPhone();
    ASSERT_TRUE(screen->verificationPCode->becomeFirstResponder());
    driver.advance(1);
    // At rest the page starts at y = 64. Editing the code field moves it to -64, a lift of 128,
    // while its size stays the same.
    EXPECT_EQ(screen->view()->frame(), kit::Rect(0, -64, 320, 480));
    ASSERT_TRUE(screen->oldPass->becomeFirstResponder());
    driver.advance(1);
    // Moving straight to another field lowers the page again, without the code field being closed
    // first.
    EXPECT_EQ(screen->view()->frame(), kit::Rect(0, 64, 320, 480));
    ASSERT_TRUE(screen->verificationPCode->becomeFirstResponder());
    driver.advance(1);
    // The other way down: the code field gives up the focus and no other field takes it.
    screen->verificationPCode->resignFirstResponder();
    driver.advance(1);
    EXPECT_EQ(screen->view()->frame(), kit::Rect(0, 64, 320, 480));
}

}  // namespace
}  // namespace change_login_password_view_controller_test
}  // namespace mw
