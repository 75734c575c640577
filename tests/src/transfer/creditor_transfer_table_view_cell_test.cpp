#include "transfer/creditor_transfer_table_view_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"

namespace mw {
namespace {

class CreditorTransferCellTest : public kit::testing::TestCase {};

TEST_F(CreditorTransferCellTest, ARowShowsTheAmountsAndTheTimeLeftOrTheDetailButton) {
    struct Case {
        std::string time;
        bool timeShown;
        std::string timeText;
    };
    const std::vector<Case> cases{
        {"2", true, "剩余时间:2"},
        {"25", true, "剩余时间:25"},
        {"0", false, ""},
        {"2", true, "剩余时间:2"},  // a reused row shows its time again
    };
    auto cell = kit::make<CreditorTransferTableViewCell>(kit::TableViewCellStyle::Subtitle, "cate_cell");
    EXPECT_EQ(cell->style(), kit::TableViewCellStyle::Subtitle);
    for (const auto& c : cases) {
        CreditorTransfer transfer;
        transfer.title = "车贷债权转让";
        transfer.principal = 20000000.15;
        transfer.minPrincipal = 9800;
        transfer.currentPrincipal = 9950.25;
        transfer.joinNumStr = "3人";
        transfer.time = c.time;
        cell->fillCellWithObject(transfer);
        EXPECT_EQ(cell->titleLabel->text(), "车贷债权转让");
        EXPECT_EQ(cell->principalLabel->text(), "¥20000000.15");
        EXPECT_EQ(cell->minPrincipalLabel->text(), "¥9800.00");
        EXPECT_EQ(cell->currentPrincipalLabel->text(), "¥9950.25");
        EXPECT_EQ(cell->joinNumLabel->text(), "3人");
        EXPECT_EQ(!cell->timeLabel->hidden, c.timeShown) << c.time;
        EXPECT_EQ(cell->timeLabel->text(), c.timeText) << c.time;
        EXPECT_EQ(cell->detailButton->hidden, c.timeShown) << c.time;
        EXPECT_EQ(cell->detailButton->titleForState(kit::ControlState::Normal), "查看详情");
    }
}

}  // namespace
}  // namespace mw
