/*
 * Checks how an auction card turns one CreditorTransfer into texts, colours and frames. The tests
 * of the card fill a single cell from sample(), and the cell writes its labels only at the next
 * layout, which is why show() pairs the two calls. The time text alone decides between an open
 * auction, an ended one and one without an end. The count abbreviation is tested apart, since the
 * card shows its count in full.
 */
#include "transfer/creditor_transfer_table_view_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "screen/color_tools.h"
#include "screen/main_screen.h"

namespace mw {
namespace creditor_transfer_table_view_cell_test {
namespace {

class CreditorTransferCellTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<CreditorTransferTableViewCell> cell =
        kit::make<CreditorTransferTableViewCell>(kit::TableViewCellStyle::Subtitle, "cate_cell0");

    void show(const CreditorTransfer& transfer) {
        cell->fillCellWithObject(transfer);
        // Without this the labels would still hold what the last layout wrote.
        cell->layoutIfNeeded();
    }
    std::string buttonTitle() const { return cell->tenderBtn->titleForState(kit::ControlState::Normal); }
};

// Only the time varies between cards. The fixed amounts need double precision (20000000.15) or
// padding to two decimals (9800 shows as ¥9800.00).
CreditorTransfer sample(const std::string& time) {
    CreditorTransfer transfer;
    transfer.title = "车贷债权转让";
    transfer.principal = 20000000.15;
    transfer.minPrincipal = 9800;
    transfer.currentPrincipal = 9950.25;
    transfer.joinNumStr = "12345";
    transfer.time = time;
    return transfer;
}

TEST_F(CreditorTransferCellTest, ACardShowsTheFiguresAndTheTimeLeftOrTheDetailButton) {
    struct Case {
        std::string time;
        std::string timeText;
        std::string button;
        kit::Color buttonColor;
    };
    const kit::Color red = ColorTools::colorWithHexString("#e34f4f");
    // All cases run on the same cell, so their order matters: the third must bring back the red
    // button and the time label that "0" had just hidden.
    const std::vector<Case> cases{
        {"0天5时2分", "剩余时间:0天5时2分", "立即竞拍", red},
        {"0", "", "查看详情", kit::Color::lightGrayColor()},
        // A reused card bound to an open auction again.
        {"1天0时0分", "剩余时间:1天0时0分", "立即竞拍", red},
        // No end in the reply: no time, the button as for an open auction.
        {"", "", "立即竞拍", red},
    };
    for (const auto& c : cases) {
        show(sample(c.time));
        EXPECT_EQ(cell->titleLabel->text(), "车贷债权转让");
        // Exact amounts: single precision would show 20000000.00.
        EXPECT_EQ(cell->principalLabelValue->text(), "¥20000000.15");
        EXPECT_EQ(cell->minPrincipalLabelValue->text(), "¥9800.00");
        EXPECT_EQ(cell->currentPrincipalLabelValue->text(), "¥9950.25");
        // The number of bids as it came, not abbreviated.
        EXPECT_EQ(cell->bidNumStrLabel->text(), "12345");
        EXPECT_EQ(cell->timeLabel->text(), c.timeText) << c.time;
        EXPECT_EQ(cell->timeLabel->hidden, c.timeText.empty()) << c.time;
        EXPECT_EQ(buttonTitle(), c.button) << c.time;
        EXPECT_EQ(cell->tenderBtn->backgroundColor, c.buttonColor) << c.time;
    }
}

TEST_F(CreditorTransferCellTest, TheCardWaitsForItsLayoutAndLaysOutOverTheScreenWidth) {
    cell->fillCellWithObject(sample("0天1时0分"));
    EXPECT_EQ(cell->titleLabel->text(), "");  // shown at the next layout
    cell->layoutIfNeeded();
    const double w = mainScreenSize().width;
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect(20, 5, w - 45, 30));
    EXPECT_EQ(cell->principalLabel->text(), "待收本金");
    EXPECT_EQ(cell->currentPrincipalLabel->text(), "当前最高价");
    // The figures stand in columns of w / 4 with 2 free at either side: at w = 320 the fourth
    // starts at 240 + 2 = 242 and is 80 - 4 = 76 wide.
    EXPECT_EQ(cell->bidNumLabel->frame(), kit::Rect(3 * w / 4 + 2, 40, w / 4 - 4, 14));
    EXPECT_EQ(cell->minPrincipalLabelValue->frame(), kit::Rect(w / 4 + 2, 57, w / 4 - 4, 14));
    EXPECT_EQ(cell->timeLabel->frame(), kit::Rect(w - 200, 86, 180, 15));
    EXPECT_EQ(cell->tenderBtn->frame(), kit::Rect(45, 126, w - 100, 35));
    EXPECT_EQ(cell->tenderBtn->superview(), cell->contentView());
    // Declared, never built.
    EXPECT_EQ(cell->contentLabel, nullptr);
    EXPECT_EQ(cell->highqualityImg, nullptr);
}

// 12345 is 1.2345 times 万 and keeps one decimal. The bound itself is abbreviated, with its zero
// kept.
TEST_F(CreditorTransferCellTest, ReplyCountAbbreviatesFromTenThousand) {
    EXPECT_EQ(CreditorTransferTableViewCell::replyCount("12345"), "1.2万");
    EXPECT_EQ(CreditorTransferTableViewCell::replyCount("9999"), "9999");
    EXPECT_EQ(CreditorTransferTableViewCell::replyCount("10000"), "1.0万");
}

}  // namespace
}  // namespace creditor_transfer_table_view_cell_test
}  // namespace mw
