/*
 * Drives the first step of the deal password recovery with taps, typed text and canned server
 * replies. The screen asks for the user's phone with operation 111, has a code sent with operation
 * 4 and checks the typed code with operation 5. That order matters: both later operations carry
 * the phone from the 111 reply, so the tests of those two begin with openWithPhone().
 */
#include "security/find_deal_passs_word_view_controller.h"

#include <gtest/gtest.h>

#include "security/find_deal_password_two_view_controller.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace find_deal_passs_word_view_controller_test {
namespace {

constexpr const char* kSafePhone = R"({"error": "-1", "msg": "", "phoneNum": "13800138000", "status": "1"})";

class DealPasswordRecoveryTest : public testing::SecurityScreenTest {
  protected:
    void openWithPhone() {
        // The push comes first because opening the screen is what sends the request answered on
        // the next line.
        push(screen);
        answerLast("111", kSafePhone);
    }
    std::string codeTitle() const { return screen->verifyBtn->titleForState(kit::ControlState::Normal); }

    std::shared_ptr<FindDealPasssWordViewController> screen = kit::make<FindDealPasssWordViewController>();
};

TEST_F(DealPasswordRecoveryTest, ReadsThePhoneAndSendsNothingElseUntilItArrives) {
    push(screen);
    EXPECT_EQ(screen->title(), "找回交易密码");
    EXPECT_EQ(sent(), (std::vector<Params>{{{"OPT", "111"}, {"body", ""}, {"id", "10086"}}}));
    EXPECT_EQ(screen->phoneLabel->text(), "已验证安全手机: ");
    EXPECT_FALSE(driver.tap(screen->verifyBtn));
    // With a code typed in, the missing phone is what stops the next button, not an empty code
    // field.
    ASSERT_TRUE(testing::enterText(driver, screen->authCodeField, "246810"));
    ASSERT_TRUE(driver.tap(screen->nextBtn));
    // The login-password screen's text, in its plain text banner.
    EXPECT_EQ(bannerText(), "手机号码为空");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Text);
    // The one request is the 111 of the opening; neither tap added to it.
    EXPECT_EQ(sent().size(), 1u);
    answerLast("111", kSafePhone);
    EXPECT_EQ(screen->phoneLabel->text(), "已验证安全手机: 13800138000");
    EXPECT_TRUE(screen->verifyBtn->userInteractionEnabled);
}

TEST_F(DealPasswordRecoveryTest, TheCodeIsSentSilentlyAndTheCountdownEndsOnGetCode) {
    openWithPhone();
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    EXPECT_EQ(sent().back(), (Params{{"OPT", "4"}, {"body", ""}, {"cellPhone", "13800138000"}}));
    // The countdown starts with the tap, before operation 4 is answered.
    EXPECT_EQ(codeTitle(), "30秒后重新发送");
    answerLast("4", R"({"error": "-1", "msg": "短信验证码已发送"})");
    EXPECT_EQ(bannerText(), "");
    driver.advance(30);
    EXPECT_EQ(codeTitle(), "获取验证码");
    EXPECT_DOUBLE_EQ(screen->verifyBtn->alpha, 1.0);
}

TEST_F(DealPasswordRecoveryTest, AnEmptyCodeIsReportedLater) {
    openWithPhone();
    ASSERT_TRUE(driver.tap(screen->nextBtn));
    EXPECT_EQ(bannerText(), "");
    // The message comes with a delay: none right after the tap, there by 0.6 s.
    driver.advance(0.6);
    EXPECT_EQ(bannerText(), "输入的信息有误，请重新输入!");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(DealPasswordRecoveryTest, ACheckedCodeLeadsToTheSafetyAnswers) {
    openWithPhone();
    // The check names no user.
    logOut();
    ASSERT_TRUE(testing::enterText(driver, screen->authCodeField, "246810"));
    ASSERT_TRUE(driver.tap(screen->nextBtn));
    EXPECT_EQ(sent().back(),
              (Params{{"OPT", "5"}, {"body", ""}, {"cellPhone", "13800138000"}, {"randomCode", "246810"}}));
    answerLast("5", R"({"error": "-3", "msg": "短信验证码错误"})");
    EXPECT_EQ(bannerText(), "短信验证码错误");
    EXPECT_EQ(navigation->topViewController(), screen);
    // The refusal leaves the typed code in the field, so this tap sends it again without new
    // typing.
    ASSERT_TRUE(driver.tap(screen->nextBtn));
    // Here the -1 is a number and not a string, and it counts as success too.
    answerLast("5", R"({"error": -1})");
    drain();
    driver.advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<FindDealPasswordTwoViewController>(navigation->topViewController()),
              nullptr);
}

TEST_F(DealPasswordRecoveryTest, WithoutAUserThePhoneAndTheCodeAreNotAskedFor) {
    logOut();
    push(screen);
    EXPECT_TRUE(reLoginShown());
    EXPECT_TRUE(sent().empty());
}

TEST_F(DealPasswordRecoveryTest, BackPops) {
    openWithPhone();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
}  // namespace find_deal_passs_word_view_controller_test
}  // namespace mw
