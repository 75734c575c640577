/*
 * Turns server rows written as JSON into records, hands each record to a table cell and reads the
 * labels back, so conversion and display are checked together. The fixture fixes a 375 by 667
 * screen and the GMT+8 zone, since the expected frames belong to that width and the expected times
 * to that zone. Each test makes its own cell and fills it through setRecord; no table, controller
 * or network takes part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/fund_record.h"
#include "account/fund_record_table_view_cell.h"
#include "kit/foundation/date_format.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/text_metrics.h"

namespace mw {
namespace fund_record_row_test {
namespace {

using Json = kit::Json;

// 2 July 2024 15:30:00 at GMT+0800.
constexpr long long kJul02At1530 = 1719905400000;

FundRecord record(const Json& row) {
    return FundRecord::fromRecord(kit::Value(row));
}

class FundRecordRowTest : public kit::testing::TestCase {
  protected:
    // The size is set after the reset and before a test body makes its first cell, because the
    // frames expected below hold for this screen.
    FundRecordRowTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setMainScreenSize({375, 667});
    }
    // The application is shared and outlives the fixture, so it is reset on the way out as well as
    // on the way in.
    ~FundRecordRowTest() override { kit::Application::shared().reset(); }

    static std::shared_ptr<FundRecordTableViewCell> makeCell() {
        return kit::make<FundRecordTableViewCell>(kit::TableViewCellStyle::Default, "cellid0");
    }

    // As a member it is set before the constructor's body runs and released after the
    // destructor's, so records are converted in GMT+8 for the whole test.
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
};

TEST_F(FundRecordRowTest, ARowFillsEveryFieldInDoublePrecision) {
    // 2^24 + 1: a single-precision read would give 2^24.
    const Json row = {{"amount", 16777217},    {"type", 2},
                      {"name", "提现"},        {"time", {{"time", kJul02At1530}}},
                      {"balance", "16777217"}, {"user_balance", 16777217.5},
                      {"freeze", 0.1},         {"recieve_amount", 16777217}};
    const FundRecord filled = record(row);
    EXPECT_EQ(filled.amount, 16777217.0);
    // The balance was sent as text and reads to the same number as the amount sent as an integer.
    EXPECT_EQ(filled.balance, 16777217.0);
    EXPECT_EQ(filled.userBalance, 16777217.5);
    EXPECT_EQ(filled.freeze, 0.1);
    EXPECT_EQ(filled.recieveAmount, 16777217.0);
    EXPECT_EQ(filled.type, 2);
    EXPECT_EQ(filled.name, "提现");
    // The afternoon on the 24-hour clock.
    EXPECT_EQ(filled.time, "07-02 15:30:00");
    // Year and month of the same instant, without the day.
    EXPECT_EQ(filled.time1, "2024年07月");

    auto cell = makeCell();
    cell->setRecord(filled);
    EXPECT_EQ(cell->moneyLabel->text(), "- 16777217.00元");
}

// The sign by type; another type shows no amount, a row without a time an
// empty time; a reused row keeps nothing of the record before.
TEST_F(FundRecordRowTest, EachTypeItsAmountAndANullTimeNoTime) {
    struct Case {
        Json type;
        Json time;
        const char* money;
        const char* time_;
    };
    const Json at = {{"time", kJul02At1530}};
    // A type sent as the text "4" acts like the number 4, while a null type counts as unknown and
    // leaves the amount empty although 1500 was sent. The last row's time is an object without an
    // inner time and shows the same empty text as a null one.
    const Case cases[] = {
        {1, at, "+ 1500.00元", "07-02 15:30:00"},
        {2, at, "- 1500.00元", "07-02 15:30:00"},
        {3, nullptr, "1500.00元", ""},
        {4, at, "1500.00元", "07-02 15:30:00"},
        {"4", at, "1500.00元", "07-02 15:30:00"},
        {5, at, "", "07-02 15:30:00"},
        {0, nullptr, "", ""},
        {nullptr, at, "", "07-02 15:30:00"},
        {-2, Json::object(), "", ""},
    };
    // One cell serves the cases in this order, and the order matters: type 3 with a null time
    // follows a row that showed a time, and type 5 follows one that showed 1500.00元, so text left
    // behind would fail the comparison.
    auto cell = makeCell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.dump() + " " + c.time.dump());
        const FundRecord filled =
            record({{"amount", 1500}, {"type", c.type}, {"name", "变动"}, {"time", c.time}});
        if (c.time.is_null()) {
            EXPECT_EQ(filled.time1, "");
        }
        cell->setRecord(filled);
        EXPECT_EQ(cell->moneyLabel->text(), c.money);
        EXPECT_EQ(cell->wayLabel->text(), "变动");
        EXPECT_EQ(cell->timeLabel->text(), c.time_);
    }
}

TEST_F(FundRecordRowTest, TheLabelsLieOnTheCellByTheScreensWidth) {
    auto cell = makeCell();
    struct Line {
        std::shared_ptr<kit::Label> label;
        kit::Rect frame;
        kit::Font font;
        kit::TextAlignment alignment;
        kit::Color color;
    };
    // The frames fit together on the 375-point screen: the amount starts at 375 - 130 = 245 and
    // ends at 345, and the description fills the 235 points from 10 to 245, so the two meet
    // without overlapping.
    const Line lines[] = {
        {cell->moneyLabel, kit::Rect(245, 8, 100, 20), kit::Font::boldSystemFont(14),
         kit::TextAlignment::Right, kit::Color::grayColor()},
        {cell->wayLabel, kit::Rect(10, 8, 235, 20), kit::Font::boldSystemFont(14), kit::TextAlignment::Left,
         kit::Color::blackColor()},
        {cell->timeLabel, kit::Rect(10, 40, 120, 15), kit::Font::boldSystemFont(12), kit::TextAlignment::Left,
         kit::Color::grayColor()},
    };
    for (const Line& line : lines) {
        ASSERT_NE(line.label, nullptr);
        EXPECT_EQ(line.label->superview().get(), cell.get());
        EXPECT_EQ(line.label->frame(), line.frame);
        EXPECT_EQ(line.label->font(), line.font);
        EXPECT_EQ(line.label->textAlignment, line.alignment);
        EXPECT_EQ(line.label->textColor, line.color);
    }
}

// A long amount shrinks its font into the label's 100 points; a long
// description keeps its size and is cut.
TEST_F(FundRecordRowTest, ALongAmountShrinksALongDescriptionIsCut) {
    auto cell = makeCell();
    cell->setRecord(
        record({{"amount", 123456789012.5},
                {"type", 1},
                {"name", "上海浦东新区张江高科技园区某某某某投资管理有限公司借款标第十八期回款本金"},
                {"time", nullptr}}));
    EXPECT_EQ(cell->moneyLabel->text(), "+ 123456789012.50元");
    // Measured in the label's own font, the text must really be wider than 100, otherwise the
    // shrink setting would be checked on an amount that fits anyway.
    EXPECT_GT(kit::textWidth(cell->moneyLabel->text(), cell->moneyLabel->font()), 100);
    EXPECT_EQ(cell->moneyLabel->frame().width(), 100);
    EXPECT_TRUE(cell->moneyLabel->adjustsFontSizeToFitWidth);
    EXPECT_EQ(cell->moneyLabel->numberOfLines(), 1);

    // The same precondition for the description: it has to overflow its label for the truncation
    // to have a meaning.
    EXPECT_GT(kit::textWidth(cell->wayLabel->text(), cell->wayLabel->font()),
              cell->wayLabel->frame().width());
    EXPECT_FALSE(cell->wayLabel->adjustsFontSizeToFitWidth);
    EXPECT_EQ(cell->wayLabel->numberOfLines(), 1);
    EXPECT_EQ(cell->wayLabel->lineBreakMode(), kit::LineBreak::TruncatingTail);
}

}  // namespace
}  // namespace fund_record_row_test
}  // namespace mw
