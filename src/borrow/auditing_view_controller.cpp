/*
 * Sets the title, the operation and the look of the shared bid list, and supplies the two steps
 * that depend on the record: filling a row's counts and passing a bid on to its detail screen.
 */
#include "borrow/auditing_view_controller.h"

#include "borrow/bid_list_texts.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/image.h"
#include "screen/theme.h"

namespace mw {

AuditingViewController::AuditingViewController()
    : BorrowerBidListViewController({"审核中的借款标", "90", kPageBackground, false, "default_head"}) {}

AuditingViewController::~AuditingViewController() = default;

void AuditingViewController::fill(AuditingTableViewCell& cell, const Auditing& record) const {
    cell.nopostLabel->setText(kit::format("%ld", static_cast<long>(record.productItemCount)));
    cell.nopassLabel->setText(kit::format("%ld", static_cast<long>(record.userItemCountTrue)));
}

void AuditingViewController::handOver(BorrowingDetailsViewController& detail, const Auditing& record) const {
    // The detail takes the id as text, so 42 is handed over as "42".
    detail.borrowID = kit::format("%ld", static_cast<long>(record.auditingId));
    detail.titleString = record.title;
    detail.stateNum = kStateNum;
}

}  // namespace mw
