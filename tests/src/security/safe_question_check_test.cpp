/*
 * Runs the same checks over four screens that ask for three safety answers before a change may go
 * on. A table holds what sets the screens apart, and most tests loop over it, naming the kind in
 * their failures. A screen gets its questions beforehand or loads them with request 101, sends the
 * answers with 102 and asks for a reset mail with 132; the tests serve each reply by hand. One
 * fixture serves all kinds of a loop, so each round ends by clearing the stack, alerts and open
 * requests.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kit/net/reachability.h"
#include "kit/ui/alert_view.h"
#include "security/find_deal_password_two_view_controller.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "security/set_safe_email_two_view_controller.h"
#include "security/set_safe_phone_num_two_view_controller.h"
#include "security/set_safe_question_view_controller.h"
#include "security/verify_safe_question_view_controller.h"
#include "security/verify_safe_question_view_three_controller.h"
#include "security/verify_safe_question_view_two_controller.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace safe_question_check_test {
namespace {

// printf beijing | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kBeijingCipher = "F62C4B0AE571629E";
// printf ' ' | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kBlankCipher = "7D7670192F680772";
// printf lucky | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kLuckyCipher = "C6D3BAC3B4429B4C";

// Used in two ways: parsed and handed to the screen that does not load its questions, and served
// as the reply to request 101 for the others.
constexpr const char* kQuestions =
    R"({"error":"-1","msg":"","question1":"您出生的城市是？","question2":"您母亲的名字是？","question3":"您第一只宠物的名字是？"})";

// The four screens that check the safety answers, with what sets them apart.
struct Kind {
    // More than a label for failures: two tests compare it with "e-mail" and "deal-password
    // recovery" to pick out a special case, so a new wording must be made there too.
    const char* name;
    // A factory and not a screen, because each test needs a fresh one.
    std::function<std::shared_ptr<SafeQuestionCheckViewController>()> make;
    const char* title;
    const char* confirmTitle;
    // If false, the questions must be set on the screen before it is pushed; if true, the screen
    // sends request 101 when it opens.
    bool loadsQuestions;
    // The top of the first question; the third one lies 160 below it, so a first row at 120 puts
    // the third at 280.
    double firstRowY;
    double confirmY;
    double resetLinkY;  // 0: no reset link
    // Looks at the top screen after the answers were accepted and tells whether it is of the type
    // this check leads to.
    std::function<bool(const std::shared_ptr<kit::ViewController>&)> opensNext;
};

// A null screen gives false, and a class derived from T counts as T.
template <class T>
bool is(const std::shared_ptr<kit::ViewController>& screen) {
    return std::dynamic_pointer_cast<T>(screen) != nullptr;
}

// The order matters: the test of the recovery's next screen takes the last entry by its index, 3.
const Kind kKinds[] = {
    {"question change", [] { return kit::make<VerifySafeQuestionViewController>(); }, "安全问题校验", "确定",
     false, 120, 390, 450, is<SetSafeQuestionViewController>},
    {"e-mail", [] { return kit::make<VerifySafeQuestionViewTwoController>(); }, "安全问题校验", "确定", true,
     60, 330, 390, is<SetSafeEmailTwoViewController>},
    {"phone", [] { return kit::make<VerifySafeQuestionViewThreeController>(); }, "安全问题校验", "确定", true,
     120, 390, 450, is<SetSafePhoneNumTwoViewController>},
    {"deal-password recovery", [] { return kit::make<FindDealPasswordTwoViewController>(); }, "修改交易密码",
     "下一步", true, 120, 400, 0, is<SetNewDealPassWordViewController>},
};

class SafeQuestionCheckTest : public testing::SecurityScreenTest {
  protected:
    // Opens the screen above one earlier screen, its questions shown.
    std::shared_ptr<SafeQuestionCheckViewController> open(const Kind& kind) {
        // A plain screen goes between the root and the one under test, so that a return to the
        // root can be told from a single step back.
        push(kit::make<kit::ViewController>());
        auto screen = kind.make();
        if (!kind.loadsQuestions) {
            screen->safeQuestion = SafeQuestion::fromReply(kit::Value(kit::parseJson(kQuestions)));
        }
        push(screen);
        // Comes after the push, because it is the opening of the screen that sends the request
        // answered here.
        if (kind.loadsQuestions) answerLast("101", kQuestions);
        return screen;
    }
    // Returns void so that ASSERT can be used. A failure inside ends just this function, and the
    // calling test goes on.
    void fill(const std::shared_ptr<SafeQuestionCheckViewController>& screen, const std::string& a,
              const std::string& b, const std::string& c) {
        ASSERT_TRUE(testing::enterText(driver, screen->answerlabel1, a));
        ASSERT_TRUE(testing::enterText(driver, screen->answerlabel2, b));
        ASSERT_TRUE(testing::enterText(driver, screen->answerlabel3, c));
        // The confirm button lies under the keyboard: its return key puts it away.
        ASSERT_TRUE(testing::putAnyKeyboardAway(driver)) << driver.lastRefusal();
    }
    // Gets the fixture ready for the next kind. It does not bring back a user who was logged out;
    // a test that does so must restore the user itself.
    void reset() {
        navigation->popToRootViewController(false);
        drain();
        kit::AlertView::reset();
        transport->abandonPending();
    }
};

TEST_F(SafeQuestionCheckTest, EachScreenLaysOutItsRowsAndLoadsWhatItMust) {
    for (const Kind& kind : kKinds) {
        // Requests pile up over the kinds, so each round counts from where the last one ended.
        const std::size_t before = sent().size();
        // Does not use open(), which would answer the questions at once: here the request itself
        // is what is looked at, before a reply.
        push(kit::make<kit::ViewController>());
        auto screen = kind.make();
        push(screen);
        EXPECT_EQ(screen->title(), kind.title) << kind.name;
        if (kind.loadsQuestions) {
            ASSERT_EQ(sent().size(), before + 1) << kind.name;
            EXPECT_EQ(sent().back(), (Params{{"OPT", "101"}, {"body", ""}, {"id", "10086"}})) << kind.name;
        } else {
            EXPECT_EQ(sent().size(), before) << kind.name;
        }
        EXPECT_EQ(screen->questionlabel1->frame().y(), kind.firstRowY) << kind.name;
        // Two rows of 80 further down, whatever the height the first row starts at.
        EXPECT_EQ(screen->questionlabel3->frame().y(), kind.firstRowY + 160) << kind.name;
        // Each answer field is centred on its caption, 40 below the question.
        EXPECT_EQ(screen->answerlabel1->frame(), kit::Rect(100, kind.firstRowY + 37, 200, 36)) << kind.name;
        // One less than the 36 of the first field.
        EXPECT_EQ(screen->answerlabel3->frame().height(), 35) << kind.name;
        EXPECT_EQ(screen->sureBtn->frame().y(), kind.confirmY) << kind.name;
        EXPECT_EQ(screen->sureBtn->titleForState(kit::ControlState::Normal), kind.confirmTitle) << kind.name;
        // A 0 in the table stands for a screen without the link, and such a screen must not create
        // the button at all.
        if (kind.resetLinkY == 0) {
            EXPECT_EQ(screen->mailBtn, nullptr) << kind.name;
        } else {
            ASSERT_NE(screen->mailBtn, nullptr) << kind.name;
            EXPECT_EQ(screen->mailBtn->frame().y(), kind.resetLinkY) << kind.name;
        }
        // Only the e-mail check keeps its content in a scroll view under the bar.
        EXPECT_EQ(screen->scrollView != nullptr, std::string(kind.name) == "e-mail") << kind.name;
        if (screen->scrollView) {
            EXPECT_EQ(screen->questionlabel1->superview(), screen->scrollView);
            EXPECT_EQ(screen->scrollView->frame().y(), 64);
        }
        reset();
    }
}

TEST_F(SafeQuestionCheckTest, AcceptedAnswersTravelAsCipherTextAndOpenTheNextScreen) {
    for (const Kind& kind : kKinds) {
        auto screen = open(kind);
        EXPECT_EQ(screen->questionlabel2->text(), "您母亲的名字是？") << kind.name;
        // Blanks are an answer: only an empty field stops the check.
        fill(screen, "beijing", " ", "lucky");
        ASSERT_TRUE(driver.tap(screen->sureBtn)) << kind.name;
        // The three answers leave as hexadecimal cipher text and in the order of the fields; the
        // plain words do not appear in the request. The exact map would also catch an extra
        // parameter.
        EXPECT_EQ(sent().back(), (Params{{"OPT", "102"},
                                         {"body", ""},
                                         {"answer1", kBeijingCipher},
                                         {"answer2", kBlankCipher},
                                         {"answer3", kLuckyCipher},
                                         {"id", "10086"}}))
            << kind.name;
        // Read while the answers are still under way, before their reply is served.
        EXPECT_EQ(screen->requestType, SafeQuestionCheckViewController::kRequestAnswers);
        answerLast("102", R"({"error":"-1","msg":"验证成功"})");
        EXPECT_TRUE(kind.opensNext(navigation->topViewController())) << kind.name;
        reset();
    }
}

TEST_F(SafeQuestionCheckTest, TheNextScreenOfTheRecoveryIsTheFirstDealPasswordSetting) {
    auto screen = open(kKinds[3]);
    fill(screen, "a", "b", "c");
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    // The code comes as the number -1 here and as the string "-1" in the other tests; both count
    // as accepted.
    answerLast("102", R"({"error":-1})");
    const auto deal =
        std::dynamic_pointer_cast<SetNewDealPassWordViewController>(navigation->topViewController());
    ASSERT_NE(deal, nullptr);
    // The recovery leads to the form that sets a deal password for the first time, so the status
    // flag must be false.
    EXPECT_FALSE(deal->ispayPasswordStatus);
    EXPECT_EQ(deal->statuStr, "正常设置");
}

TEST_F(SafeQuestionCheckTest, ARefusalKeepsTheScreenAndTheAnswers) {
    for (const Kind& kind : kKinds) {
        auto screen = open(kind);
        fill(screen, "beijing", "wrong", "lucky");
        ASSERT_TRUE(driver.tap(screen->sureBtn));
        answerLast("102", R"({"error":"-8","msg":"安全问题答案错误"})");
        EXPECT_EQ(bannerText(), "安全问题答案错误") << kind.name;
        EXPECT_EQ(bannerKind(), kit::BannerKind::Error) << kind.name;
        EXPECT_EQ(navigation->topViewController(), screen) << kind.name;
        // What was typed stays in place, so the user can correct one answer without giving all
        // three again.
        EXPECT_EQ(screen->answerlabel2->text(), "wrong") << kind.name;
        reset();
    }
}

TEST_F(SafeQuestionCheckTest, AnEmptyAnswerStopsTheCheck) {
    // With all three empty the first is named, so the fields are checked from top to bottom and
    // the check stops at the first gap.
    const struct {
        const char *a, *b, *c, *recoveryBanner;
    } cases[] = {
        {"", "", "", "未填写问题一"},
        {"x", "", "z", "未填写问题二"},
        {"x", "y", "", "未填写问题三"},
    };
    for (const Kind& kind : kKinds) {
        auto screen = open(kind);
        const std::size_t before = sent().size();
        for (const auto& c : cases) {
            fill(screen, c.a, c.b, c.c);
            ASSERT_TRUE(driver.tap(screen->sureBtn));
            // Only the recovery names the empty field; the others stay silent.
            const bool names = std::string(kind.name) == "deal-password recovery";
            EXPECT_EQ(bannerText(), names ? c.recoveryBanner : "") << kind.name << " " << c.recoveryBanner;
            // Lets the banner go before the next case, which would otherwise be compared with the
            // old text.
            driver.advance(6);
        }
        // Counted after all three cases: none of them may have sent the answers.
        EXPECT_EQ(sent().size(), before) << kind.name;
        reset();
    }
}

TEST_F(SafeQuestionCheckTest, AQuestionNotSetOrNotTextLeavesItsLabelEmpty) {
    auto screen = kit::make<FindDealPasswordTwoViewController>();
    push(screen);
    // One question as text, one null and one a number: the last two are not text and must not end
    // up on a label, not even as "5".
    answerLast("101", R"({"error":"-1","question1":"城市?","question2":null,"question3":5})");
    EXPECT_EQ(screen->questionlabel1->text(), "城市?");
    EXPECT_EQ(screen->questionlabel2->text(), "");
    EXPECT_EQ(screen->questionlabel3->text(), "");
    // The answer for it must still be given.
    fill(screen, "a", "", "c");
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    EXPECT_EQ(bannerText(), "未填写问题二");
}

TEST_F(SafeQuestionCheckTest, ALateQuestionReplyIsReadAsQuestionsNotAsAcceptedAnswers) {
    push(kit::make<kit::ViewController>());
    auto screen = kit::make<VerifySafeQuestionViewThreeController>();
    push(screen);
    // Taken while the request for the questions is the newest, so that it can be answered later,
    // after the answers have gone out.
    const int questions = lastOf("101");
    fill(screen, "a", "b", "c");
    ASSERT_TRUE(driver.tap(screen->sureBtn));
    // This reply carries "-1" like an accepted check. Read as the answer to request 102, it would
    // open the next screen without the answers having been judged.
    answer(questions, kQuestions);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->questionlabel3->text(), "您第一只宠物的名字是？");
    answerLast("102", R"({"error":"-1"})");
    EXPECT_TRUE(is<SetSafePhoneNumTwoViewController>(navigation->topViewController()));
}

TEST_F(SafeQuestionCheckTest, TheResetMailGoesAfterTheAlertAndReturnsToTheRoot) {
    for (const Kind& kind : kKinds) {
        // The recovery has no reset link, so there is nothing to tap.
        if (kind.resetLinkY == 0) continue;
        auto screen = open(kind);
        ASSERT_TRUE(driver.tap(screen->mailBtn));
        const auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr) << kind.name;
        EXPECT_EQ(alert->title, "重置安全问题");
        EXPECT_EQ(alert->message, SafeQuestionCheckViewController::kResetMessage);
        // The reset is the one choice the alert offers.
        ASSERT_EQ(alert->numberOfButtons(), 1);
        ASSERT_TRUE(driver.tapAlertButton("邮箱重置"));
        // The user goes as "user_id" here, while requests 101 and 102 call the same value "id".
        EXPECT_EQ(sent().back(), (Params{{"OPT", "132"}, {"body", ""}, {"user_id", "10086"}})) << kind.name;

        // A refusal keeps the screen.
        answerLast("132", R"({"error":"-8","msg":"邮箱未绑定"})");
        EXPECT_EQ(bannerText(), "邮箱未绑定") << kind.name;
        EXPECT_EQ(navigation->topViewController(), screen) << kind.name;

        ASSERT_TRUE(driver.tap(screen->mailBtn));
        ASSERT_TRUE(driver.tapAlertButton("邮箱重置"));
        answerLast("132", R"({"error":"-1","msg":"发送成功"})");
        // The banner ends in an exclamation mark that the served message lacks, so the text is the
        // screen's own and not the server's.
        EXPECT_EQ(bannerText(), "发送成功！") << kind.name;
        EXPECT_EQ(bannerKind(), kit::BannerKind::Success) << kind.name;
        driver.advance(1);
        // The root, not the plain screen that open() put in between.
        EXPECT_EQ(navigation->topViewController(), root) << kind.name;
        reset();
    }
}

TEST_F(SafeQuestionCheckTest, WithoutAUserNothingIsSent) {
    for (const Kind& kind : kKinds) {
        auto screen = open(kind);
        // Comes after open(), since a screen that loads its questions needs a user to do so.
        logOut();
        const std::size_t before = sent().size();
        fill(screen, "a", "b", "c");
        ASSERT_TRUE(driver.tap(screen->sureBtn));
        // The two buttons react differently: confirming the answers brings up the login prompt,
        // while the reset link shows its alert first and then just a banner.
        EXPECT_TRUE(reLoginShown()) << kind.name;
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        if (screen->mailBtn) {
            ASSERT_TRUE(driver.tap(screen->mailBtn));
            ASSERT_TRUE(driver.tapAlertButton("邮箱重置"));
            EXPECT_EQ(bannerText(), "请登录!") << kind.name;
        }
        EXPECT_EQ(sent().size(), before) << kind.name;
        // The next round opens its screen for a logged-in user, and reset() does not restore one.
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        reset();
    }
    // The screens that load their questions ask for a login instead.
    logOut();
    const std::size_t before = sent().size();
    // Without a user the prompt comes up on opening, and the request for the questions is not
    // sent.
    push(kit::make<VerifySafeQuestionViewTwoController>());
    EXPECT_TRUE(reLoginShown());
    EXPECT_EQ(sent().size(), before);
}

TEST_F(SafeQuestionCheckTest, BackReturnsToTheRootAndCancelsWhatIsUnderWay) {
    for (const Kind& kind : kKinds) {
        // The questions are left unanswered, so for the kinds that load them a request is still
        // open when the back button is tapped. Ending it this way must not bring up a banner.
        push(kit::make<kit::ViewController>());
        auto screen = kind.make();
        push(screen);
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0))) << kind.name;
        driver.advance(1);
        // Back skips the plain screen in between and goes all the way down.
        EXPECT_EQ(navigation->topViewController(), root) << kind.name;
        EXPECT_EQ(bannerText(), "") << kind.name;
        reset();
    }
}

TEST_F(SafeQuestionCheckTest, NoNetworkIsShown) {
    // Switched off before the push, so it is the loading of the questions that meets the missing
    // network and is stopped before anything is sent.
    kit::Reachability::setNetworkAvailable(false);
    push(kit::make<VerifySafeQuestionViewTwoController>());
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace safe_question_check_test
}  // namespace mw
