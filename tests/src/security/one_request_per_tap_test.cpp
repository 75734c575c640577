#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/hud_manager.h"
#include "kit/foundation/json.h"
#include "kit/ui/alert_view.h"
#include "kit/widgets/banner.h"
#include "security/change_login_password_view_controller.h"
#include "security/change_phone_vc.h"
#include "security/find_deal_passs_word_view_controller.h"
#include "security/safe_question.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "security/set_safe_email_two_view_controller.h"
#include "security/set_safe_phone_num_two_view_controller.h"
#include "security/set_safe_phone_num_view_controller.h"
#include "security/set_safe_question_view_controller.h"
#include "security/setting_view_controller.h"
#include "security/verify_safe_question_view_controller.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace one_request_per_tap_test {

constexpr const char* kAccepted = R"({"error": "-1", "msg": "ok"})";
constexpr const char* kRefused = R"({"error": "-3", "msg": "refused"})";
constexpr const char* kSafePhone = R"({"error": "-1", "msg": "", "phoneNum": "13800138000", "status": "1"})";
constexpr const char* kNewPhone = "13912345678";
// How long the SMS-code buttons refuse touches after a code was asked for.
constexpr double kShortCountdown = 30;
constexpr double kLongCountdown = 120;

class OneRequestPerTapTest : public testing::SecurityScreenTest {
  protected:
    ~OneRequestPerTapTest() override { settle(); }

    // The screen pushed over an earlier one, as its opener pushes it, on the
    // demo user's container.
    void open(const std::shared_ptr<kit::ViewController>& screen) {
        settle();
        push(kit::make<kit::ViewController>());
        push(screen);
    }
    // What the screen before left behind: its requests, alerts, HUD,
    // banner and countdowns.
    void settle() {
        transport->abandonPending();
        kit::AlertView::reset();
        HUDManager::hiddenHUD();
        navigation->popToRootViewController(false);
        driver.advance(kLongCountdown + 10);
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
    }
    int countOf(const std::string& opt) const {
        const auto all = sent();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Params& params) {
            const auto at = params.find("OPT");
            return at != params.end() && at->second == opt;
        }));
    }
};

// An impatient second tap, before the first one's request is answered (for a
// code button: once its countdown is over), sends nothing; a refused request
// leaves the action usable, and once an accepted one is taking the screen
// away nothing more goes out.
TEST_F(OneRequestPerTapTest, ATapSendsItsOperationOnceUntilTheRequestEnds) {
    std::shared_ptr<FindDealPasssWordViewController> recovery;
    std::shared_ptr<SetNewDealPassWordViewController> dealPassword;
    std::shared_ptr<ChangeLoginPasswordViewController> loginPassword;
    std::shared_ptr<SetSafePhoneNumViewController> phoneCheck;
    std::shared_ptr<ChangePhoneVC> phoneChange;
    std::shared_ptr<SetSafePhoneNumTwoViewController> phoneEntry;
    std::shared_ptr<SetSafeQuestionViewController> questions;
    std::shared_ptr<VerifySafeQuestionViewController> questionCheck;
    std::shared_ptr<SetSafeEmailTwoViewController> email;
    std::shared_ptr<SettingViewController> settings;

    const auto openRecovery = [&](const std::string& code) {
        recovery = kit::make<FindDealPasssWordViewController>();
        open(recovery);
        answerLast("111", kSafePhone);
        ASSERT_TRUE(testing::enterText(driver, recovery->authCodeField, code));
        testing::putKeyboardAway(driver);
    };
    const auto openDealPassword = [&](const std::string& code) {
        dealPassword = kit::make<SetNewDealPassWordViewController>();
        dealPassword->statuStr = SetNewDealPassWordViewController::kPushedStatus;
        open(dealPassword);
        answerLast("111", kSafePhone);
        ASSERT_TRUE(testing::enterText(driver, dealPassword->oldPass, "abc123"));
        ASSERT_TRUE(testing::enterText(driver, dealPassword->nPassWord, "abc123"));
        ASSERT_TRUE(testing::enterText(driver, dealPassword->verificationPCode, code));
        testing::putKeyboardAway(driver);
    };
    const auto openLoginPassword = [&](const std::string& code) {
        loginPassword = kit::make<ChangeLoginPasswordViewController>();
        open(loginPassword);
        answerLast("111", kSafePhone);
        ASSERT_TRUE(testing::enterText(driver, loginPassword->oldPass, "old111"));
        ASSERT_TRUE(testing::enterText(driver, loginPassword->nPassWord, "abc123"));
        ASSERT_TRUE(testing::enterText(driver, loginPassword->verificationPassword, "abc123"));
        ASSERT_TRUE(testing::enterText(driver, loginPassword->verificationPCode, code));
    };
    const auto openPhoneCheck = [&](const std::string& code) {
        phoneCheck = kit::make<SetSafePhoneNumViewController>();
        open(phoneCheck);
        ASSERT_TRUE(testing::enterText(driver, phoneCheck->verificationCode, code));
    };
    const auto openPhoneChange = [&](const std::string& code) {
        phoneChange = kit::make<ChangePhoneVC>();
        phoneChange->oldMobile = "13800138000";
        open(phoneChange);
        ASSERT_TRUE(testing::enterText(driver, phoneChange->phoneTextF, kNewPhone));
        ASSERT_TRUE(testing::enterText(driver, phoneChange->verificationPCode, code));
    };
    const auto openPhoneEntry = [&](const std::string& code) {
        phoneEntry = kit::make<SetSafePhoneNumTwoViewController>();
        open(phoneEntry);
        ASSERT_TRUE(testing::enterText(driver, phoneEntry->SafePhoneNumtextfield, kNewPhone));
        ASSERT_TRUE(testing::enterText(driver, phoneEntry->Verifytextfield, code));
    };
    const auto openQuestions = [&] {
        questions = kit::make<SetSafeQuestionViewController>();
        open(questions);
        answerLast("107", R"({"error": "-1", "questionArr": [
            {"id": "1", "name": "A"}, {"id": "2", "name": "B"}, {"id": "3", "name": "C"}]})");
        const std::shared_ptr<kit::ComboBox> boxes[] = {
            questions->questionComboBox1, questions->questionComboBox2, questions->questionComboBox3};
        for (const auto& box : boxes) {
            ASSERT_TRUE(driver.openComboBox(box));
            ASSERT_TRUE(driver.pickComboRow(box, 0));
        }
        ASSERT_TRUE(testing::enterText(driver, questions->textfield1, "a"));
        ASSERT_TRUE(testing::enterText(driver, questions->textfield2, "b"));
        ASSERT_TRUE(testing::enterText(driver, questions->textfield3, "c"));
        testing::putKeyboardAway(driver);
    };

    struct Row {
        const char* name;
        const char* opt;
        // Opens the screen, answers what it loads and fills the form.
        std::function<void()> open;
        // The action's tap, and the button of the alert it raises.
        std::function<void()> tap;
        // The wait between the two taps.
        double between;
        // How long after a refused reply the action's control takes a touch again.
        double usableAgain;
        // Whether the screen stays after a refused reply.
        bool staysWhenRefused;
        // How long the screen takes to leave after an accepted reply; none
        // when it stays or leaves at once.
        std::optional<double> leavesAfter;
    };
    const Row rows[] = {
        {"deal-password recovery, the code", "4", [&] { openRecovery(""); },
         [&] { driver.tap(recovery->verifyBtn); }, kShortCountdown, 0, true, std::nullopt},
        {"deal-password recovery, 下一步", "5", [&] { openRecovery("246810"); },
         [&] { driver.tap(recovery->nextBtn); }, 0, 0, true, std::nullopt},
        {"deal password, the code", "4", [&] { openDealPassword(""); },
         [&] { driver.tap(dealPassword->verifyBtn); }, kShortCountdown, 0, true, std::nullopt},
        {"deal password, the setting", "103", [&] { openDealPassword("246810"); },
         [&] { driver.tap(dealPassword->submitBtn); }, 0, 0, true,
         SetNewDealPassWordViewController::kPopDelay},
        {"login password, the code", "4", [&] { openLoginPassword(""); },
         [&] { driver.tap(loginPassword->verifyBtn); }, 0, kLongCountdown, true, std::nullopt},
        {"login password, the change", "105", [&] { openLoginPassword("246810"); },
         [&] { driver.tap(loginPassword->submitBtn); }, 0, 0, true,
         ChangeLoginPasswordViewController::kSuccessDelay},
        {"safe phone check, the code", "4", [&] { openPhoneCheck(""); },
         [&] { driver.tap(phoneCheck->verifyBtn); }, 0, kLongCountdown, true, std::nullopt},
        {"safe phone check, the check", "175", [&] { openPhoneCheck("246810"); },
         [&] { driver.tap(phoneCheck->sureBtn); }, 0, 0, true, std::nullopt},
        {"safe phone change, the code", "172", [&] { openPhoneChange(""); },
         [&] { driver.tap(phoneChange->verifyBtn); }, 0, kLongCountdown, true, std::nullopt},
        {"safe phone change, the change", "171", [&] { openPhoneChange("246810"); },
         [&] { driver.tap(phoneChange->sureBtn); }, 0, 0, true, std::nullopt},
        {"safe phone entry, the code", "4", [&] { openPhoneEntry(""); },
         [&] { driver.tap(phoneEntry->verifyBtn); }, kShortCountdown, 0, true, std::nullopt},
        {"safe phone entry, the save", "7", [&] { openPhoneEntry("246810"); },
         [&] { driver.tap(phoneEntry->saveBtn); }, 0, 0, true, std::nullopt},
        {"safety questions, the save", "108", openQuestions, [&] { driver.tap(questions->sureBtn); }, 0, 0,
         true, std::nullopt},
        {"safety-question check, the reset mail", "132",
         [&] {
             questionCheck = kit::make<VerifySafeQuestionViewController>();
             questionCheck->safeQuestion = SafeQuestion::fromReply(
                 kit::Value(kit::parseJson(R"({"question1": "Q1", "question2": "Q2", "question3": "Q3"})")));
             open(questionCheck);
         },
         [&] {
             driver.tap(questionCheck->mailBtn);
             driver.tapAlertButton("邮箱重置");
         },
         0, 0, true, std::nullopt},
        // A refused address takes the entry screen away at once.
        {"safe e-mail, the save", "110",
         [&] {
             email = kit::make<SetSafeEmailTwoViewController>();
             open(email);
             ASSERT_TRUE(testing::enterText(driver, email->safeEmailtextfield, "demo@example.com"));
         },
         [&] { driver.tap(email->saveBtn); }, 0, 0, false, SetSafeEmailTwoViewController::kPopDelay},
        {"push settings, a switch", "155",
         [&] {
             settings = kit::make<SettingViewController>();
             open(settings);
             answerLast("156", R"({"error": "-1", "investPush": 1, "billPush": 1, "activityPush": 1})");
         },
         [&] { driver.tap(settings->switches[1]); }, 0, 0, true, std::nullopt},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        const int before = countOf(row.opt);
        row.tap();
        driver.advance(row.between);
        row.tap();
        EXPECT_EQ(countOf(row.opt), before + 1);

        int sentNow = before + 1;
        if (row.staysWhenRefused) {
            answerLast(row.opt, kRefused);
            driver.advance(row.usableAgain);
            row.tap();
            EXPECT_EQ(countOf(row.opt), before + 2);
            sentNow = before + 2;
        }

        if (!row.leavesAfter) continue;
        answerLast(row.opt, kAccepted);
        driver.advance(*row.leavesAfter / 2);
        row.tap();
        EXPECT_EQ(countOf(row.opt), sentNow);
    }
}

}  // namespace one_request_per_tap_test
}  // namespace mw
