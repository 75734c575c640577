/*
 * Checks the credit calculator, which lists materials from the server as check boxes and turns the
 * ticked ones into points and a loan amount. A test pushes the screen, answers its request with a
 * list built by `materials`, ticks boxes, submits and reads the two result lines through `points`
 * and `yuan`. The rest covers layout, unusable replies, the back button and the saturating
 * arithmetic helpers. Loops pop the screen after each case, so that the next one opens on a plain
 * stack.
 */
#include "calculator/creditcal_view_controller.h"

#include <gtest/gtest.h>

#include <limits>

#include "calculator_fixture.h"
#include "kit/ui/image_view.h"

namespace mw {
namespace creditcal_view_controller_test {
namespace {

using Screen = CreditcalViewController;

// `count` materials worth 10, 20, 30 … points, and 500 yuan a point.
std::string materials(int count, const std::string& amountKey = R"("500")") {
    // Builds the JSON by hand. `amountKey` is inserted as raw JSON, so a caller passes the quotes
    // along with a string value.
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i > 0) list += ",";
        // Scores rise by ten from 10, so a sum tells which boxes were counted: boxes 0 and 1 give
        // 30.
        list += R"({"name": "材料)" + std::to_string(i) + R"(", "creditScore": )" +
                std::to_string(10 * (i + 1)) + "}";
    }
    return R"({"error": "-1", "amountKey": )" + amountKey + R"(, "list": [)" + list + "]}";
}

class CreditCalculatorTest : public testing::CalculatorTestCase {
  protected:
    // Opening sends the request for the materials, and `answerLast` finds it however many requests
    // earlier cases made.
    void openWith(const std::string& reply) {
        screen = kit::make<Screen>();
        push(screen);
        answerLast(reply);
    }
    // The index must be within the boxes now on screen, because `at` throws otherwise. A second
    // tick on the same box clears it.
    void tick(std::size_t index) { ASSERT_TRUE(driver.tick(screen->checkBoxes.at(index))); }
    void submit() { ASSERT_TRUE(driver.tap(screen->submitBtn)); }
    std::string points() const { return screen->label11->text(); }
    std::string yuan() const { return screen->label22->text(); }
    std::shared_ptr<Screen> screen;
};

TEST_F(CreditCalculatorTest, AsksForTheMaterialsEachTimeItIsAboutToShow) {
    screen = kit::make<Screen>();
    push(screen);
    EXPECT_EQ(screen->title(), "信用计算器");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).queryKeys(), (std::vector<std::string>{"OPT", "_t", "body", "_s"}));
    EXPECT_EQ(sent(0, "OPT"), "124");
    answer(0, materials(3));
    // Covered and shown again: asked again, and the new list replaces the boxes.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    // Popping the covering screen makes this one appear again, which has to send request 1.
    navigation->popViewController(false);
    drain();
    ASSERT_EQ(transport->count(), 2u);
    answer(1, materials(2));
    // Two boxes rather than five: the three from the first reply must be removed before the new
    // ones are added.
    EXPECT_EQ(driver.findAll<kit::CheckBox>().size(), 2u);
    EXPECT_NE(driver.findByText(Screen::kTip), nullptr);
}

TEST_F(CreditCalculatorTest, SumsTheTickedPointsAndMultipliesByTheAmountPerPoint) {
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::size_t> ticked;
        const char* points;
        const char* yuan;
    };
    // Scores of mixed kinds: 12.5 counts with its fraction, "abc" and null count as 0, and " 7x"
    // gives its leading number 7. That makes 19.5, shown as 19, and the amount is worked out from
    // the whole points: 19 * 100 = 1900, not 1950.
    const std::string mixed =
        R"({"error": "-1", "amountKey": 100, "list": [{"name": "a", "creditScore": 12.5},
        {"name": "b", "creditScore": "abc"}, {"name": "c", "creditScore": null}, {"name": "d", "creditScore": " 7x"}]})";
    // The last two cases go past the 64-bit range. 30 times the largest value must stay at the
    // largest value instead of wrapping to a negative one, and the negative amount, already below
    // the smallest value, must end at the smallest. With no `amountKey` the points still show and
    // the amount is 0.
    const std::vector<Case> cases{
        {"nothing ticked", materials(4), {}, "0", "0"},
        {"10 and 20 at 500", materials(4), {0, 1}, "30", "15000"},
        {"fractions, words and blanks", mixed, {0, 1, 2, 3}, "19", "1900"},
        {"no amount per point",
         R"({"error": "-1", "list": [{"name": "a", "creditScore": 10}]})",
         {0},
         "10",
         "0"},
        {"huge amount per point saturates",
         materials(2, R"("9223372036854775807")"),
         {0, 1},
         "30",
         "9223372036854775807"},
        {"negative huge amount saturates",
         materials(1, R"("-99999999999999999999")"),
         {0},
         "10",
         "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(c.reply);
        for (const std::size_t index : c.ticked) tick(index);
        submit();
        EXPECT_EQ(screen->label1->text(), "您可以获得");
        EXPECT_EQ(points(), c.points);
        EXPECT_EQ(screen->label111->text(), "的信用积分");
        EXPECT_EQ(screen->label2->text(), "您一共可以借");
        EXPECT_EQ(yuan(), c.yuan);
        EXPECT_EQ(screen->label222->text(), "元的余款");
        navigation->popViewController(false);
        drain();
    }
}

// Box 2 is ticked for the first submit and cleared for the second, where box 0 alone counts: 10
// points at 500 make 5000. A total carried over from the first submit would show 40.
TEST_F(CreditCalculatorTest, EachSubmitCountsTheBoxesTickedThen) {
    openWith(materials(3));
    tick(2);
    submit();
    EXPECT_EQ(points(), "30");
    tick(2);
    tick(0);
    submit();
    EXPECT_EQ(points(), "10");
    EXPECT_EQ(yuan(), "5000");
    // The two lines sit under the button, each piece after the other.
    const double y0 = screen->submitBtn->frame().y();
    EXPECT_EQ(screen->label1->frame().y(), y0 + 60);
    EXPECT_EQ(screen->label2->frame().y(), y0 + 90);
    // Each piece starts where the one before it ends, so positions depend on the text widths and
    // must be worked out again when the numbers change.
    EXPECT_EQ(screen->label11->frame().x(), screen->label1->frame().maxX());
    EXPECT_EQ(screen->label111->frame().x(), screen->label11->frame().maxX());
    EXPECT_EQ(screen->label222->frame().x(), screen->label22->frame().maxX());
}

TEST_F(CreditCalculatorTest, LaysTheBoxesOutTwoARow) {
    struct Case {
        int count;
        double height;
        double buttonY;
    };
    // The button lies 150 above the bottom of `downView` in all three cases: 342.5 - 192.5, 315 -
    // 165 and 245 - 95. With no boxes the panel keeps a height of 245.
    for (const Case& c : {Case{5, 342.5, 192.5}, Case{4, 315, 165}, Case{0, 245, 95}}) {
        SCOPED_TRACE(c.count);
        openWith(materials(c.count));
        ASSERT_EQ(screen->checkBoxes.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(screen->downView->frame().y(), 80);
        EXPECT_EQ(screen->downView->frame().height(), c.height);
        EXPECT_EQ(screen->submitBtn->frame().y(), c.buttonY);
        // 80 is the top of `downView` and 10 is the space left below it, so five boxes give 432.5.
        EXPECT_EQ(screen->ScrollView->contentSize().height, 80 + c.height + 10);
        for (std::size_t i = 0; i < screen->checkBoxes.size(); ++i) {
            const auto& box = screen->checkBoxes[i];
            EXPECT_EQ(box->tag, static_cast<int>(i));
            // Even indexes go in the left column and odd ones in the right; the integer division
            // `i / 2` gives the row. Box 3 is at x 175 and y 20 + 40 * 1 = 60.
            EXPECT_EQ(box->frame(),
                      kit::Rect(i % 2 == 0 ? 35 : 175, 20 + 40 * static_cast<double>(i / 2), 140, 35));
            EXPECT_EQ(box->title(), "材料" + std::to_string(i));
            EXPECT_EQ(box->currentImage(), "checkbox3_unchecked.png");
        }
        navigation->popViewController(false);
        drain();
    }
}

// A null list, a missing list and a list without a single object must all leave the screen usable:
// submit still works and gives 0. An error reply shows its message as a banner instead.
TEST_F(CreditCalculatorTest, BadRepliesShowNoMaterials) {
    for (const char* reply : {R"({"error": "-1", "list": null, "amountKey": "500"})", R"({"error": "-1"})",
                              R"({"error": "-1", "list": [3, "x", null]})"}) {
        SCOPED_TRACE(reply);
        openWith(reply);
        EXPECT_TRUE(screen->checkBoxes.empty());
        submit();
        EXPECT_EQ(points(), "0");
        navigation->popViewController(false);
        drain();
    }
    openWith(R"({"error": "-3", "msg": "服务繁忙"})");
    EXPECT_EQ(bannerText(), "服务繁忙");
}

// The request is left unanswered on purpose, so that there is something to cancel when the back
// button is tapped.
TEST_F(CreditCalculatorTest, BackCancelsAndPops) {
    screen = kit::make<Screen>();
    push(screen);
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_TRUE(navigation->lastOperationAnimated());
}

TEST(SaturatingArithmetic, HoldsAtTheBounds) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(saturatingAdd(max, 1), max);
    EXPECT_EQ(saturatingAdd(min, -1), min);
    EXPECT_EQ(saturatingAdd(2, 3), 5);
    // Half the maximum times 3 is about one and a half times the range, so it is held at the
    // bound; the sign of the product picks which bound.
    EXPECT_EQ(saturatingMultiply(max / 2, 3), max);
    EXPECT_EQ(saturatingMultiply(max / 2, -3), min);
    EXPECT_EQ(saturatingMultiply(-4, 5), -20);
}

}  // namespace
}  // namespace creditcal_view_controller_test
}  // namespace mw
