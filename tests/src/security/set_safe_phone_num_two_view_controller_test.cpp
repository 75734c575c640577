/*
 * Drives the screen that binds a safe phone, from typing a number and requesting a code (request
 * 4) to saving both (request 7). The code button and the save button validate separately: the
 * first insists on a mobile number pattern, the second looks for blanks. A successful save updates
 * the user, notifies listeners and returns to the root once its alert is confirmed.
 */
#include "security/set_safe_phone_num_two_view_controller.h"

#include <gtest/gtest.h>

#include "kit/foundation/notification_center.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace set_safe_phone_num_two_view_controller_test {
namespace {

class SafePhoneByQuestionsTest : public testing::SecurityScreenTest {
  protected:
    // Puts a filler screen underneath, so that going back one step and going to the root end on
    // different screens.
    void open() {
        push(kit::make<kit::ViewController>());
        push(screen);
    }
    std::string codeTitle() const { return screen->verifyBtn->titleForState(kit::ControlState::Normal); }

    std::shared_ptr<SetSafePhoneNumTwoViewController> screen = kit::make<SetSafePhoneNumTwoViewController>();
};

// Length alone is not enough: 139, 150 and 188 numbers of 11 digits pass, while 147, 154 and 170
// ones of the same length are refused. Ten digits, twelve digits and a "+86" prefix fail too.
TEST_F(SafePhoneByQuestionsTest, OnlyAStrictMobileNumberGetsACode) {
    open();
    EXPECT_EQ(screen->title(), "安全手机设置");
    const struct {
        const char* number;
        bool valid;
    } cases[] = {
        {"13912345678", true},     {"15012345678", true},
        {"18812345678", true},     {"14712345678", false},
        {"15412345678", false},    {"17012345678", false},
        {"1391234567", false},     {"139123456789", false},
        {"+8613912345678", false}, {"", false},
    };
    for (const auto& c : cases) {
        screen = kit::make<SetSafePhoneNumTwoViewController>();
        open();
        ASSERT_TRUE(testing::enterText(driver, screen->SafePhoneNumtextfield, c.number));
        // The request list grows over the cases, so a refused number is checked against the count
        // just before its tap.
        const std::size_t before = sent().size();
        ASSERT_TRUE(driver.tap(screen->verifyBtn));
        if (c.valid) {
            EXPECT_EQ(codeTitle(), "30秒后重新发送") << c.number;
            EXPECT_EQ(sent().back(), (Params{{"OPT", "4"}, {"body", ""}, {"cellPhone", c.number}}));
        } else {
            EXPECT_EQ(bannerText(), "请输入正确的手机号码") << c.number;
            EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
            EXPECT_EQ(codeTitle(), "获取验证码") << c.number;
            EXPECT_EQ(sent().size(), before) << c.number;
        }
        // Runs past the 30-second countdown of an accepted number and clears the banner of a
        // refused one before the next case.
        driver.advance(31);
    }
}

TEST_F(SafePhoneByQuestionsTest, TheCountdownRunsWithoutAUserAndEndsOnSendCode) {
    open();
    logOut();
    ASSERT_TRUE(testing::enterText(driver, screen->SafePhoneNumtextfield, "13912345678"));
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    EXPECT_TRUE(reLoginShown());
    // Opening this screen sends no request of its own, so the list stays empty when the code
    // request is held back for want of a user.
    EXPECT_TRUE(sent().empty());
    driver.advance(29);
    EXPECT_EQ(codeTitle(), "01秒后重新发送");
    driver.advance(1);
    // The title does not return to the "获取验证码" it had before the first tap.
    EXPECT_EQ(codeTitle(), "发送验证码");
}

// The number is tested first, then the code. Empty text and one or two blanks are refused for the
// code, but three pass, so the check does not trim.
TEST_F(SafePhoneByQuestionsTest, SaveChecksForBlanksInOrder) {
    open();
    const struct {
        const char *number, *code, *banner;
    } cases[] = {
        {"", "246810", "请填写您的安全手机号码"},      {"  ", "246810", "请填写您的安全手机号码"},
        {"13912345678", "", "请输入您收到的验证码"},   {"13912345678", " ", "请输入您收到的验证码"},
        {"13912345678", "  ", "请输入您收到的验证码"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testing::enterText(driver, screen->SafePhoneNumtextfield, c.number));
        ASSERT_TRUE(testing::enterText(driver, screen->Verifytextfield, c.code));
        ASSERT_TRUE(driver.tap(screen->saveBtn));
        EXPECT_EQ(bannerText(), c.banner) << c.number << "/" << c.code;
        // Consecutive cases expect the same text, so the old banner must be gone or it would
        // satisfy the next check.
        driver.advance(6);
    }
    EXPECT_TRUE(sent().empty());
    // Three blanks and a number the code button would refuse go to the server.
    ASSERT_TRUE(testing::enterText(driver, screen->SafePhoneNumtextfield, "17012345678"));
    ASSERT_TRUE(testing::enterText(driver, screen->Verifytextfield, "   "));
    ASSERT_TRUE(driver.tap(screen->saveBtn));
    EXPECT_EQ(sent().back(), (Params{{"OPT", "7"},
                                     {"body", ""},
                                     {"cellPhone", "17012345678"},
                                     {"randomCode", "   "},
                                     {"id", "10086"}}));
}

TEST_F(SafePhoneByQuestionsTest, ABoundPhoneAlertsTellsTheCentreAndGoesToTheRootWithoutAnimation) {
    open();
    // Set to false explicitly, so that finding it true later proves the reply changed it.
    app->userInfo->isMobileStatus = false;
    ASSERT_TRUE(testing::enterText(driver, screen->SafePhoneNumtextfield, "13912345678"));
    ASSERT_TRUE(testing::enterText(driver, screen->Verifytextfield, "246810"));
    ASSERT_TRUE(driver.tap(screen->saveBtn));
    answerLast("7", R"({"error": "-1", "msg": "绑定成功"})");
    const auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "设置成功");
    EXPECT_TRUE(app->userInfo->isMobileStatus);
    // Only the status flag changes: the user's stored number is still the fixture's, not the
    // 13912345678 just bound.
    EXPECT_EQ(app->userInfo->mobile, "13800138000");
    const auto& posted = kit::NotificationCenter::defaultCenter().posted();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().name, "updatelist");
    // The payload is "1" here, where the deal-password screen posts "3" under the same name.
    EXPECT_EQ(std::any_cast<std::string>(posted.back().object), "1");
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_FALSE(navigation->lastOperationAnimated());
    drain();
    EXPECT_EQ(navigation->topViewController(), root);
}

// Two requests are open at once. The code's "-1" arrives after the save was sent and must not
// raise the success alert; the save's own "-3" then decides the outcome.
TEST_F(SafePhoneByQuestionsTest, ALateCodeReplyIsNotTakenForTheSave) {
    open();
    ASSERT_TRUE(testing::enterText(driver, screen->SafePhoneNumtextfield, "13912345678"));
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    ASSERT_TRUE(testing::enterText(driver, screen->Verifytextfield, "246810"));
    ASSERT_TRUE(driver.tap(screen->saveBtn));
    answerLast("4", R"({"error": "-1", "msg": "短信验证码已发送"})");
    EXPECT_EQ(driver.topAlert(), nullptr);
    answerLast("7", R"({"error": "-3", "msg": "验证码错误"})");
    EXPECT_EQ(bannerText(), "验证码错误");
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_FALSE(app->userInfo->isMobileStatus);
}

TEST_F(SafePhoneByQuestionsTest, BackPopsItself) {
    open();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    driver.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace set_safe_phone_num_two_view_controller_test
}  // namespace mw
