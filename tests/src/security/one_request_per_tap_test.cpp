/*
 * Runs the security screens' actions that send a code or change a record through one table, to
 * prove that a tap sends its request once. Each row of screens() tells how to make a screen, what
 * to answer while it loads, how to fill its form and which control to tap. The inherited expect
 * functions work through such a row, and the two tests differ in how the request ends: answered,
 * or with its reply lost. The rows share one container and one clock, so resetRow() clears what a
 * row leaves behind.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/combo_box.h"
#include "screen/hud_manager.h"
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
#include "src/common/one_request_per_tap_fixture.h"
#include "src/common/text_entry.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

using Json = kit::Json;

constexpr const char* kNewPhone = "13912345678";
// The actions that submit a form get this code typed in; the rows for the code buttons pass an
// empty text instead, since there the code has yet to be asked for.
constexpr const char* kCode = "246810";
// How long the SMS-code buttons refuse touches after a code was asked for.
constexpr double kShortCountdown = 30;
// This is the longer of the two countdowns, so resetRow() can wait by it alone and outlast both.
constexpr double kLongCountdown = 120;

// The safe phone as operation 111 answers it.
std::vector<std::pair<std::string, Json>> safePhone() {
    // Each pair holds an operation and the reply to give it. Rows whose screen asks for the phone
    // on opening use this as their loads; the phone check, change and entry rows do without it.
    return {{"111", {{"error", "-1"}, {"msg", ""}, {"phoneNum", "13800138000"}, {"status", "1"}}}};
}

// Each screen pushed over an earlier one, as its opener pushes it, on the
// demo user's container.
class OneRequestPerTapTest : public testing::OneRequestPerTapFixture<OneRequestPerTapTest> {
  public:
    // The members are public because the lambdas in screens() stand outside the class and reach
    // them through the test object they are handed.
    OneRequestPerTapTest() {
        // This is the number that safePhone() answers and makePhoneChange() sets as the old one,
        // so the user, the server and the screens agree on it.
        app->userInfo->mobile = "13800138000";
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        // An error of "-1" is what these screens take for success, and "-3" is a refusal whose msg
        // can be shown. Both are set once here and hold for every row, as no row gives replies of
        // its own for the tapped operation.
        acceptedReply = {{"error", "-1"}, {"msg", "ok"}};
        refusedReply = {{"error", "-3"}, {"msg", "refused"}};
    }

    // The HUD and the countdowns of the screen before.
    void resetRow() override {
        HUDManager::hiddenHUD();
        // The wait is 120 + 10 = 130 s, so a countdown begun by the last tap of a row has run out
        // whichever length it had.
        advance(kLongCountdown + 10);
        // The HUD and the banner are cleared after the wait, so that anything the passing time
        // brings up is cleared with them.
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
    }

    // ---- The forms, the code entered or left empty.

    void fillRecovery(const std::string& code) {
        // In this helper and the ones below, ASSERT_TRUE returns from the helper alone. A failed
        // entry is recorded, but the caller goes on unless it looks for the failure itself.
        auto recovery = screenAs<FindDealPasssWordViewController>();
        ASSERT_TRUE(testing::enterText(driver, recovery->authCodeField, code));
        // A keyboard left up could cover the button that the row taps next, so it is put away as
        // part of the filling.
        ASSERT_TRUE(testing::putAnyKeyboardAway(driver)) << driver.lastRefusal();
    }
    void fillDealPassword(const std::string& code) {
        auto dealPassword = screenAs<SetNewDealPassWordViewController>();
        // Both password fields get the same text in this form, whereas fillLoginPassword() needs
        // an old password that differs from the new one. The pushed mode set by makeDealPassword()
        // is expected to send operation 103 with these entries.
        ASSERT_TRUE(testing::enterText(driver, dealPassword->oldPass, "abc123"));
        ASSERT_TRUE(testing::enterText(driver, dealPassword->nPassWord, "abc123"));
        ASSERT_TRUE(testing::enterText(driver, dealPassword->verificationPCode, code));
        // The keyboard may stay up (the code field's return key leaves it): the
        // buttons lie above it.
    }
    void fillLoginPassword(const std::string& code) {
        auto loginPassword = screenAs<ChangeLoginPasswordViewController>();
        ASSERT_TRUE(testing::enterText(driver, loginPassword->oldPass, "old111"));
        ASSERT_TRUE(testing::enterText(driver, loginPassword->nPassWord, "abc123"));
        // The repeated password has to equal the one typed into nPassWord, so change both texts
        // together.
        ASSERT_TRUE(testing::enterText(driver, loginPassword->verificationPassword, "abc123"));
        ASSERT_TRUE(testing::enterText(driver, loginPassword->verificationPCode, code));
    }
    void fillPhoneCheck(const std::string& code) {
        ASSERT_TRUE(
            testing::enterText(driver, screenAs<SetSafePhoneNumViewController>()->verificationCode, code));
    }
    void fillPhoneChange(const std::string& code) {
        auto phoneChange = screenAs<ChangePhoneVC>();
        // The number differs from the oldMobile that makePhoneChange() sets, so the form holds a
        // real change.
        ASSERT_TRUE(testing::enterText(driver, phoneChange->phoneTextF, kNewPhone));
        ASSERT_TRUE(testing::enterText(driver, phoneChange->verificationPCode, code));
    }
    void fillPhoneEntry(const std::string& code) {
        auto phoneEntry = screenAs<SetSafePhoneNumTwoViewController>();
        ASSERT_TRUE(testing::enterText(driver, phoneEntry->SafePhoneNumtextfield, kNewPhone));
        ASSERT_TRUE(testing::enterText(driver, phoneEntry->Verifytextfield, code));
    }
    void fillQuestions() {
        auto questions = screenAs<SetSafeQuestionViewController>();
        // The array copies the shared pointers, so the loop works on the screen's own boxes. Their
        // rows come from the 107 reply in the table, which therefore has to be answered before the
        // form is filled.
        const std::shared_ptr<kit::ComboBox> boxes[] = {
            questions->questionComboBox1, questions->questionComboBox2, questions->questionComboBox3};
        for (const auto& box : boxes) {
            ASSERT_TRUE(driver.openComboBox(box));
            // A box is opened before a row of it is picked. Row 0 is taken in each of the three,
            // so the loaded list must not be empty.
            ASSERT_TRUE(driver.pickComboRow(box, 0));
        }
        ASSERT_TRUE(testing::enterText(driver, questions->textfield1, "a"));
        ASSERT_TRUE(testing::enterText(driver, questions->textfield2, "b"));
        ASSERT_TRUE(testing::enterText(driver, questions->textfield3, "c"));
        ASSERT_TRUE(testing::putAnyKeyboardAway(driver)) << driver.lastRefusal();
    }

    // A tap on a button of the screen shown.
    template <class Form, class Control>
    static Go tapOn(std::shared_ptr<Control> Form::*control) {
        // The returned function keeps just the pointer to member and looks the screen up when it
        // is called, because the table is built before any of its screens exists. For
        // &Recovery::verifyBtn, Form becomes Recovery and the tap goes to that button of the
        // screen shown. The call to get() is needed because shared_ptr has no ->* operator. The
        // function returns the result of the tap, so a refused touch can be told from an accepted
        // one.
        return
            [control](OneRequestPerTapTest& t) { return t.driver.tap(t.screenAs<Form>().get()->*control); };
    }
};

std::shared_ptr<kit::ViewController> makeDealPassword() {
    auto dealPassword = kit::make<SetNewDealPassWordViewController>();
    // The mode is set before the screen is handed over, so it is in place when the row pushes it.
    dealPassword->statuStr = SetNewDealPassWordViewController::kPushedStatus;
    return dealPassword;
}
std::shared_ptr<kit::ViewController> makePhoneChange() {
    auto phoneChange = kit::make<ChangePhoneVC>();
    // The row for this screen has no loads, so the old number has to be given here, as it would be
    // by an opener.
    phoneChange->oldMobile = "13800138000";
    return phoneChange;
}

// Every action here changes the server's records or sends a text. Only the
// push settings read back what their action changes (the choices); the other
// screens have no such load, and after a lost reply their action works again
// only on the screen opened anew.
std::vector<OneRequestPerTapTest::Screen> screens() {
    using testing::Shown;
    using Recovery = FindDealPasssWordViewController;
    using DealPassword = SetNewDealPassWordViewController;
    using LoginPassword = ChangeLoginPasswordViewController;
    using PhoneCheck = SetSafePhoneNumViewController;
    using PhoneEntry = SetSafePhoneNumTwoViewController;
    // The named members must stay in the order in which Screen declares them, and those a row
    // leaves out keep their defaults. The buttons with the 30 s countdown give it twice, as the
    // wait between two taps and as the time after which they work again; the 120 s ones give only
    // the latter. Each leavesAfter comes from the screen's own constant, so a changed delay there
    // reaches the test by itself. In the push settings row 156 is both the load and the read-back
    // after a lost reply.
    const OneRequestPerTapTest::Screen rows[] = {
        {.name = "deal-password recovery, the code",
         .make = [] { return kit::make<Recovery>(); },
         .shown = Shown::PushedOverOpener,
         .loads = safePhone(),
         .fill = [](auto& t) { t.fillRecovery(""); },
         .tap = OneRequestPerTapTest::tapOn(&Recovery::verifyBtn),
         .operations = {"4"},
         .between = kShortCountdown,
         .usableAgainAfter = kShortCountdown},
        {.name = "deal-password recovery, 下一步",
         .make = [] { return kit::make<Recovery>(); },
         .shown = Shown::PushedOverOpener,
         .loads = safePhone(),
         .fill = [](auto& t) { t.fillRecovery(kCode); },
         .tap = OneRequestPerTapTest::tapOn(&Recovery::nextBtn),
         .operations = {"5"}},
        {.name = "deal password, the code",
         .make = makeDealPassword,
         .shown = Shown::PushedOverOpener,
         .loads = safePhone(),
         .fill = [](auto& t) { t.fillDealPassword(""); },
         .tap = OneRequestPerTapTest::tapOn(&DealPassword::verifyBtn),
         .operations = {"4"},
         .between = kShortCountdown,
         .usableAgainAfter = kShortCountdown},
        {.name = "deal password, the setting",
         .make = makeDealPassword,
         .shown = Shown::PushedOverOpener,
         .loads = safePhone(),
         .fill = [](auto& t) { t.fillDealPassword(kCode); },
         .tap = OneRequestPerTapTest::tapOn(&DealPassword::submitBtn),
         .operations = {"103"},
         .leavesAfter = DealPassword::kPopDelay},
        {.name = "login password, the code",
         .make = [] { return kit::make<LoginPassword>(); },
         .shown = Shown::PushedOverOpener,
         .loads = safePhone(),
         .fill = [](auto& t) { t.fillLoginPassword(""); },
         .tap = OneRequestPerTapTest::tapOn(&LoginPassword::verifyBtn),
         .operations = {"4"},
         .usableAgainAfter = kLongCountdown},
        {.name = "login password, the change",
         .make = [] { return kit::make<LoginPassword>(); },
         .shown = Shown::PushedOverOpener,
         .loads = safePhone(),
         .fill = [](auto& t) { t.fillLoginPassword(kCode); },
         .tap = OneRequestPerTapTest::tapOn(&LoginPassword::submitBtn),
         .operations = {"105"},
         .leavesAfter = LoginPassword::kSuccessDelay},
        {.name = "safe phone check, the code",
         .make = [] { return kit::make<PhoneCheck>(); },
         .shown = Shown::PushedOverOpener,
         .fill = [](auto& t) { t.fillPhoneCheck(""); },
         .tap = OneRequestPerTapTest::tapOn(&PhoneCheck::verifyBtn),
         .operations = {"4"},
         .usableAgainAfter = kLongCountdown},
        {.name = "safe phone check, the check",
         .make = [] { return kit::make<PhoneCheck>(); },
         .shown = Shown::PushedOverOpener,
         .fill = [](auto& t) { t.fillPhoneCheck(kCode); },
         .tap = OneRequestPerTapTest::tapOn(&PhoneCheck::sureBtn),
         .operations = {"175"}},
        {.name = "safe phone change, the code",
         .make = makePhoneChange,
         .shown = Shown::PushedOverOpener,
         .fill = [](auto& t) { t.fillPhoneChange(""); },
         .tap = OneRequestPerTapTest::tapOn(&ChangePhoneVC::verifyBtn),
         .operations = {"172"},
         .usableAgainAfter = kLongCountdown},
        {.name = "safe phone change, the change",
         .make = makePhoneChange,
         .shown = Shown::PushedOverOpener,
         .fill = [](auto& t) { t.fillPhoneChange(kCode); },
         .tap = OneRequestPerTapTest::tapOn(&ChangePhoneVC::sureBtn),
         .operations = {"171"}},
        {.name = "safe phone entry, the code",
         .make = [] { return kit::make<PhoneEntry>(); },
         .shown = Shown::PushedOverOpener,
         .fill = [](auto& t) { t.fillPhoneEntry(""); },
         .tap = OneRequestPerTapTest::tapOn(&PhoneEntry::verifyBtn),
         .operations = {"4"},
         .between = kShortCountdown,
         .usableAgainAfter = kShortCountdown},
        {.name = "safe phone entry, the save",
         .make = [] { return kit::make<PhoneEntry>(); },
         .shown = Shown::PushedOverOpener,
         .fill = [](auto& t) { t.fillPhoneEntry(kCode); },
         .tap = OneRequestPerTapTest::tapOn(&PhoneEntry::saveBtn),
         .operations = {"7"}},
        {.name = "safety questions, the save",
         .make = [] { return kit::make<SetSafeQuestionViewController>(); },
         .shown = Shown::PushedOverOpener,
         .loads = {{"107", kit::parseJson(R"({"error": "-1", "questionArr": [
            {"id": "1", "name": "A"}, {"id": "2", "name": "B"}, {"id": "3", "name": "C"}]})")}},
         .fill = [](auto& t) { t.fillQuestions(); },
         .tap = OneRequestPerTapTest::tapOn(&SetSafeQuestionViewController::sureBtn),
         .operations = {"108"}},
        {.name = "safety-question check, the reset mail",
         .make =
             [] {
                 // The questions are put in before the push, since this row has no loads that
                 // could bring them. They go through fromReply() so that the screen gets them in
                 // the form a server reply would give.
                 auto questionCheck = kit::make<VerifySafeQuestionViewController>();
                 questionCheck->safeQuestion = SafeQuestion::fromReply(kit::Value(
                     kit::parseJson(R"({"question1": "Q1", "question2": "Q2", "question3": "Q3"})")));
                 return questionCheck;
             },
         .shown = Shown::PushedOverOpener,
         .tap =
             [](auto& t) {
                 // The action takes two touches: the button raises an alert, and the alert's own
                 // button sends the mail. With && the alert is not looked for when the first touch
                 // was refused, and a missing alert makes the whole action count as refused. The
                 // word template is needed because t has a deduced type.
                 return t.driver.tap(t.template screenAs<VerifySafeQuestionViewController>()->mailBtn) &&
                        t.driver.tapAlertButton("邮箱重置");
             },
         .operations = {"132"}},
        // A refused address takes the entry screen away at once.
        {.name = "safe e-mail, the save",
         .make = [] { return kit::make<SetSafeEmailTwoViewController>(); },
         .shown = Shown::PushedOverOpener,
         .fill =
             [](auto& t) {
                 // The field must not be left empty, as this screen sends nothing for an empty
                 // address.
                 auto email = t.template screenAs<SetSafeEmailTwoViewController>();
                 ASSERT_TRUE(testing::enterText(t.driver, email->safeEmailtextfield, "demo@example.com"));
             },
         .tap = OneRequestPerTapTest::tapOn(&SetSafeEmailTwoViewController::saveBtn),
         .operations = {"110"},
         .staysWhenRefused = false,
         .leavesAfter = SetSafeEmailTwoViewController::kPopDelay},
        {.name = "push settings, a switch",
         .make = [] { return kit::make<SettingViewController>(); },
         .shown = Shown::PushedOverOpener,
         .loads = {{"156", {{"error", "-1"}, {"investPush", 1}, {"billPush", 1}, {"activityPush", 1}}}},
         .tap =
             [](auto& t) { return t.driver.tap(t.template screenAs<SettingViewController>()->switches[1]); },
         .operations = {"155"},
         .readsBack = {"156"}},
    };
    // The two pointers choose the vector's range constructor, which copies the rows before the
    // local array goes out of scope.
    return {std::begin(rows), std::end(rows)};
}

// An impatient second tap, before the first one's request is answered (for a
// code button: once its countdown is over), sends nothing; a refused request
// leaves the action usable, and once an accepted one is taking the screen
// away nothing more goes out.
TEST_F(OneRequestPerTapTest, ATapSendsItsOperationOnceUntilTheRequestEnds) {
    // The rows run one after another in a single test body, so a row added to the table has to
    // leave nothing that resetRow() does not clear. The vector lives until the loop ends, and
    // screen refers into it.
    for (const auto& screen : screens()) expectOneRequestPerTap(screen);
}

// Its reply lost, covered, timed out or cut off after the server acted: the
// action stays shut until the screen has read its state back, or, without
// such a load, until it is opened anew.
TEST_F(OneRequestPerTapTest, ALostReplyKeepsTheActionShutUntilTheStateIsReadBack) {
    // The table is built a second time for a new fixture object, so the countdowns and screens of
    // the other test have no part in this one.
    for (const auto& screen : screens()) expectLostReplyKeepsTheActionShut(screen);
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw
