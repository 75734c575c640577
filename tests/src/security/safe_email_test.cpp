/*
 * Tests the safe e-mail in three stages: reading the server's reply, the page that shows the
 * address and its state, and the screen that saves a new address. The page asks with operation 109
 * when pushed, fills its labels from the answer, marks the user's e-mail as bound and lets the
 * state choose where its button leads. The entry screen saves with operation 110, and an accepted
 * save posts "updatelist" before the screen pops itself. Tests that push several pages go back to
 * the root after each, so that every case starts from the same stack.
 */
#include "security/safe_email.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/ui/navigation_item.h"
#include "security/set_safe_e_mail_view_controller.h"
#include "security/set_safe_email_two_view_controller.h"
#include "security/verify_safe_question_view_two_controller.h"
#include "signin/activation_view_controller.h"
#include "src/common/text_entry.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace safe_email_test {
namespace {

TEST(SafeEmailTest, ReadsTheAddressAndTheStateWithBadMembersAsEmpty) {
    // The cases mix texts, numbers, null and missing members. The number 12 is read as the address
    // "12", while null or nothing gives an empty one; among the states tried, "1" alone counts as
    // activated.
    const struct {
        const char* reply;
        const char* address;
        bool status;
    } cases[] = {
        {R"({"emailaddress": "demo@example.com", "status": "1"})", "demo@example.com", true},
        {R"({"emailaddress": "demo@example.com", "status": 0})", "demo@example.com", false},
        {R"({"emailaddress": null, "status": null})", "", false},
        {R"({"emailaddress": 12, "status": "x"})", "12", false},
        {R"({})", "", false},
    };
    for (const auto& c : cases) {
        const SafeEmail email = SafeEmail::fromReply(kit::Value(kit::Json::parse(c.reply)));
        EXPECT_EQ(email.emailAddress, c.address) << c.reply;
        EXPECT_EQ(email.status, c.status) << c.reply;
    }
}

class SafeEmailPageTest : public testing::SecurityScreenTest {
  protected:
    std::string buttonTitle() const { return page->changeBtn->titleForState(kit::ControlState::Normal); }
    // Taps the button and returns the screen on top once a transition had time to end. The banner
    // is noted before the clock moves, as it may be gone a second later. EXPECT_TRUE is used
    // because the ASSERT macros cannot return from a function with a result.
    std::shared_ptr<kit::ViewController> afterTap() {
        EXPECT_TRUE(driver.tap(page->changeBtn));
        bannerAfterTap = bannerText();
        drain();
        driver.advance(1);
        return navigation->topViewController();
    }

    std::shared_ptr<SetSafeEMailViewController> page = kit::make<SetSafeEMailViewController>();
    std::string bannerAfterTap;
};

TEST_F(SafeEmailPageTest, TheStateDecidesTheLabelsAndWhereTheButtonLeads) {
    struct Case {
        const char* status;
        bool questions;
        const char *label, *title;
        const char* opens;  // "activation", "check" or "" (the banner)
    };
    // An activated address can be changed only by way of the safety questions: with them the
    // button leads to the check, without them to a banner. An address not yet activated leads to
    // activation, with or without questions.
    const Case cases[] = {
        {"1", true, "已激活", "修 改", "check"},
        {"1", false, "已激活", "修 改", ""},
        {"0", true, "未激活", "激 活", "activation"},
        {"0", false, "未激活", "激 活", "activation"},
    };
    for (const auto& c : cases) {
        page = kit::make<SetSafeEMailViewController>();
        page->isSafeQuestion = c.questions;
        // The case before has set this flag to true, so it is cleared to show that this case's
        // reply sets it.
        app->userInfo->isEmailStatus = false;
        push(page);
        EXPECT_EQ(page->title(), "安全邮箱设置");
        EXPECT_EQ(sent().back(), (Params{{"OPT", "109"}, {"body", ""}, {"id", "10086"}}));
        // The status is joined in as text between its quotes, so "1" ends the reply with "status":
        // "1"}.
        answerLast(
            "109",
            std::string(R"({"error": "-1", "msg": "", "emailaddress": "demo@example.com", "status": ")") +
                c.status + "\"}");
        EXPECT_EQ(page->emaillabel->text(), "demo@example.com");
        EXPECT_EQ(page->statulabel->text(), c.label);
        EXPECT_EQ(buttonTitle(), c.title);
        // An answer with an address marks it as bound, activated or not.
        EXPECT_TRUE(app->userInfo->isEmailStatus);
        // The result is kept because a second call would tap the button again, by then perhaps on
        // another screen.
        const auto top = afterTap();
        const std::string opens = c.opens;
        if (opens == "check") {
            EXPECT_NE(std::dynamic_pointer_cast<VerifySafeQuestionViewTwoController>(top), nullptr);
        } else if (opens == "activation") {
            EXPECT_NE(std::dynamic_pointer_cast<ActivationViewController>(top), nullptr);
        } else {
            EXPECT_EQ(top, page);
            EXPECT_EQ(bannerAfterTap, "亲，请先设置安全问题");
            EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
        }
        navigation->popToRootViewController(false);
        drain();
        // Six seconds let this case's banner go before the next case looks at its own.
        driver.advance(6);
    }
}

// The user counts as having a safe e-mail only when the status names an
// address; a reply without one leaves what the user had.
TEST_F(SafeEmailPageTest, OnlyAnAddressMarksTheEmailAsBound) {
    struct Case {
        const char* members;
        bool bound;
    };
    // Three cases have the status "1" but no usable address, which shows that the address decides
    // and the status does not.
    const Case cases[] = {
        {R"("emailaddress": "demo@example.com", "status": "0")", true},
        {R"("emailaddress": "", "status": "1")", false},
        {R"("emailaddress": null, "status": "1")", false},
        {R"("status": "0")", false},
        {R"("emailaddress": [], "status": "1")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        page = kit::make<SetSafeEMailViewController>();
        app->userInfo->isEmailStatus = false;
        push(page);
        // The members are pasted in after the msg, so each text in the table comes without the
        // outer braces.
        answerLast("109", std::string(R"({"error": "-1", "msg": "", )") + c.members + "}");
        EXPECT_EQ(app->userInfo->isEmailStatus, c.bound);
        navigation->popToRootViewController(false);
        drain();
    }
    // An e-mail the user already had stays bound.
    page = kit::make<SetSafeEMailViewController>();
    // The flag starts as true this time, so a reply without an address would be caught if it
    // cleared it.
    app->userInfo->isEmailStatus = true;
    push(page);
    answerLast("109", R"({"error": "-1", "msg": "", "status": "0"})");
    EXPECT_TRUE(app->userInfo->isEmailStatus);
}

TEST_F(SafeEmailPageTest, TheButtonIsInertWhileLoadingAndAFailureLeadsToActivation) {
    // With the questions set, a tap that took effect would open the check. The page staying on top
    // is therefore due to the loading, not to missing questions.
    page->isSafeQuestion = true;
    push(page);
    EXPECT_TRUE(page->isLoading);
    EXPECT_EQ(buttonTitle(), "修 改");
    EXPECT_EQ(page->emaillabel->text(), "");
    EXPECT_EQ(afterTap(), page);
    answerLast("109", R"({"error": "-4", "msg": "查询失败"})");
    EXPECT_FALSE(page->isLoading);
    EXPECT_EQ(bannerText(), "查询失败");
    EXPECT_FALSE(app->userInfo->isEmailStatus);
    // The record stays empty: not activated.
    EXPECT_NE(std::dynamic_pointer_cast<ActivationViewController>(afterTap()), nullptr);
}

TEST_F(SafeEmailPageTest, ATransportFailureOrNoNetworkEndsTheLoading) {
    // The network goes off before the push, because the page sends its request on opening.
    kit::Reachability::setNetworkAvailable(false);
    push(page);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(page->isLoading);

    // The first banner has to be gone by the end, where an empty text proves that the timeout
    // shows no message. The network flag is static, so it is also switched back on for the tests
    // that follow.
    driver.advance(6);
    kit::Reachability::setNetworkAvailable(true);
    page->requestData();
    EXPECT_TRUE(page->isLoading);
    transport->fail(static_cast<std::size_t>(lastOf("109")), kit::Error::timedOut());
    drain();
    EXPECT_FALSE(page->isLoading);
    EXPECT_EQ(bannerText(), "");
}

TEST_F(SafeEmailPageTest, ABrokenReplyShowsTheEmptyCase) {
    push(page);
    // The reply counts as a success but brings neither address nor status, so the page shows the
    // same as for "0".
    answerLast("109", R"({"error": "-1", "emailaddress": null})");
    EXPECT_EQ(page->emaillabel->text(), "");
    EXPECT_EQ(page->statulabel->text(), "未激活");
    EXPECT_EQ(buttonTitle(), "激 活");
}

TEST_F(SafeEmailPageTest, WithoutAUserNothingIsAsked) {
    logOut();
    push(page);
    EXPECT_TRUE(reLoginShown());
    EXPECT_TRUE(sent().empty());
    // Loading must not stay on here, since no reply will come to end it.
    EXPECT_FALSE(page->isLoading);
}

class SafeEmailEntryTest : public testing::SecurityScreenTest {
  protected:
    void open() {
        // A plain controller goes under the entry screen, so that one pop can be told from two:
        // after one, check is on top, after two, the root.
        push(check);
        push(entry);
    }
    std::shared_ptr<kit::ViewController> check = kit::make<kit::ViewController>();
    std::shared_ptr<SetSafeEmailTwoViewController> entry = kit::make<SetSafeEmailTwoViewController>();
};

TEST_F(SafeEmailEntryTest, ASaveTellsTheCentreAndPopsLater) {
    open();
    EXPECT_EQ(entry->title(), "安全邮箱设置");
    // The field is still empty, and the tap sends nothing.
    ASSERT_TRUE(driver.tap(entry->saveBtn));
    EXPECT_TRUE(sent().empty());
    std::vector<std::string> heard;
    auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        observer, "updatelist", [&](const kit::Notification& note) {
            // The pointer form of any_cast gives null for an object that is not a string, which is
            // then noted as "?" and does not throw. The banner's text is noted as it stands at the
            // moment of posting.
            const auto* which = std::any_cast<std::string>(&note.object);
            heard.push_back((which ? *which : "?") + "|" + bannerText());
        });
    // Not an address, sent as typed: the server judges it.
    ASSERT_TRUE(driver.type(entry->safeEmailtextfield, "new mail"));
    ASSERT_TRUE(driver.tap(entry->saveBtn));
    EXPECT_EQ(sent().back(),
              (Params{{"OPT", "110"}, {"body", ""}, {"emailaddress", "new mail"}, {"id", "10086"}}));
    answerLast("110", R"({"error": "-1", "msg": "保存成功，请查收激活邮件"})");
    // The notification carried "2" and came while the banner was still empty, so the observers
    // hear of the save before the message is shown.
    EXPECT_EQ(heard, (std::vector<std::string>{"2|"}));
    EXPECT_EQ(bannerText(), "保存成功，请查收激活邮件");
    // The pop falls between 0.5 and 0.6 s after the reply. The further second below lets its
    // transition end.
    driver.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), entry);
    driver.advance(0.1);
    drain();
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), check);
}

TEST_F(SafeEmailEntryTest, ARefusedSaveLeavesAtOnce) {
    open();
    ASSERT_TRUE(testing::enterText(driver, entry->safeEmailtextfield, "demo@example.com"));
    ASSERT_TRUE(driver.tap(entry->saveBtn));
    answerLast("110", R"({"error": "-3", "msg": "该邮箱已被使用"})");
    EXPECT_EQ(bannerText(), "该邮箱已被使用");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);
    const auto names = kit::NotificationCenter::defaultCenter().postedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "updatelist"), 0);
    drain();
    // Only the length of a transition passes here, so the pop cannot have waited for the delay of
    // an accepted save.
    driver.advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), check);
}

TEST_F(SafeEmailEntryTest, ALeftScreenIsNotPoppedAgain) {
    open();
    ASSERT_TRUE(testing::enterText(driver, entry->safeEmailtextfield, "demo@example.com"));
    ASSERT_TRUE(driver.tap(entry->saveBtn));
    answerLast("110", R"({"error": "-1", "msg": "ok"})");
    // The user goes back while the delayed pop is still due. The second that follows runs past its
    // 0.6 s, and a pop carried out then would take check away as well.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), check);
}

}  // namespace
}  // namespace safe_email_test
}  // namespace mw
