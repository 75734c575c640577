/*
 * Checks the parts that the bid lists are built from without opening a list page: the cells as
 * constructed, the helpers that turn figures into texts and picture names, and the records read
 * from JSON rows. The cell tests are tables of cases compared through a common base class, so a
 * case holds just the values in which the cells differ. The record tests feed one JSON row to
 * several readers and compare which keys each takes and how it converts them. The fixture supplies
 * a server address, because relative picture paths are completed with it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "borrow/auditing.h"
#include "borrow/auditing_table_view_cell.h"
#include "borrow/bid_list_texts.h"
#include "borrow/payment.h"
#include "borrow/payment_table_view_cell.h"
#include "borrow/repayment_loan_cell.h"
#include "borrow/successfully.h"
#include "borrow/successfully_table_view_cell.h"
#include "borrow/tender_table_view_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/image.h"
#include "screen/auditing_loan_cell.h"
#include "screen/tender.h"

namespace mw {
namespace bid_list_rows_test {
namespace {

using Texts = std::vector<std::string>;

// The fixed captions a row shows, in the order it adds them.
Texts captionsOf(kit::TableViewCell& cell) {
    // Walks the subviews in the order they were added and skips those without text. On a cell that
    // has not been filled, the value labels are still empty, so what remains are the fixed
    // captions; on a filled cell the values would be mixed in.
    Texts captions;
    for (const auto& view : cell.contentView()->subviews()) {
        const std::string text = kit::testing::Driver::textOf(*view);
        if (!text.empty()) captions.push_back(text);
    }
    return captions;
}

class BidListRowsTest : public kit::testing::TestCase {
  protected:
    // Without a known address, the expected full picture addresses in the record tests could not
    // be compared.
    BidListRowsTest() { kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test"); }
};

TEST_F(BidListRowsTest, MaterialsRowsDifferInTheFirstCaptionAndTheProgressLabel) {
    // Holds what varies between the three cells: the captions and the progress label's frame, font
    // size and alignment. The frames and fonts written out in the loop are the same for all three.
    struct Case {
        const char* what;
        std::shared_ptr<BidMaterialsCell> cell;
        Texts captions;
        kit::Rect progress;
        double fontSize;
        kit::TextAlignment alignment;
    };
    const std::vector<Case> cases{
        {"under audit",
         kit::make<AuditingTableViewCell>(kit::TableViewCellStyle::Default, "cellid"),
         {"需提交资料:", "未通过资料:"},
         kit::Rect(255, 24, 30, 15),
         10,
         kit::TextAlignment::Natural},
        {"waiting",
         kit::make<TenderTableViewCell>(kit::TableViewCellStyle::Default, "cellid"),
         {"需提交资料:", "未通过资料:"},
         kit::Rect(252, 24, 30, 15),
         10,
         kit::TextAlignment::Natural},
        {"full-scale",
         kit::make<AuditingLoanCell>(kit::TableViewCellStyle::Default, "cellid"),
         {"未提交资料:", "未通过资料:"},
         kit::Rect(251, 24, 28, 15),
         9,
         kit::TextAlignment::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BidMaterialsCell& row = *c.cell;
        // A new row shows its captions only.
        EXPECT_EQ(captionsOf(row), c.captions);
        EXPECT_EQ(row.reuseIdentifier(), "cellid");
        EXPECT_EQ(row.titleLabel->frame(), kit::Rect(5, 5, 200, 20));
        EXPECT_EQ(row.titleLabel->font(), kit::Font::boldSystemFont(14));
        EXPECT_EQ(row.typeView->frame(), kit::Rect(195, 5, 20, 20));
        EXPECT_EQ(row.nopostLabel->frame(), kit::Rect(80, 32, 20, 20));
        EXPECT_EQ(row.nopassLabel->frame(), kit::Rect(195, 32, 200, 20));
        EXPECT_EQ(row.nopassLabel->font(), kit::Font::boldSystemFont(13));
        EXPECT_EQ(row.roundimgView->frame(), kit::Rect(250, 17, 30, 30));
        // Both pictures stay null until a bid is put into the row.
        EXPECT_EQ(row.roundimgView->image, nullptr);
        EXPECT_EQ(row.typeView->image, nullptr);
        // The label lies over the round picture, which covers x 250 to 280 and y 17 to 47. Its x,
        // width, font size and alignment vary per cell, while its top at 24, its height of 15 and
        // the white text are common.
        EXPECT_EQ(row.progressLabel->frame(), c.progress);
        EXPECT_EQ(row.progressLabel->font(), kit::Font::systemFont(c.fontSize));
        EXPECT_EQ(row.progressLabel->textAlignment, c.alignment);
        EXPECT_EQ(row.progressLabel->textColor, kit::Color::whiteColor());
    }
}

TEST_F(BidListRowsTest, AmountRowsDifferInWidthsPlacesAndNames) {
    const auto successful = kit::make<SuccessfullyTableViewCell>(kit::TableViewCellStyle::Default, "cellid");
    const auto repaying = kit::make<PaymentTableViewCell>(kit::TableViewCellStyle::Default, "cellid");
    const auto repayment = kit::make<RepaymentLoanCell>(kit::TableViewCellStyle::Default, "cellid");
    // Two of the three cells stretch their title over the row's own width, so the expected value
    // is taken from a built cell and not written as a number. The check on the next line makes
    // sure that this width can be told apart from the fixed 180 of the third.
    const double rowWidth = repaying->bounds().width();
    ASSERT_GT(rowWidth, 180);
    struct Case {
        const char* what;
        std::shared_ptr<BidAmountCell> cell;
        // These three views are passed in per case because the cells hold them under different
        // names, for example statusView in two of them and LoanView in the other.
        std::shared_ptr<kit::ImageView> status;
        std::shared_ptr<kit::Label> period;
        std::shared_ptr<kit::Label> value;
        double titleWidth;
        kit::Size statusSize;
        double moneyX;
        std::string caption;
        double valueX;
    };
    const std::vector<Case> cases{
        {"successful",
         successful,
         successful->statusView,
         successful->periodLabel,
         successful->aprLabel,
         180,
         {37, 18},
         50,
         "年利率：",
         215},
        {"in repayment",
         repaying,
         repaying->statusView,
         repaying->periodLabel,
         repaying->timeLabel,
         rowWidth,
         {37, 18},
         50,
         "还款时间：",
         230},
        {"repayment",
         repayment,
         repayment->LoanView,
         repayment->termLabel,
         repayment->timeLabel,
         rowWidth,
         {18, 18},
         30,
         "还款时间:",
         235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BidAmountCell& row = *c.cell;
        // The captions of the last two cells differ only in their colon, full-width in one and
        // ASCII in the other, and the comparison is exact.
        EXPECT_EQ(captionsOf(row), Texts{c.caption});
        EXPECT_EQ(row.titleLabel->frame(), kit::Rect(5, 5, c.titleWidth, 20));
        EXPECT_EQ(row.typeView->frame(), kit::Rect(190, 8, 15, 15));
        ASSERT_NE(c.status, nullptr);
        // The icon's width goes with the amount's position: an icon 37 wide ends at x 42 and the
        // amount starts at 50, while one 18 wide ends at 23 and the amount starts at 30.
        EXPECT_EQ(c.status->frame(), kit::Rect({5, 31}, c.statusSize));
        EXPECT_EQ(c.status->image, nullptr);
        EXPECT_EQ(row.moneyLabel->frame(), kit::Rect(c.moneyX, 30, 200, 20));
        EXPECT_EQ(row.moneyLabel->font(), kit::Font::boldSystemFont(12));
        ASSERT_NE(c.period, nullptr);
        EXPECT_EQ(c.period->frame(), kit::Rect(120, 30, 50, 20));
        ASSERT_NE(c.value, nullptr);
        EXPECT_EQ(c.value->frame(), kit::Rect(c.valueX, 30, 200, 20));
        EXPECT_EQ(c.value->textAlignment, kit::TextAlignment::Left);
        EXPECT_EQ(c.value->textColor, kit::Color::grayColor());
    }
}

TEST_F(BidListRowsTest, FiguresReadAsTheListsShowThem) {
    // Progress is cut, not rounded: 99.9 reads 99% and 0.5 reads 0%, so 100% appears only once the
    // bid is full.
    EXPECT_EQ(BidListTexts::progressText(99.9), "99%");
    EXPECT_EQ(BidListTexts::progressText(100), "100%");
    EXPECT_EQ(BidListTexts::progressText(0.5), "0%");

    // Units -1, 0 and 1 give the same wording, and other units give no text. The helper does not
    // multiply for unit -1, because the records already hold months by then: 2 with unit -1 is
    // stored as 24.
    EXPECT_EQ(BidListTexts::periodText(24, -1), "24 期");
    EXPECT_EQ(BidListTexts::periodText(2, 0), "2 期");
    EXPECT_EQ(BidListTexts::periodText(2, 1), "2 期");
    EXPECT_EQ(BidListTexts::periodText(2, 3), std::nullopt);
    EXPECT_EQ(BidListTexts::periodText(2, -2), std::nullopt);

    // Ordered by status from -5 to 5, so the index is the status plus 5: -5 takes entry 0, 0 takes
    // entry 5 and 5 takes entry 10.
    const std::vector<std::string> icons{
        "borrow_state_revocation",   "borrow_state_badbids",     "borrow_state_loanedfail",
        "borrow_state_loanninglail", "borrow_state_auditfail",   "borrow_state_auditing",
        "borrow_state_beforeloan",   "borrow_state_fundraising", "borrow_state_waitingloan",
        "borrow_state_repaying",     "borrow_state_repayed"};
    for (int status = -5; status <= 5; ++status)
        EXPECT_EQ(BidListTexts::statusImageName(status), icons[static_cast<std::size_t>(status + 5)])
            << status;
    // A status just outside the range on either side gives an empty name, not a neighbour's icon.
    EXPECT_EQ(BidListTexts::statusImageName(6), "");
    EXPECT_EQ(BidListTexts::statusImageName(-6), "");
    // Every icon is one of the application's pictures.
    for (const std::string& icon : icons) EXPECT_NE(kit::Image::named(icon), nullptr) << icon;
}

TEST_F(BidListRowsTest, EachListReadsTheWaitingBidFromItsOwnKeys) {
    // The paired keys carry different values, so the result shows which key a reader used: id
    // against bid_id, the false count against the true count, and the small picture against the
    // other one.
    const kit::Json borrower = {{"title", "借款"},
                                {"id", "4294967297"},
                                {"bid_id", "1"},
                                {"loan_schedule", "99.9"},
                                {"product_item_count", 3},
                                {"user_item_count_false", "2"},
                                {"user_item_count_true", 9},
                                {"small_image_filename", "/images/a.png"},
                                {"image_filename", "/images/other.png"}};
    const Tender mine = Tender::fromBidListRow(kit::Value(borrower));
    // The id is 2 to the power 32 plus 1, so it needs 64 bits; cut to 32 bits it would read 1.
    EXPECT_EQ(mine.tenderId, 4294967297);
    EXPECT_EQ(mine.loanSchedule, 99.9);
    EXPECT_EQ(mine.productItemCount, 3);
    // This reader fills userItemCountTrue from user_item_count_false, hence 2 and not 9; the
    // reader below takes the true count.
    EXPECT_EQ(mine.userItemCountTrue, 2);
    EXPECT_EQ(mine.smallImageFilename, "http://server.test/images/a.png");

    const Tender lent = Tender::fromFullScaleRow(kit::Value(borrower));
    EXPECT_EQ(lent.tenderId, 1);
    EXPECT_EQ(lent.userItemCountTrue, 9);
    EXPECT_EQ(lent.smallImageFilename, "http://server.test/images/other.png");
}

TEST_F(BidListRowsTest, AmountRecordsKeepYearsInMonthsAndExactFigures) {
    // Dates are formatted in the device's time zone, so the test fixes one five hours behind UTC.
    // The object restores nothing before it goes out of scope, so it must stay a named local for
    // the whole test.
    kit::ScopedDeviceTimeZone zone(kit::TimeZone::fixed(-5 * 3600));
    const kit::Json row = {{"title", "借款"},
                           {"id", 4294967297},
                           {"amount", "131072.01"},
                           {"period", "2"},
                           {"period_unit", "-1"},
                           {"apr", "12.35"},
                           {"status", "-3"},
                           {"small_image_filename", "http://pictures.test/a.png"},
                           {"repayment_time", {{"time", 0}}},
                           {"last_repay_time", {{"time", "1719878400000"}}}};
    const Payment payment = Payment::fromBidListRow(kit::Value(row));
    EXPECT_EQ(payment.paymentId, 4294967297);
    // Needs double precision: a float steps by 1/64 at this size and would give 131072.015625.
    EXPECT_EQ(payment.amount, 131072.01);
    // Unit -1 counts years, so 2 becomes 24 months, while the unit itself is kept as sent.
    EXPECT_EQ(payment.period, 24);
    EXPECT_EQ(payment.periodUnit, -1);
    EXPECT_EQ(payment.status, -3);
    // An address that is already complete is kept, without the server's in front.
    EXPECT_EQ(payment.smallImageFilename, "http://pictures.test/a.png");
    // West of Greenwich the first millisecond is still 1969.
    EXPECT_EQ(payment.repaymentTime, "1969-12-31");

    const Successfully done = Successfully::fromBidListRow(kit::Value(row));
    EXPECT_EQ(done.successfullyId, 4294967297);
    EXPECT_EQ(done.apr, 12.35);
    EXPECT_EQ(done.period, 24);
    // The time, sent here as text, is midnight UTC on 2 July 2024. Five hours behind that it is
    // still 19:00 on 1 July.
    EXPECT_EQ(done.lastRepayTime, "2024-07-01");

    const Auditing auditing = Auditing::fromBidListRow(kit::Value(row));
    EXPECT_EQ(auditing.auditingId, 4294967297);
    // The row has no product_item_count, and a missing count reads as 0.
    EXPECT_EQ(auditing.productItemCount, 0);
}

// A period past what a reply number holds reads as a missing one (0), in
// years or not; within it, years stay exact in months.
TEST_F(BidListRowsTest, APeriodPastTheRangeOfAReplyReadsAsMissing) {
    struct Case {
        kit::Json period;
        int unit;
        std::int64_t months;
    };
    // 9e18 would fit a 64-bit integer, yet it reads as 0 even with unit 0, where nothing is
    // multiplied, so the accepted range is narrower than the type. The last case is 2 to the power
    // 53, which is accepted: times 12 it gives 108086391056891904, exact to the last digit.
    const Case cases[] = {
        {std::int64_t{9'000'000'000'000'000'000}, -1, 0},
        {std::int64_t{-9'000'000'000'000'000'000}, -1, 0},
        {"99999999999999999999", -1, 0},
        {1e308, -1, 0},
        {std::int64_t{9'000'000'000'000'000'000}, 0, 0},
        {std::int64_t{9'007'199'254'740'992}, -1, std::int64_t{9'007'199'254'740'992} * 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period.dump() + " unit " + std::to_string(c.unit));
        const kit::Json row = {{"period", c.period}, {"period_unit", c.unit}};
        // Both record types must apply the same limit, and must cope with a row that has no other
        // keys.
        EXPECT_EQ(Payment::fromBidListRow(kit::Value(row)).period, c.months);
        EXPECT_EQ(Successfully::fromBidListRow(kit::Value(row)).period, c.months);
    }
}

}  // namespace
}  // namespace bid_list_rows_test
}  // namespace mw
