/*
 * Checks the screen that shows a user's three safety questions and offers one button to set or
 * change them. The push sends OPT 101 with the user's id; the reply fills the labels and decides
 * both the button's title and the screen that a tap opens. Until a usable reply has come, the
 * button keeps its default title and leads nowhere. The tests answer the request by hand, so they
 * can look at the screen before and after the reply.
 */
#include "security/set_safe_question_view_two_controller.h"

#include <gtest/gtest.h>

#include "kit/ui/font.h"
#include "security/set_safe_question_view_controller.h"
#include "security/verify_safe_question_view_controller.h"
#include "src/security/security_fixture.h"

namespace mw {
namespace set_safe_question_view_two_controller_test {
namespace {

class SafeQuestionDisplayTest : public testing::SecurityScreenTest {
  protected:
    std::string buttonTitle() const { return screen->modifyBtn->titleForState(kit::ControlState::Normal); }
    std::vector<std::string> labels() const {
        return {screen->questionlabel1->text(), screen->questionlabel2->text(),
                screen->questionlabel3->text()};
    }

    // The table test below puts a new screen here for each case; the helpers above read the member
    // at each call and so follow it.
    std::shared_ptr<SetSafeQuestionViewTwoController> screen = kit::make<SetSafeQuestionViewTwoController>();
};

TEST_F(SafeQuestionDisplayTest, AsksForTheUsersQuestionsOnLoad) {
    push(screen);
    EXPECT_EQ(screen->title(), "安全问题设置");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Params{{"OPT", "101"}, {"body", ""}, {"id", "10086"}}));
    // No reply has been given yet, so these are the texts the screen starts with.
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(buttonTitle(), "修改安全问题");
    // Only the first question is drawn in bold.
    EXPECT_TRUE(screen->questionlabel1->font().isBold());
    EXPECT_FALSE(screen->questionlabel2->font().isBold());
    // The width follows the view, with a margin of 10 on both sides.
    EXPECT_EQ(screen->modifyBtn->frame(), kit::Rect(10, 380, screen->view()->bounds().width() - 20, 45));
}

TEST_F(SafeQuestionDisplayTest, TheReplyDecidesTheLabelsTheTitleAndWhereTheButtonLeads) {
    enum class Opens { Nothing, Setting, Verification };
    // Three explicit nulls mean that no question is set and lead to the setting screen; three
    // texts lead to the verification. Mixed, missing or mistyped members fit neither case: the
    // button keeps the title for changing but opens nothing, while any text that did arrive is
    // still shown.
    const struct {
        const char* label;
        const char* reply;
        std::vector<std::string> shown;
        const char* title;
        Opens opens;
    } cases[] = {
        {"none set",
         R"({"error":"-1","question1":null,"question2":null,"question3":null})",
         {"", "", ""},
         "设置安全问题",
         Opens::Setting},
        {"all set",
         R"({"error":"-1","question1":"城市?","question2":"父亲?","question3":"宠物?"})",
         {"城市?", "父亲?", "宠物?"},
         "修改安全问题",
         Opens::Verification},
        {"mixed",
         R"({"error":"-1","question1":"城市?","question2":null,"question3":"宠物?"})",
         {"城市?", "", "宠物?"},
         "修改安全问题",
         Opens::Nothing},
        {"members missing", R"({"error":"-1"})", {"", "", ""}, "修改安全问题", Opens::Nothing},
        {"a number for a text",
         R"({"error":-1,"question1":7,"question2":null,"question3":null})",
         {"", "", ""},
         "修改安全问题",
         Opens::Nothing},
    };
    for (const auto& c : cases) {
        screen = kit::make<SetSafeQuestionViewTwoController>();
        push(screen);
        answerLast("101", c.reply);
        EXPECT_EQ(labels(), c.shown) << c.label;
        EXPECT_EQ(buttonTitle(), c.title) << c.label;
        // The pressed state is read too, so that the title does not change back under the finger.
        EXPECT_EQ(screen->modifyBtn->titleForState(kit::ControlState::Highlighted), c.title) << c.label;
        // The tap itself has to succeed even where nothing opens: the button stays enabled and the
        // screen decides what follows.
        ASSERT_TRUE(driver.tap(screen->modifyBtn)) << c.label;
        drain();
        const auto top = navigation->topViewController();
        switch (c.opens) {
            case Opens::Nothing:
                EXPECT_EQ(top, screen) << c.label;
                break;
            case Opens::Setting:
                EXPECT_NE(std::dynamic_pointer_cast<SetSafeQuestionViewController>(top), nullptr) << c.label;
                break;
            case Opens::Verification: {
                const auto verify = std::dynamic_pointer_cast<VerifySafeQuestionViewController>(top);
                ASSERT_NE(verify, nullptr) << c.label;
                // The text can only have come from this screen's reply, so this shows that the
                // questions are handed on to the next one.
                EXPECT_EQ(verify->questionlabel2->text(), "父亲?");
                EXPECT_TRUE(sent().back().at("OPT") == "101") << "the verification loads nothing";
                break;
            }
        }
        // Going back to the root gives the next case the same starting stack.
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(SafeQuestionDisplayTest, BeforeTheReplyTheButtonDoesNothing) {
    push(screen);
    // The 101 request is still unanswered here, so the tap falls between the push and the reply.
    ASSERT_TRUE(driver.tap(screen->modifyBtn));
    drain();
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(SafeQuestionDisplayTest, ARefusalShowsItsMessageAndWithoutAUserNothingIsSent) {
    push(screen);
    answerLast("101", R"({"error":"-8","msg":"请先登录"})");
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(bannerKind(), kit::BannerKind::Error);

    navigation->popToRootViewController(false);
    drain();
    // sent() still holds the request from the first half, so the second half compares with this
    // count instead of expecting an empty list.
    const std::size_t before = sent().size();
    logOut();
    push(kit::make<SetSafeQuestionViewTwoController>());
    EXPECT_TRUE(reLoginShown());
    EXPECT_EQ(sent().size(), before);
}

}  // namespace
}  // namespace set_safe_question_view_two_controller_test
}  // namespace mw
