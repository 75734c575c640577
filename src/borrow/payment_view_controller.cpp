/*
 * Supplies what the shared borrower list leaves open: the request and title, how a Payment fills
 * its row, and what the detail page is told when a row is opened.
 */
#include "borrow/payment_view_controller.h"

#include <string>

#include "borrow/bid_list_texts.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/image.h"
#include "screen/theme.h"

namespace mw {

PaymentViewController::PaymentViewController()
    : BorrowerBidListViewController({"还款中的借款", "92", kPageBackground, true, nullptr}) {}

PaymentViewController::~PaymentViewController() = default;

void PaymentViewController::fill(PaymentTableViewCell& cell, const Payment& record) const {
    cell.moneyLabel->setText(kit::format("%.2f", record.amount));
    // A reused row shows no period or status of the bid it showed before.
    cell.periodLabel->setText(BidListTexts::periodText(record.period, record.periodUnit).value_or(""));
    const std::string status = BidListTexts::statusImageName(record.status);
    // A status without a picture has an empty name; the null image then clears the view instead of
    // looking up an image called "".
    cell.statusView->image = status.empty() ? nullptr : kit::Image::named(status);
    cell.timeLabel->setText(record.repaymentTime);
}

void PaymentViewController::handOver(BorrowingDetailsViewController& detail, const Payment& record) const {
    detail.stateNum = kStateNum;
    // The detail takes the id as text, so 1234 is handed over as "1234".
    detail.borrowID = kit::format("%ld", static_cast<long>(record.paymentId));
}

}  // namespace mw
