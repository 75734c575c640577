/*
 * Drives the repayment calculator screen with simulated typing and taps, then checks the requests
 * it sends and what it shows for canned replies. Opening the screen sends a request for the
 * repayment ways, whose reply fills the combo box. With a way to name and the fields filled, the
 * calculate button sends the form as a further request, and that reply fills the result labels and
 * the schedule table. Replies go to a request by its position or to the latest one, so the order
 * of open, answer, fill, calculate and answer matters throughout.
 */
#include "calculator/repayment_view_controller.h"

#include <gtest/gtest.h>

#include "calculator/repaymentcalculator_cell.h"
#include "calculator_fixture.h"
#include "kit/foundation/format.h"
#include "kit/testing/step_watch.h"
#include "kit/testing/thread_clock.h"
#include "src/common/text_entry.h"

namespace mw {
namespace repayment_view_controller_test {
namespace {

using Screen = RepaymentViewController;

// A schedule of `rows` periods.
std::string schedule(int rows,
                     const std::string& figures = R"("monPay": 1234.5, "monRate": 0.0125, "allPay": 14814)") {
    // The remainder falls by 1234.5 a row: row index 2 holds 14814 - 3703.5 = 11110.5, and the
    // twelfth reaches 0. Longer schedules go negative, which does no harm where just the row count
    // matters.
    std::string list;
    for (int i = 0; i < rows; ++i) {
        if (i > 0) list += ",";
        list += R"({"monPay": 1234.5, "stillPay": )" + std::to_string(14814 - 1234.5 * (i + 1)) + "}";
    }
    // The figures are spliced in as raw JSON, so a caller can leave a key out, make it null or
    // give it as text. An error of "-1" marks a reply the screen accepts.
    return R"({"error": "-1", )" + figures + R"(, "list": [)" + list + "]}";
}

class RepaymentCalculatorTest : public testing::CalculatorTestCase {
  protected:
    // Pushing the screen sends the ways request as request 0, left unanswered here so that a test
    // can choose the reply or its timing.
    void open() {
        screen = kit::make<Screen>();
        push(screen);
    }
    // Answers the latest request, so it has to run straight after open(), while the ways request
    // is still the latest.
    void openWithWays() {
        open();
        answerLast(testing::kTypes);
    }
    // A failed ASSERT in a helper returns from the helper alone; the test goes on and fails again
    // at its later checks.
    void fill() {
        ASSERT_TRUE(driver.type(screen->amountField, "10000"));
        ASSERT_TRUE(driver.type(screen->rateField, "15"));
        ASSERT_TRUE(driver.type(screen->termField, "12"));
    }
    void calculate() { ASSERT_TRUE(driver.tapButton("计算")); }
    // Cells exist once the table is laid out, and their labels get text and frames in the cell's
    // own layout, so both passes run before the caller looks. Gives null when there is no cell at
    // the index or it is of another class.
    std::shared_ptr<RepaymentcalculatorCell> row(int index) {
        screen->listView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<RepaymentcalculatorCell>(
            screen->listView->cellForRowAtIndexPath({0, index}));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }
    // Index 0 is the amount, 1 the monthly rate in per cent, 2 the monthly payment and 3 the
    // total. An index out of range throws.
    std::string result(int index) const {
        return screen->resultLabels.at(static_cast<std::size_t>(index))->text();
    }
    std::shared_ptr<Screen> screen;
};

TEST_F(RepaymentCalculatorTest, SendsTheFormWithTheWayAndTheDayMark) {
    openWithWays();
    EXPECT_EQ(screen->title(), "还款计算器");
    EXPECT_EQ(sent(0, "OPT"), "163");
    fill();
    // No way picked: the first of the list.
    calculate();
    // Request 0 asked for the ways and request 1 is the calculation. This stops the test early,
    // since the next check reads request 1.
    ASSERT_EQ(transport->count(), 2u);
    // The keys are compared as a list, so their order counts as well as their presence.
    EXPECT_EQ(transport->request(1).queryKeys(),
              (std::vector<std::string>{"OPT", "_t", "body", "borrowSum", "borrowTime", "isDay", "repayWay",
                                        "yearRate", "_s"}));
    EXPECT_EQ(lastSent("OPT"), "9");
    EXPECT_EQ(lastSent("borrowSum"), "10000");
    EXPECT_EQ(lastSent("yearRate"), "15");
    EXPECT_EQ(lastSent("borrowTime"), "12");
    EXPECT_EQ(lastSent("repayWay"), "1");
    EXPECT_EQ(lastSent("isDay"), "0");

    ASSERT_TRUE(driver.openComboBox(screen->wayComboBox));
    // Rows count from zero, and the request carries the way's id rather than its row: row 3 goes
    // out as "4" below.
    ASSERT_TRUE(driver.pickComboRow(screen->wayComboBox, 3));
    // Picking alone sends nothing.
    EXPECT_EQ(transport->count(), 2u);
    ASSERT_TRUE(driver.tick(screen->check));
    calculate();
    EXPECT_EQ(lastSent("repayWay"), "4");
    EXPECT_EQ(lastSent("isDay"), "1");
}

TEST_F(RepaymentCalculatorTest, RefusesAnEmptyFieldAndSendsNothingWithoutWays) {
    open();
    fill();
    // The ways have not come: no way to name.
    calculate();
    EXPECT_EQ(transport->count(), 1u);
    // A null list must read as no ways, so the next tap still sends nothing and the count stays at
    // the one ways request.
    answer(0, R"({"error": "-1", "repayments": null})");
    calculate();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_TRUE(screen->wayComboBox->rows().empty());

    // Request 0 is answered once more, now with ways to choose from, which leaves the emptied rate
    // field as the sole reason for the refusal.
    answer(0, testing::kTypes);
    ASSERT_TRUE(testing::clearText(driver, screen->rateField));
    calculate();
    EXPECT_EQ(bannerText(), "请输入完整信息后再进行计算");
    EXPECT_EQ(transport->count(), 1u);
}

TEST_F(RepaymentCalculatorTest, FieldsTakeDigitsAndPointsOnly) {
    openWithWays();
    struct Case {
        const char* typed;
        bool paste;
        const char* shows;
    };
    // The decimal pad has digits and the point only: anything else comes by a paste.
    for (const Case& c : {Case{"1a2", true, ""}, Case{"12.5", true, "12.5"}, Case{"12.5", false, "12.5"},
                          Case{"12,5", true, ""}, Case{"-3", true, ""}, Case{"七", true, ""}}) {
        SCOPED_TRACE(c.typed);
        // Starting from an empty field, a refused paste must leave it empty; text left from the
        // previous case would hide that.
        ASSERT_TRUE(testing::clearText(driver, screen->amountField));
        const bool taken =
            c.paste ? driver.paste(screen->amountField, c.typed) : driver.type(screen->amountField, c.typed);
        // What the field's filter turns away changes nothing.
        EXPECT_EQ(taken, *c.shows != '\0') << driver.lastRefusal();
        EXPECT_EQ(screen->amountField->text(), c.shows);
    }
    // A deletion puts in no character, and the filter must still let it through.
    ASSERT_TRUE(testing::clearText(driver, screen->amountField));
    ASSERT_TRUE(driver.type(screen->amountField, "12"));
    EXPECT_TRUE(driver.deleteBackward(screen->amountField));
    EXPECT_EQ(screen->amountField->text(), "1");
}

TEST_F(RepaymentCalculatorTest, ShowsTheFiguresAndTheSchedule) {
    openWithWays();
    fill();
    calculate();
    answerLast(schedule(12));
    EXPECT_EQ(result(0), "10000");
    EXPECT_EQ(result(1), "1.25");
    EXPECT_EQ(result(2), "1234.50");
    EXPECT_EQ(result(3), "14814.00");
    ASSERT_EQ(screen->listView->numberOfRowsInSection(0), 12);
    auto third = row(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->num->text(), "3");
    EXPECT_EQ(third->monPay->text(), "1234.50");
    EXPECT_EQ(third->stillPay->text(), "11110.50");
    EXPECT_EQ(third->stillPay->frame(), kit::Rect(190, 5, 100, 30));

    // Amounts in double precision; the monthly rate in per cent to two places.
    struct Case {
        const char* figures;
        const char* rate;
        const char* payment;
        const char* total;
    };
    // Numbers given as text are read as numbers, while null, missing or unreadable ones show as
    // 0.00. The rate is multiplied by 100 and then rounded: 0.00875 becomes 0.875 and shows as
    // 0.88.
    for (const Case& c :
         {Case{R"("monPay": 1234567.89, "monRate": 0.01, "allPay": "14814567.89")", "1.00", "1234567.89",
               "14814567.89"},
          Case{R"("monPay": null, "monRate": "0.0125", "allPay": "x")", "1.25", "0.00", "0.00"},
          Case{R"("monRate": 0.016)", "1.60", "0.00", "0.00"},
          Case{R"("monRate": 0.00875)", "0.88", "0.00", "0.00"},
          Case{R"("monRate": null)", "0.00", "0.00", "0.00"}}) {
        SCOPED_TRACE(c.figures);
        // Calculating again on the same screen sends a new request, so the reply below belongs to
        // this case, and zeros must replace the figures of the case before.
        calculate();
        answerLast(schedule(1, c.figures));
        EXPECT_EQ(result(1), c.rate);
        EXPECT_EQ(result(2), c.payment);
        EXPECT_EQ(result(3), c.total);
    }
}

TEST_F(RepaymentCalculatorTest, TheScheduleAreaFollowsTheRowsUnlessOnePaymentIsDue) {
    struct Case {
        const char* name;
        int way;
        bool days;
        int rows;
        double height;
    };
    // A row is 40 high, so 12 rows take 480 and 3 take 120. The third way or the day mark holds
    // the area at one row, 40, though the reply has 12. An empty schedule takes no height.
    for (const Case& c : {Case{"monthly", 0, false, 12, 480}, Case{"three rows", 1, false, 3, 120},
                          Case{"third way", 2, false, 12, 40}, Case{"days", 0, true, 12, 40},
                          Case{"no rows", 0, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        openWithWays();
        if (c.way > 0) {
            ASSERT_TRUE(driver.openComboBox(screen->wayComboBox));
            ASSERT_TRUE(driver.pickComboRow(screen->wayComboBox, c.way));
        }
        if (c.days) {
            ASSERT_TRUE(driver.tick(screen->check));
        }
        fill();
        calculate();
        answerLast(schedule(c.rows));
        EXPECT_EQ(screen->listView->frame().height(), c.height);
        // The parts below move with the table: for 480 the lower view is 590 high and the content
        // 465 + 480 + 110 + 10 = 1065.
        EXPECT_EQ(screen->downView->frame().height(), c.height + 110);
        EXPECT_EQ(screen->scrollView->contentSize().height, 465 + c.height + 110 + 10);
        // Every case pushes a screen of its own, so this one is taken off and pending work is run
        // out before the next begins.
        navigation->popViewController(false);
        drain();
        transport->abandonPending();
    }
}

TEST_F(RepaymentCalculatorTest, ThreeThousandWaysAndPeriodsShowMakingEachRowAFewTimesAtMost) {
    open();
    // Ids and names run from 1, so row 9 is the way with id 10, which the check after the pick
    // relies on.
    std::string ways;
    for (int i = 1; i <= 3000; ++i)
        ways += (i == 1 ? "" : ",") + kit::format(R"({"id": %d, "name": "方式%d"})", i, i);
    // Each step is one turn of the main loop; the way list and the schedule
    // are as tall as all their rows, so each shows every row at once.
    auto work = kit::testing::workOf("the ways reply",
                                     [&] { answerLast(R"({"error": "-1", "repayments": [)" + ways + "]}"); });
    // A reply of 3,000 rows makes none until the list opens.
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::CellsMade), 0u) << kit::MainLoopTurn::describe(work);
    work = kit::testing::workOf("opening the way list",
                                [&] { ASSERT_TRUE(driver.openComboBox(screen->wayComboBox)); });
    // Each row is made once as it is laid out and once as it is placed: never
    // once per row before it.
    EXPECT_LE(kit::at(work, kit::MainLoopTurn::Work::CellsMade), 2u * 3000)
        << kit::MainLoopTurn::describe(work);
    work = kit::testing::workOf("picking a way",
                                [&] { ASSERT_TRUE(driver.pickComboRow(screen->wayComboBox, 9)); });
    EXPECT_EQ(kit::at(work, kit::MainLoopTurn::Work::CellsMade), 0u) << kit::MainLoopTurn::describe(work);
    EXPECT_EQ(screen->wayComboBox->text(), "方式10");

    fill();
    calculate();
    work = kit::testing::workOf("a schedule of 3000 periods", [&] { answerLast(schedule(3000)); });
    // The schedule is as tall as all its rows: each is made once.
    EXPECT_LE(kit::at(work, kit::MainLoopTurn::Work::CellsMade), 3000u) << kit::MainLoopTurn::describe(work);
    ASSERT_EQ(screen->listView->numberOfRowsInSection(0), 3000);
    // Looked up after the measuring, so cells made by this lookup do not count against the limit
    // above.
    auto last = row(2999);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->num->text(), "3000");
}

TEST_F(RepaymentCalculatorTest, RepliesAreReadByTheirRequestAndBadListsShowNothing) {
    open();
    fill();
    // A ways reply is never a calculation, whenever it comes.
    answer(0, R"({"error": "-1", "repayments": [{"id": 5, "name": "等额本金"}], "monPay": 9, "list": [{}]})");
    EXPECT_EQ(result(2), "");
    calculate();
    EXPECT_EQ(lastSent("repayWay"), "5");
    // The reverse case: a calculation reply with an empty ways list must leave the combo box as it
    // was, and a null schedule counts as no rows.
    answerLast(R"({"error": "-1", "monPay": 100, "list": null, "repayments": []})");
    EXPECT_EQ(result(2), "100.00");
    EXPECT_EQ(screen->listView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->wayComboBox->rows(), std::vector<std::string>{"等额本金"});

    calculate();
    // An error reply shows its message and leaves the earlier figures standing.
    answerLast(R"({"error": "-2", "msg": "利率过高"})");
    EXPECT_EQ(bannerText(), "利率过高");
    EXPECT_EQ(result(2), "100.00");
}

TEST(RepaymentcalculatorCell, LeavesItsLabelsWithoutARecord) {
    auto cell = kit::make<RepaymentcalculatorCell>(kit::TableViewCellStyle::Subtitle,
                                                   RepaymentcalculatorCell::kIdentifier);
    cell->num->setText("x");
    // Layout writes the record's values into the labels. With no record yet, it must neither fail
    // nor wipe the text already there.
    cell->layoutSubviews();
    EXPECT_EQ(cell->num->text(), "x");
    auto record = std::make_shared<RepaymentcalculatorMode>();
    record->num = "7";
    cell->fillCellWithObject(record);
    cell->layoutSubviews();
    EXPECT_EQ(cell->num->text(), "7");
    EXPECT_EQ(cell->num->frame(), kit::Rect(10, 5, 60, 30));
}

}  // namespace
}  // namespace repayment_view_controller_test
}  // namespace mw
