/*
 * Checks the net value calculator, which sends three amounts with the user's id when its button is
 * tapped and shows the answer as one sentence made of three labels. Unlike the other calculators
 * tested here, it makes no request on opening, so the first tap that is accepted makes request 0.
 * The tests cover what is sent, what is refused before sending, how the sentence is laid out, and
 * leaving while a request is out.
 */
#include "calculator/netvaluecalculator_view_controller.h"

#include <gtest/gtest.h>

#include "calculator_fixture.h"
#include "kit/ui/alert_view.h"
#include "screen/re_login.h"
#include "src/common/text_entry.h"

namespace mw {
namespace netvaluecalculator_view_controller_test {
namespace {

using Screen = NetvaluecalculatorViewController;

class NetValueCalculatorTest : public testing::CalculatorTestCase {
  protected:
    void open() {
        screen = kit::make<Screen>();
        push(screen);
    }
    // A blank, which the decimal pad has no key for, goes in as a paste.
    void fill(const std::string& balance, const std::string& receive, const std::string& pay) {
        ASSERT_TRUE(testing::enterText(driver, screen->balance, balance));
        ASSERT_TRUE(testing::enterText(driver, screen->receive, receive));
        ASSERT_TRUE(testing::enterText(driver, screen->pay, pay));
    }
    std::shared_ptr<Screen> screen;
};

TEST_F(NetValueCalculatorTest, SendsNothingUntilAskedAndThenTheThreeAmountsWithTheUser) {
    open();
    EXPECT_EQ(screen->title(), "净值计算器");
    // Opening the screen must not send anything.
    EXPECT_EQ(transport->count(), 0u);
    // A blank is not empty: it goes as typed.
    fill("1000", " ", "200.5");
    ASSERT_TRUE(driver.tapButton("计算"));
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).queryKeys(),
              (std::vector<std::string>{"OPT", "_t", "balance", "body", "id", "pay", "receive", "_s"}));
    EXPECT_EQ(sent(0, "OPT"), "139");
    EXPECT_EQ(sent(0, "id"), "10086");
    EXPECT_EQ(sent(0, "balance"), "1000");
    // The blank passes the check for empty fields and reaches the server untrimmed.
    EXPECT_EQ(sent(0, "receive"), " ");
    EXPECT_EQ(sent(0, "pay"), "200.5");
}

TEST_F(NetValueCalculatorTest, RefusesWithoutAUserOrWithAnEmptyField) {
    open();
    // The delegate's user is read at the time of the tap, so removing it after opening is enough
    // to trigger the refusal.
    app->userInfo.reset();
    ASSERT_TRUE(driver.tapButton("计算"));
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
    // All three fields are empty here as well, but only the alert appears: the user is checked
    // before the fields.
    EXPECT_EQ(bannerText(), "");
    // The alert has to be closed before the button can be tapped again.
    ASSERT_TRUE(driver.tapAlertButton("取消")) << driver.lastRefusal();

    app->userInfo = kit::make<UserInfo>();
    app->userInfo->userId = "10086";
    // Each round leaves a different field empty, so that each of the three is shown to be
    // required.
    for (const auto& [balance, receive, pay] : {std::tuple{"", "1", "1"}, {"1", "", "1"}, {"1", "1", ""}}) {
        fill(balance, receive, pay);
        ASSERT_TRUE(driver.tapButton("计算"));
        EXPECT_EQ(bannerText(), "请输入正确值");
    }
    // Counted once at the end, this covers the missing user as well as the three empty fields.
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(NetValueCalculatorTest, ShowsTheAmountInOneSentenceAtHeight240) {
    open();
    fill("1000", "2000", "300");
    ASSERT_TRUE(driver.tapButton("计算"));
    answer(0, R"({"error": "-1", "amount": 5000})");
    EXPECT_EQ(screen->label1->text(), "您最多可以借");
    EXPECT_EQ(screen->label2->text(), "5000");
    EXPECT_EQ(screen->label3->text(), "元的借款");
    EXPECT_EQ(screen->label2->textColor, kit::Color::redColor());
    for (const auto& label : {screen->label1, screen->label2, screen->label3}) {
        EXPECT_EQ(label->frame().y(), 240);
        // A width above zero shows that the label was sized to its text; the positions below build
        // on these widths.
        EXPECT_GT(label->frame().width(), 0);
        EXPECT_TRUE(label->isDescendantOf(screen->panel.get()));
    }
    EXPECT_EQ(screen->label1->frame().x(), 20);
    // Left to right with a gap of 5 between the pieces.
    EXPECT_EQ(screen->label2->frame().x(), screen->label1->frame().maxX() + 5);
    EXPECT_EQ(screen->label3->frame().x(), screen->label2->frame().maxX() + 5);

    // A refusal keeps the earlier sentence.
    ASSERT_TRUE(driver.tapButton("计算"));
    answer(1, R"({"error": "-8", "msg": "请先登录"})");
    EXPECT_EQ(bannerText(), "请先登录");
    // The result labels change only on success, so the 5000 from the first answer stays beside the
    // banner.
    EXPECT_EQ(screen->label2->text(), "5000");
}

TEST_F(NetValueCalculatorTest, BackCancelsAndPopsAnimated) {
    open();
    fill("1", "1", "1");
    ASSERT_TRUE(driver.tapButton("计算"));
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    // The pop is animated here, so the transition is played out before the top screen is checked.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace netvaluecalculator_view_controller_test
}  // namespace mw
