/*
 * Checks how a list item's JSON becomes a bid record, and how a card then shows that record. Each
 * test but the one on period units starts from JSON text, which bidFrom parses and hands to
 * Investment::fromListItem. The card tests pass the record on through cardFor and read the labels,
 * button and bar back. The record holds plain figures and text; grouping, rounding, unit words and
 * the fallback repayment tag show up on the card.
 */
#include "screen/investment.h"

#include <gtest/gtest.h>

#include "home/bid_info_cell.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace investment_test {
namespace {

std::shared_ptr<Investment> bidFrom(const char* itemJson) {
    const kit::Json item = kit::parseJson(itemJson);
    return Investment::fromListItem(kit::Value(item));
}

TEST(InvestmentTest, AListItemBecomesARecordInDoublePrecision) {
    auto bid = bidFrom(R"({"title": "车贷周转", "loan_schedule": "45.5", "amount": "12345678.91",
        "apr": 12.5, "period": 6, "period_unit": "0", "id": "9001", "repay_name": "按月付息",
        "time": {"time": 1700000000000}, "has_invested_amount": "5000000.5"})");
    EXPECT_EQ(bid->title, "车贷周转");
    EXPECT_EQ(bid->progressStr, "45.5");
    EXPECT_EQ(bid->progress, 45.5);
    // A float steps by whole units at this size and would give 12345679.
    EXPECT_EQ(bid->amount, 12345678.91);  // exact: not cut to single precision
    EXPECT_EQ(bid->rate, 12.5);
    // The item gives the number 6 and the record holds its text.
    EXPECT_EQ(bid->time, "6");
    EXPECT_EQ(bid->unitstr, "0");
    EXPECT_EQ(bid->borrowId, "9001");
    EXPECT_EQ(bid->repayTypeStr, "按月付息");
    // The whole member is kept as JSON, with the number still inside its object.
    EXPECT_EQ(bid->createBidTime, kit::parseJson(R"({"time": 1700000000000})"));
    EXPECT_EQ(bid->investedMoney, 5000000.5);
    // An exact comparison works because both sides subtract the same two doubles.
    EXPECT_EQ(bid->surplusMoney, 12345678.91 - 5000000.5);
    EXPECT_FALSE(bid->isFullySubscribed());
}

TEST(InvestmentTest, BadMembersReadAsEmptyOrZero) {
    struct Case {
        const char* item;
        const char* title;
        const char* time;
        const char* unit;
        const char* id;
        double amount;
        double progress;
    };
    // A number where text is expected becomes its digits, while null, an array or an object
    // becomes empty text. As a figure, "abc" gives 0, true gives 1, and "120.5%" gives its leading
    // 120.5, which is not capped at 100.
    const Case cases[] = {
        {R"({})", "", "", "", "", 0, 0},
        {R"({"title": null, "period": null, "period_unit": null, "id": null, "amount": null,
             "loan_schedule": null})",
         "", "", "", "", 0, 0},
        {R"({"title": 5, "period": "12", "id": 77, "amount": "abc", "loan_schedule": "100"})", "5", "12", "",
         "77", 0, 100},
        {R"({"title": ["x"], "period": {"a": 1}, "amount": true, "loan_schedule": "120.5%"})", "", "", "", "",
         1, 120.5},
        {R"({"amount": "5000.00", "has_invested_amount": "6000"})", "", "", "", "", 5000, 0},
    };
    for (const auto& c : cases) {
        auto bid = bidFrom(c.item);
        EXPECT_EQ(bid->title, c.title) << c.item;
        EXPECT_EQ(bid->time, c.time) << c.item;
        EXPECT_EQ(bid->unitstr, c.unit) << c.item;
        EXPECT_EQ(bid->borrowId, c.id) << c.item;
        EXPECT_EQ(bid->amount, c.amount) << c.item;
        EXPECT_EQ(bid->progress, c.progress) << c.item;
        EXPECT_EQ(bid->surplusMoney, bid->amount - bid->investedMoney) << c.item;
    }
    // An oversubscribed bid has a negative surplus, 5000 - 6000, and is not raised to zero.
    EXPECT_EQ(bidFrom(R"({"amount": "5000", "has_invested_amount": "6000"})")->surplusMoney, -1000);
}

TEST(InvestmentTest, PeriodUnits) {
    EXPECT_EQ(periodUnitText("0"), "个月");
    EXPECT_EQ(periodUnitText("-1"), "年");
    // "00" falls to days although its number equals that of "0": the unit is matched as text.
    for (const char* other : {"1", "", "day", "00"}) EXPECT_EQ(periodUnitText(other), "天") << other;
}

class BidInfoCellTest : public kit::testing::TestCase {
  protected:
    // The shared application outlives a single test, so it is reset on both sides of each one.
    BidInfoCellTest() { kit::Application::shared().reset(); }
    ~BidInfoCellTest() override { kit::Application::shared().reset(); }

    // Follows the order in which a table would fill a card: frame, model, contents, layout. The
    // frame comes before layoutSubviews because the title's limit and the button's place are
    // checked against its width and height.
    std::shared_ptr<BidInfoCell> cardFor(const std::shared_ptr<Investment>& bid) {
        auto cell = kit::make<BidInfoCell>(kit::TableViewCellStyle::Default, "bid");
        cell->setFrame(kit::Rect(0, 0, 375, BidInfoCell::kRowHeight));
        cell->investmentModel = bid;
        cell->setContentCell(*bid);
        cell->layoutSubviews();
        return cell;
    }
};

TEST_F(BidInfoCellTest, ShowsTheBidsFigures) {
    struct Case {
        const char* item;
        const char* surplus;
        const char* term;
        const char* rate;
        const char* total;
        const char* tag;
    };
    // Money drops its fraction, so 1234567.89 shows as 1,234,567, while the rate is rounded to one
    // decimal, so 9.96 shows as 10.0%. A missing repay_name falls back to 先息后本, and the second row
    // shows the minus sign after the currency sign.
    const Case cases[] = {
        {R"({"amount": "1234567.89", "apr": "12.5", "period": "6", "period_unit": "0", "repay_name": "等额本息"})",
         "￥1,234,567", "6个月", "12.5%", "￥1,234,567", "等额本息"},
        {R"({"amount": "5000", "has_invested_amount": "6000", "apr": 8, "period": 1, "period_unit": "-1"})",
         "￥-1,000", "1年", "8.0%", "￥5,000", "先息后本"},
        {R"({"amount": 300, "apr": "9.96", "period": "30", "period_unit": "2"})", "￥300", "30天", "10.0%",
         "￥300", "先息后本"},
        {R"({"amount": 300, "period": "30"})", "￥300", "30天", "0.0%", "￥300",
         "先息后本"},  // no unit: days
    };
    for (const auto& c : cases) {
        auto cell = cardFor(bidFrom(c.item));
        // Stops the test here when there is no text, since the next line dereferences it.
        ASSERT_TRUE(cell->surplusMoneyL->attributedText()) << c.item;
        EXPECT_EQ(cell->surplusMoneyL->attributedText()->string(), c.surplus) << c.item;
        EXPECT_EQ(cell->deadlineL->attributedText()->string(), c.term) << c.item;
        EXPECT_EQ(cell->yearInterestL->attributedText()->string(), c.rate) << c.item;
        EXPECT_EQ(cell->allMoneyL->text(), c.total) << c.item;
        EXPECT_EQ(cell->repaymentL->text(), c.tag) << c.item;
    }
}

TEST_F(BidInfoCellTest, TheFiguresAreLargeAndTheirSignsAndUnitsAreNot) {
    auto cell = cardFor(bidFrom(R"({"amount": "2500", "apr": "12.5", "period": "12", "period_unit": "0"})"));
    // Index 0 is the currency sign and 5 the last digit. No font at an index means the string sets
    // none there.
    const auto& money = *cell->surplusMoneyL->attributedText();  // "￥2,500"
    EXPECT_EQ(money.fontAt(0), std::nullopt);
    EXPECT_EQ(money.fontAt(1), kit::Font::systemFont(20));
    EXPECT_EQ(money.colorAt(5), kit::Color::rgb(231, 46, 60));
    // Index 1 is the digit 2, and index 2 is the first character of the unit.
    const auto& term = *cell->deadlineL->attributedText();  // "12个月"
    EXPECT_EQ(term.fontAt(1), kit::Font::systemFont(20));
    EXPECT_EQ(term.fontAt(2), std::nullopt);
    // Index 3 is the 5 after the point and index 4 the percent sign.
    const auto& rate = *cell->yearInterestL->attributedText();  // "12.5%"
    EXPECT_EQ(rate.fontAt(3), kit::Font::systemFont(20));
    EXPECT_EQ(rate.fontAt(4), std::nullopt);
}

TEST_F(BidInfoCellTest, AFullBidsButtonIsGreyAndTakesNoTouchesAndReuseRestoresIt) {
    auto cell = cardFor(bidFrom(R"({"loan_schedule": "100"})"));
    EXPECT_EQ(cell->investBtn->currentTitle(), "已结束");
    EXPECT_EQ(cell->investBtn->backgroundColor, kit::Color::rgb(193, 198, 218));
    EXPECT_FALSE(cell->investBtn->userInteractionEnabled);
    EXPECT_EQ(cell->progressView->progress(), 1.0);

    // The same card reused for an open bid.
    auto open = bidFrom(R"({"loan_schedule": "99.9", "title": "短"})");
    // Skips cardFor, so what the full bid left on the card is still there when the open bid is
    // set.
    cell->investmentModel = open;
    cell->setContentCell(*open);
    EXPECT_EQ(cell->investBtn->currentTitle(), "立即投资");
    EXPECT_EQ(cell->investBtn->backgroundColor, kit::Color::rgb(215, 0, 41));
    // Title, colour and touches must all be written for an open bid too, or a reused card would
    // stay grey and dead.
    EXPECT_TRUE(cell->investBtn->userInteractionEnabled);
    // Its bar stops short of reading "100%".
    EXPECT_DOUBLE_EQ(cell->progressView->progress(), 0.99);
    // 99.9 is cut down to 99; rounding to the nearest would announce a full bid that still takes
    // money.
    EXPECT_EQ(cell->progressView->popUpLabel()->text(), "99%");
    EXPECT_EQ(cell->investBtn->frame().maxY(), BidInfoCell::kRowHeight);
}

TEST_F(BidInfoCellTest, TheTitleTakesTheWidthOfItsTextUpToALimit) {
    auto shortTitle = cardFor(bidFrom(R"({"title": "短标"})"));
    // The expected width is 2 x 15 = 30, with one point left for how the font measures.
    EXPECT_NEAR(shortTitle->bidNameL->frame().width(), 30, 1);  // two full-width characters at 15 pt
    auto longTitle = cardFor(bidFrom(R"({"title": "一个非常非常非常非常非常长的借款标题名称"})"));
    // Twenty characters at 15 pt would need about 300, more than the 255 allowed.
    EXPECT_EQ(longTitle->bidNameL->frame().width(), 375 - 120);
    EXPECT_EQ(longTitle->bidNameL->frame().x(), 10);
}

}  // namespace
}  // namespace investment_test
}  // namespace mw
