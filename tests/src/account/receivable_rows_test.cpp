// The receivable record as the receivables list reads it, and the two rows of
// the receivables and completed lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/collection.h"
#include "account/completed_financial_cell.h"
#include "account/receiving_money_cell.h"
#include "kit/foundation/format.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/color_tools.h"

namespace mw {
namespace receivable_rows_test {
namespace {

using Json = kit::Json;

// Keys left out of the row stay absent, so a case can also show what the record makes of a missing
// value.
Collection read(const Json& row) {
    return Collection::fromRecord(kit::Value(row));
}

// No row sends bidAmount: the record works it out as the amount receivable less the amount
// received, for example 1000.50 - 200.25 = 800.25.
TEST(CollectionRecordTest, AmountsStillToComeAreExactToTheCent) {
    struct Case {
        // Held as Json and not as double, so that a case can send the same key as a number, as
        // text or as null.
        Json receiving, received;
        const char* shown;
    };
    // Null and text that is not a number both count as 0. So 1000 less null shows 1000.00, and
    // "一千" less 200.25 shows -200.25: a negative result is kept and not raised to zero.
    const Case cases[] = {
        {1000.50, 200.25, "￥800.25"},
        {"1000.50", "200.25", "￥800.25"},
        // Single precision would show 20000000.00 here.
        {"20000000.15", 0.1, "￥20000000.05"},
        {1000, nullptr, "￥1000.00"},
        {"一千", 200.25, "￥-200.25"},
    };
    for (const Case& c : cases) {
        const Collection record =
            read({{"receiving_amount", c.receiving}, {"has_received_amount", c.received}});
        // Compared as text with two decimals, because values such as 0.1 have no exact binary form
        // and the raw difference can be off far behind the cent.
        EXPECT_EQ(kit::format("￥%.2f", record.bidAmount), c.shown) << c.receiving << " " << c.received;
        EXPECT_DOUBLE_EQ(record.bidAmount, record.receivingAmount - record.hasReceivedAmount);
    }
}

TEST(CollectionRecordTest, EachKeyFillsItsFieldAndBadValuesReadEmpty) {
    // The type of the field decides, not the type sent: the text "-1" becomes the integer -1,
    // while the number 3 becomes the text "3".
    const Collection full = read({{"title", "车辆抵押短期周转"},
                                  {"transfer_status", "-1"},
                                  {"has_payback_period", 3},
                                  {"overdue_payback_period", "1"},
                                  {"period_unit", 1},
                                  {"bid_id", "2003"},
                                  {"id", 3103},
                                  {"name", "wang_fang"},
                                  {"is_sec_bid", true},
                                  {"period", 6},
                                  {"totalNum", 9}});
    EXPECT_EQ(full.title, "车辆抵押短期周转");
    EXPECT_EQ(full.transferStatus, -1);
    EXPECT_EQ(full.hasPaybackPeriod, "3");
    EXPECT_EQ(full.overduePaybackPeriod, "1");
    EXPECT_EQ(full.periodUnit, 1);
    // The two ids are easily mixed up: bid_id fills bidId, and the row's plain id fills investId.
    EXPECT_EQ(full.bidId, 2003);
    EXPECT_EQ(full.investId, 3103);
    EXPECT_EQ(full.name, "wang_fang");
    EXPECT_TRUE(full.isSecBid);
    EXPECT_EQ(full.period, 6);
    // A row's count is not the record's.
    EXPECT_EQ(full.totalNum, "");

    // A value of the wrong kind reads as the empty value of its field, which is "", 0 or false,
    // and must not make the whole record fail.
    const Collection odd = read({{"title", nullptr},
                                 {"transfer_status", Json::array()},
                                 {"name", Json::object()},
                                 {"bid_id", nullptr},
                                 {"is_sec_bid", "x"},
                                 {"receiving_amount", Json::array()}});
    EXPECT_EQ(odd.title, "");
    EXPECT_EQ(odd.transferStatus, 0);
    EXPECT_EQ(odd.name, "");
    EXPECT_EQ(odd.bidId, 0);
    EXPECT_FALSE(odd.isSecBid);
    // The amount receivable is an array and the amount received is absent. Both count as 0, and so
    // does their difference.
    EXPECT_EQ(odd.bidAmount, 0);
}

// Reset on both sides of a test, because the screen size set on the shared application would
// otherwise carry over into the next one.
class ReceivableRowsTest : public kit::testing::TestCase {
  protected:
    ReceivableRowsTest() { kit::Application::shared().reset(); }
    ~ReceivableRowsTest() override { kit::Application::shared().reset(); }
};

TEST_F(ReceivableRowsTest, TheReceivingRowPlacesItsButtonsByTheScreenWidth) {
    const kit::Color green = ColorTools::colorWithHexString("#18b15f");
    for (const double width : {320.0, 414.0}) {
        SCOPED_TRACE(width);
        // Set before the cell is made, because the button frames checked below are measured from
        // the screen's width.
        kit::Application::shared().setMainScreenSize({width, 736});
        auto cell = kit::make<ReceivingMoneyCell>(kit::TableViewCellStyle::Default, "cellid0");
        EXPECT_EQ(cell->titleLabel->frame(), kit::Rect(5, 5, cell->frame().width(), 20));
        EXPECT_EQ(cell->stateLabel->frame(), kit::Rect(10, 35, 40, 20));
        // Both buttons keep their distance from the right edge. At 320 they start at 260 and 285,
        // at 414 they start at 354 and 379. The title follows the cell's own width instead, and
        // the state and money labels do not move.
        EXPECT_EQ(cell->expandBtn->frame(), kit::Rect(width - 60, 17.5, 60, 30));
        EXPECT_EQ(cell->moreBtn->frame(), kit::Rect(width - 35, 35, 20, 20));
        EXPECT_EQ(cell->moneyLabel->frame(), kit::Rect(65, 35, 200, 20));
    }
    // The screen is still 414 wide from the last round, but nothing checked from here on depends
    // on the width.
    auto cell = kit::make<ReceivingMoneyCell>(kit::TableViewCellStyle::Default, "cellid0");
    EXPECT_EQ(cell->titleLabel->font(), kit::Font::boldSystemFont(14));
    EXPECT_EQ(cell->stateLabel->font(), kit::Font::systemFont(10));
    EXPECT_EQ(cell->stateLabel->textColor, kit::Color::whiteColor());
    EXPECT_EQ(cell->stateLabel->textAlignment, kit::TextAlignment::Center);
    EXPECT_EQ(cell->stateLabel->backgroundColor, green);
    EXPECT_EQ(cell->moneyLabel->font(), kit::Font::boldSystemFont(13));
    EXPECT_EQ(cell->moneyLabel->textColor, kit::Color::grayColor());
    EXPECT_EQ(cell->expandBtn->layer.borderWidth, 0.8);
    EXPECT_EQ(cell->expandBtn->layer.borderColor, kit::Color::whiteColor());
    EXPECT_EQ(cell->expandBtn->currentImage()->name(), "financial_expand_normal");
    // The image follows the selected state at once, with no layout pass in between.
    cell->expandBtn->setSelected(true);
    EXPECT_EQ(cell->expandBtn->currentImage()->name(), "financial_expand_selected");
    cell->moreBtn->setSelected(true);
    EXPECT_EQ(cell->moreBtn->currentImage()->name(), "account_more");
    EXPECT_EQ(cell->className(), "ReceivingMoneyCell");

    // Every layout pass paints the expand button green again.
    cell->expandBtn->backgroundColor = kit::Color::whiteColor();
    // Called directly, so the pass runs whether or not the cell has been marked as needing layout.
    // A colour set from outside lasts only until then.
    cell->layoutSubviews();
    EXPECT_EQ(cell->expandBtn->backgroundColor, green);
}

// The state badge takes the frame that the receiving row gives its state label, but it is an
// image. The type badge covers 65 to 85, so the amount starts at 100 here and not at 65.
TEST_F(ReceivableRowsTest, TheCompletedRowLeavesItsBadgesToTheList) {
    auto cell = kit::make<CompletedFinancialCell>(kit::TableViewCellStyle::Default, "cellid0");
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect(5, 5, cell->frame().width(), 20));
    EXPECT_EQ(cell->stateImg->frame(), kit::Rect(10, 35, 40, 20));
    EXPECT_EQ(cell->typeImg->frame(), kit::Rect(65, 35, 20, 20));
    EXPECT_EQ(cell->moneyLabel->frame(), kit::Rect(100, 35, 200, 20));
    EXPECT_EQ(cell->titleLabel->font(), kit::Font::boldSystemFont(14));
    EXPECT_EQ(cell->moneyLabel->font(), kit::Font::boldSystemFont(13));
    EXPECT_EQ(cell->moneyLabel->textColor, kit::Color::grayColor());
    // Both images are null in a new cell, so a row shows no badge until the list sets one.
    EXPECT_EQ(cell->stateImg->image, nullptr);
    EXPECT_EQ(cell->typeImg->image, nullptr);
}

}  // namespace
}  // namespace receivable_rows_test
}  // namespace mw
