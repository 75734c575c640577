/*
 * Supplies what is particular to this list: fill writes a record into a row, and handOver prepares
 * the detail screen from the same record. The constructor passes the title and operation to the
 * base list.
 */
#include "borrow/tender_view_controller.h"

#include "borrow/bid_list_texts.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/image.h"
#include "screen/theme.h"

namespace mw {

TenderViewController::TenderViewController()
    : BorrowerBidListViewController({"等待满标的借款标", "91", kPageBackground, false, nullptr}) {}

TenderViewController::~TenderViewController() = default;

void TenderViewController::fill(TenderTableViewCell& cell, const Tender& record) const {
    cell.nopostLabel->setText(kit::format("%ld", static_cast<long>(record.productItemCount)));
    cell.nopassLabel->setText(kit::format("%ld", static_cast<long>(record.userItemCountTrue)));
    cell.roundimgView->image = kit::Image::named("round_back");
    cell.progressLabel->setText(BidListTexts::progressText(record.loanSchedule));
}

void TenderViewController::handOver(BorrowingDetailsViewController& detail, const Tender& record) const {
    detail.borrowID = kit::format("%ld", static_cast<long>(record.tenderId));
    detail.titleString = record.title;
    // The detail gets the plain number, while the row shows it as text made by progressText.
    detail.progressnum = record.loanSchedule;
    detail.stateNum = kStateNum;
}

}  // namespace mw
