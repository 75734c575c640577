/*
 * Supplies what is particular to this list: fill writes a record into a row, and handOver gives
 * the detail screen the record's id and title with this list's state number. The constructor
 * passes the title and operation to the base list.
 */
#include "borrow/successfully_view_controller.h"

#include <string>

#include "borrow/bid_list_texts.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/image.h"

namespace mw {

SuccessfullyViewController::SuccessfullyViewController()
    : BorrowerBidListViewController({"已成功的借款标", "93", kit::Color::whiteColor(), false, nullptr}) {}

SuccessfullyViewController::~SuccessfullyViewController() = default;

void SuccessfullyViewController::fill(SuccessfullyTableViewCell& cell, const Successfully& record) const {
    cell.moneyLabel->setText(kit::format("%.2f", record.amount));
    // A reused row shows no period or status of the bid it showed before.
    cell.periodLabel->setText(BidListTexts::periodText(record.period, record.periodUnit).value_or(""));
    // An empty name means the status has no picture, and the image is then cleared rather than
    // looked up.
    const std::string status = BidListTexts::statusImageName(record.status);
    cell.statusView->image = status.empty() ? nullptr : kit::Image::named(status);
    // No decimals are shown, so a rate of 12.6 reads "13%".
    cell.aprLabel->setText(kit::format("%.f%%", record.apr));
}

void SuccessfullyViewController::handOver(BorrowingDetailsViewController& detail,
                                          const Successfully& record) const {
    detail.borrowID = kit::format("%ld", static_cast<long>(record.successfullyId));
    detail.titleString = record.title;
    detail.stateNum = kStateNum;
}

}  // namespace mw
