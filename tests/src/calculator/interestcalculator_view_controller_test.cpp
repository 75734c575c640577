/*
 * Checks the interest calculator, which first fetches the repayment types and then sends a
 * calculation whenever its input changes. A test opens the screen, optionally with presets,
 * answers the types request and edits fields through the driver; it then reads the parameters of
 * the newest request or answers it and reads the labels. A calculation goes out only when all
 * three fields are filled and the chosen type is in the list, and many tests rely on that by
 * counting requests. Term units, reward keys, bid presets, long lists, failures and the ratio text
 * are covered too.
 */
#include "calculator/interestcalculator_view_controller.h"

#include <gtest/gtest.h>

#include "calculator_fixture.h"
#include "kit/foundation/format.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/step_watch.h"
#include "kit/testing/thread_clock.h"
#include "src/common/text_entry.h"

namespace mw {
namespace interestcalculator_view_controller_test {
namespace {

using Screen = InterestcalculatorViewController;

class InterestCalculatorTest : public testing::CalculatorTestCase {
  protected:
    // Opened, its types request out (request 0).
    std::shared_ptr<Screen> open(const std::function<void(Screen&)>& preset = {}) {
        screen = kit::make<Screen>();
        // Presets go in before the push, because showing the screen is what makes it read them and
        // send its first request.
        if (preset) preset(*screen);
        push(screen);
        return screen;
    }
    // Opened with the four types in.
    void openWithTypes(const std::function<void(Screen&)>& preset = {}) {
        // After this, request 0 is answered and the screen is ready for edits, unless a test has
        // opened other screens before.
        open(preset);
        answerLast(testing::kTypes);
    }
    // Each field emptied and its figure pasted: one edit a field, so only the
    // term's finds all three filled.
    void fill(const std::string& amount, const std::string& rate, const std::string& term) {
        // The amount and the rate are cleared first, but the term is not, so call this while the
        // term field is still empty.
        ASSERT_TRUE(testing::clearText(driver, screen->amountField));
        ASSERT_TRUE(driver.paste(screen->amountField, amount));
        ASSERT_TRUE(testing::clearText(driver, screen->rateField));
        ASSERT_TRUE(driver.paste(screen->rateField, rate));
        ASSERT_TRUE(driver.paste(screen->termField, term));
    }
    std::shared_ptr<Screen> screen;
};

TEST_F(InterestCalculatorTest, AsksForTheTypesAndOffersThem) {
    open();
    EXPECT_EQ(screen->title(), "利率计算器");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).path, "/app/services");
    EXPECT_EQ(transport->request(0).queryKeys(), (std::vector<std::string>{"OPT", "_t", "body", "_s"}));
    EXPECT_EQ(sent(0, "OPT"), "163");
    // The unit stays blank until the types reply is in, and only then reads as months.
    EXPECT_EQ(screen->periodUnitLabel->text(), "");
    answer(0, testing::kTypes);
    EXPECT_EQ(screen->repayment->rows(), (std::vector<std::string>{"按月等额本息", "按月付息，到期还本",
                                                                   "一次性还本付息", "按季付息，到期还本"}));
    // Receiving the types does not choose one; the prompt stays until a row is picked.
    EXPECT_EQ(screen->repayment->text(), "- 请选择 -");
    EXPECT_EQ(screen->periodUnitLabel->text(), "月");
    // The list opens right under the box, a row per type, and follows it as the page scrolls.
    const auto boxInWindow = [&] {
        // The list's frame is compared in window coordinates, so the box's bounds are converted to
        // them first. The box's own frame would not show the effect of scrolling.
        return screen->repayment->convertRect(screen->repayment->bounds(), window.get());
    };
    ASSERT_TRUE(screen->repayment->listFrame());
    EXPECT_EQ(screen->repayment->listFrame()->y(), boxInWindow().maxY());
    EXPECT_EQ(screen->repayment->listFrame()->x(), boxInWindow().x());
    // Four types at 30 each.
    EXPECT_EQ(screen->repayment->listFrame()->height(), 120);
    const double before = boxInWindow().maxY();
    driver.scroll(screen->scrollView, {0, 30});
    // Makes sure that the scroll really moved the box; without this the next check would pass even
    // if the list did not follow.
    ASSERT_NE(boxInWindow().maxY(), before);
    EXPECT_EQ(screen->repayment->listFrame()->y(), boxInWindow().maxY());
}

TEST_F(InterestCalculatorTest, SendsTheCalculationAfterEveryEditOnceATypeIsChosen) {
    openWithTypes();
    // An empty field stops every edit.
    ASSERT_TRUE(driver.type(screen->amountField, "5"));
    EXPECT_EQ(bannerText(), "请输入完整信息后再进行计算！");
    fill("5000", "12", "6");
    // No type chosen yet: nothing can be named.
    EXPECT_EQ(transport->count(), 1u);
    ASSERT_TRUE(driver.openComboBox(screen->repayment));
    ASSERT_TRUE(driver.pickComboRow(screen->repayment, 1));
    // `repayType` counts from one: picking row 1, the second type, gives 2.
    EXPECT_EQ(screen->repayType, 2u);
    // The pick itself sends the calculation, with no further edit.
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(lastSent("OPT"), "22");
    EXPECT_EQ(lastSent("amount"), "5000");
    EXPECT_EQ(lastSent("apr"), "12");
    EXPECT_EQ(lastSent("deadline"), "6");
    EXPECT_EQ(lastSent("repayType"), "2");
    EXPECT_EQ(lastSent("loadType"), "0");
    // With no reward set, the reward keys are left out entirely rather than sent empty or as zero.
    EXPECT_EQ(lastSent("awardScale"), "<none>");
    EXPECT_EQ(lastSent("bonus"), "<none>");
    EXPECT_EQ(lastSent("userId"), "<none>");
    ASSERT_TRUE(driver.type(screen->amountField, "0"));
    EXPECT_EQ(transport->count(), 3u);
    // The typed "0" goes after the 5000 already in the field, and the request carries the new
    // text.
    EXPECT_EQ(lastSent("amount"), "50000");
}

TEST_F(InterestCalculatorTest, TheTermGoesInMonths) {
    struct Case {
        int unit;
        const char* term;
        const char* sent;
    };
    // Unit 0 sends the term as it stands and unit -1 multiplies by 12, so 2 becomes 24. In unit 1
    // a term of 30 becomes 1, and so does 7: a short term is not sent as 0.
    for (const Case& c : {Case{0, "9", "9"}, Case{-1, "2", "24"}, Case{1, "30", "1"}, Case{1, "7", "1"}}) {
        SCOPED_TRACE(c.term);
        openWithTypes([&](Screen& s) { s.deadperiodUnit = c.unit; });
        // A plain open starts in months; the unit a bid sets stays for its edits.
        screen->deadperiodUnit = c.unit;
        // Setting the type directly stands in for a pick, so the last paste in `fill` is enough to
        // send the request.
        screen->repayType = 1;
        fill("1000", "10", c.term);
        EXPECT_EQ(lastSent("deadline"), c.sent);
        navigation->popViewController(false);
        drain();
        // The calculation of this case was never answered, so it is dropped before the next screen
        // opens.
        transport->abandonPending();
    }
}

TEST_F(InterestCalculatorTest, RewardKeysFollowTheRewardKind) {
    struct Case {
        int deadType;
        double bonus;
        double awardScale;
        const char* awardSent;
        const char* bonusSent;
    };
    // Kind 2 sends the scale divided by 100 (1.5 becomes 0.015), and kind 1 sends the bonus with
    // two decimals. Kind 0 sends neither, even though its case sets both values: the kind decides,
    // not whether a value is present.
    for (const Case& c : {Case{2, 0, 2, "0.02", "<none>"}, Case{2, 0, 1.5, "0.015", "<none>"},
                          Case{2, 0, 0.7, "0.007", "<none>"}, Case{2, 0, 1.1, "0.011", "<none>"},
                          Case{1, 50, 0, "<none>", "50.00"}, Case{0, 50, 2, "<none>", "<none>"}}) {
        SCOPED_TRACE(c.deadType);
        openWithTypes([&](Screen& s) {
            s.deadType = c.deadType;
            s.bonus = c.bonus;
            s.awardScale = c.awardScale;
            s.repayType = 1;
        });
        fill("1000", "10", "3");
        EXPECT_EQ(lastSent("awardScale"), c.awardSent);
        EXPECT_EQ(lastSent("bonus"), c.bonusSent);
        navigation->popViewController(false);
        drain();
    }
}

// With `status` 1 the screen fills its fields from the presets and calculates by itself, but not
// before the types reply, since the type must be found in the list first.
TEST_F(InterestCalculatorTest, ABidsPresetsCalculateOnceTheTypesArriveInMonths) {
    open([](Screen& s) {
        s.status = 1;
        s.bidAmout = "50000";
        s.apr = "13";
        s.deadLine = "1";
        s.deadperiodUnit = -1;
        s.repayType = 3;
    });
    // Only the types request is out: the presets alone send nothing.
    EXPECT_EQ(transport->count(), 1u);
    answer(0, testing::kTypes);
    EXPECT_EQ(screen->amountField->text(), "50000");
    EXPECT_EQ(screen->rateField->text(), "13");
    EXPECT_EQ(screen->termField->text(), "1");
    EXPECT_EQ(screen->periodUnitLabel->text(), "年");
    // Type 3 selects the third name of the list.
    EXPECT_EQ(screen->repayment->text(), "一次性还本付息");
    ASSERT_EQ(transport->count(), 2u);
    // The automatic calculation reads the term as an edit does: a year is 12 months.
    EXPECT_EQ(lastSent("deadline"), "12");
    EXPECT_EQ(lastSent("repayType"), "3");
    EXPECT_EQ(lastSent("loadType"), "1");
    ASSERT_TRUE(driver.type(screen->rateField, "5"));
    // Still 12 and not 144: the conversion to months applies to what is sent and leaves the 1 in
    // the term field alone.
    EXPECT_EQ(lastSent("deadline"), "12");
    EXPECT_EQ(lastSent("apr"), "135");
}

TEST_F(InterestCalculatorTest, ThreeThousandTypesListAndPickMakingEachRowAFewTimesAtMost) {
    open();
    std::string types;
    // The comma goes in front of every entry but the first, which keeps the array valid JSON.
    for (int i = 1; i <= 3000; ++i)
        types += (i == 1 ? "" : ",") + kit::format(R"({"id": %d, "name": "方式%d"})", i, i);
    // `workOf` runs the action and returns the work counted during it; `kit::at` picks out one
    // counter. Counting cells made instead of time keeps the limits the same on a slow machine.
    auto work = kit::testing::workOf("the types reply",
                                     [&] { answer(0, R"({"error": "-1", "repayments": [)" + types + "]}"); });
    // A reply of 3,000 rows makes none until the list opens.
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::CellsMade), 0u) << kit::MainLoopTurn::describe(work);
    // The list is as tall as all its rows, so it makes every row when it opens.
    work = kit::testing::workOf("opening the list",
                                [&] { ASSERT_TRUE(driver.openComboBox(screen->repayment)); });
    // Each row is made once as it is laid out and once as it is placed: never
    // once per row before it.
    EXPECT_LE(kit::at(work, kit::MainLoopTurn::Work::CellsMade), 2u * 3000)
        << kit::MainLoopTurn::describe(work);
    work = kit::testing::workOf("picking a row",
                                [&] { ASSERT_TRUE(driver.pickComboRow(screen->repayment, 9)); });
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::CellsMade), 0u) << kit::MainLoopTurn::describe(work);
    EXPECT_EQ(screen->repayment->text(), "方式10");
    // Row 9 is the tenth type, so both its name and `repayType` carry 10.
    EXPECT_EQ(screen->repayType, 10u);
}

TEST_F(InterestCalculatorTest, NothingIsSentWithoutATypeOfTheList) {
    struct Case {
        const char* name;
        std::uint64_t repayType;
        const char* types;
    };
    // The type is 0, past the four that are listed, or 1 with nothing listed. The fields are
    // always filled, so the type is the one thing that can hold the request back.
    for (const Case& c : {Case{"no type", 0, testing::kTypes}, Case{"beyond the list", 5, testing::kTypes},
                          Case{"empty list", 1, R"({"error": "-1", "repayments": []})"},
                          Case{"null list", 1, R"({"error": "-1", "repayments": null})"},
                          Case{"no list", 1, R"({"error": "-1"})"}}) {
        SCOPED_TRACE(c.name);
        transport->abandonPending();
        // The count before opening is also the index that the new screen's types request will get.
        const std::size_t before = transport->count();
        open([&](Screen& s) {
            s.status = 1;
            s.bidAmout = "1000";
            s.apr = "10";
            s.deadLine = "3";
            s.repayType = c.repayType;
        });
        answer(before, c.types);
        // The screen had two occasions to calculate, the automatic one after the reply and this
        // edit. The count below shows that neither sent anything.
        ASSERT_TRUE(driver.type(screen->termField, "0"));
        EXPECT_EQ(transport->count(), before + 1);
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(InterestCalculatorTest, ShowsTheResultInDoublePrecision) {
    openWithTypes([](Screen& s) { s.repayType = 1; });
    fill("1000", "10", "3");
    struct Case {
        const char* reply;
        const char* monPay;
        const char* sum;
    };
    // The payment is always shown with two decimals, from a number or a string, and null reads as
    // 0.00. The sum keeps the digits it came with, and a missing one leaves the label empty,
    // without the unit. In single precision 1234567.89 would turn into 1234567.875, which the
    // first case would reveal.
    for (const Case& c :
         {Case{R"({"error": "-1", "monPay": 1234567.89, "sum": 1300})", "1234567.89元", "1300元"},
          Case{R"({"error": "-1", "monPay": "1234.5", "sum": "25.50"})", "1234.50元", "25.50元"},
          Case{R"({"error": "-1", "monPay": null})", "0.00元", ""}}) {
        SCOPED_TRACE(c.reply);
        // The extra digit sends a new calculation for this case to answer; deleting it at the end
        // puts the term back to 3.
        ASSERT_TRUE(driver.type(screen->termField, "0"));
        answerLast(c.reply);
        EXPECT_EQ(screen->monPayValue->text(), c.monPay);
        EXPECT_EQ(screen->sumValue->text(), c.sum);
        ASSERT_TRUE(driver.deleteBackward(screen->termField));
    }
}

TEST_F(InterestCalculatorTest, RepliesAreReadByTheirRequest) {
    open();
    // A late types reply that happens to carry figures is no calculation.
    answer(0, R"({"error": "-1", "repayments": [{"id": 7, "name": "到期还本"}], "monPay": 5, "sum": 5})");
    EXPECT_EQ(screen->monPayValue->text(), "");
    // The only listed type has id 7, yet 1 is right here: `repayType` is the position in the list
    // counted from one, not the id.
    screen->repayType = 1;
    fill("1000", "10", "3");
    // A calculation reply carrying a list changes no type.
    answerLast(R"({"error": "-1", "monPay": 1, "sum": 3, "repayments": [{"id": 9, "name": "x"}]})");
    // The list still holds the name from the types reply; the "x" that came with the calculation
    // is ignored.
    EXPECT_EQ(screen->repayment->rows(), std::vector<std::string>{"到期还本"});
    EXPECT_EQ(screen->sumValue->text(), "3元");
}

TEST_F(InterestCalculatorTest, FailuresBannerOrStayQuiet) {
    openWithTypes([](Screen& s) { s.repayType = 1; });
    fill("1000", "10", "3");
    answerLast(R"({"error": "-3", "msg": "期限有误"})");
    EXPECT_EQ(bannerText(), "期限有误");
    // A refused calculation shows its message and leaves the result blank.
    EXPECT_EQ(screen->monPayValue->text(), "");

    ASSERT_TRUE(driver.type(screen->termField, "0"));
    transport->failLast(kit::Error::timedOut());
    drain();
    // The earlier message is still up: a timeout brings no banner of its own.
    EXPECT_EQ(bannerText(), "期限有误");

    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.type(screen->termField, "0"));
    // Without a network the edit is stopped before a request is made, and the banner says why.
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
}

TEST_F(InterestCalculatorTest, BackCancelsTheRequestAndPopsAtOnce) {
    open();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    EXPECT_TRUE(transport->wasCancelled(0));
    // This screen leaves without animation, so `opener` is already on top below with no transition
    // to wait for.
    EXPECT_FALSE(navigation->lastOperationAnimated());
    EXPECT_EQ(navigation->topViewController(), opener);
    // Cancelling the request must not be reported to the user as a failure.
    EXPECT_EQ(bannerText(), "");
}

// The value is a percentage, and the text is that value divided by 100 without trailing zeros.
// Printing the plain quotient is not enough: 0.7 / 100 in doubles gives 0.006999999999999999,
// where 0.007 is expected.
TEST(RewardRatioText, IsTheShortestDecimal) {
    EXPECT_EQ(rewardRatioText(2), "0.02");
    EXPECT_EQ(rewardRatioText(1.5), "0.015");
    EXPECT_EQ(rewardRatioText(0.1), "0.001");
    EXPECT_EQ(rewardRatioText(12), "0.12");
    // Ratios whose quotient by 100 is not the nearest double to the decimal.
    EXPECT_EQ(rewardRatioText(0.7), "0.007");
    EXPECT_EQ(rewardRatioText(1.1), "0.011");
    EXPECT_EQ(rewardRatioText(0.07), "0.0007");
    EXPECT_EQ(rewardRatioText(100), "1");
    EXPECT_EQ(rewardRatioText(150), "1.5");
    EXPECT_EQ(rewardRatioText(0), "0");
}

}  // namespace
}  // namespace interestcalculator_view_controller_test
}  // namespace mw
