/*
 * Gives the shared bid-list screen its paging requests, the contents of its cells and the fields a
 * bid's detail page starts from. The two request kinds travel with the page, which lets the list
 * tell a replacing load from an adding one.
 */
#include "account/full_scale_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/widgets/image_loader.h"

namespace mw {

FullScaleViewController::~FullScaleViewController() = default;

// ---- Requests

void FullScaleViewController::headerRereshing() {
    list.pull(kPullDown);
}

void FullScaleViewController::footerRereshing() {
    list.more(kPullUp);
}

void FullScaleViewController::startRequest() {
    // The indicators stop as soon as the request is under way, not at its reply.
    list.endRefreshing();
}

// ---- Rows

std::string FullScaleViewController::progressText(double loanSchedule) {
    // The cast drops the fraction without rounding, so 99.9 shows as 99% and a bid short of 100
    // never reads as full.
    return kit::format("%d%%", static_cast<int>(loanSchedule));
}

void FullScaleViewController::fillCell(AuditingLoanCell& cell, const Tender& bid) const {
    cell.titleLabel->setText(bid.title);
    kit::ImageLoader::setImage(*cell.typeView, bid.smallImageFilename);
    cell.nopostLabel->setText(kit::format("%ld", static_cast<long>(bid.productItemCount)));
    cell.nopassLabel->setText(kit::format("%ld", static_cast<long>(bid.userItemCountTrue)));
    cell.roundimgView->image = kit::Image::named(kBadgeImage);
    cell.progressLabel->setText(progressText(bid.loanSchedule));
}

// The detail page receives the progress uncut, unlike the badge, and the bid's number as decimal
// text.
void FullScaleViewController::describeBid(BorrowingDetailsViewController& detail, const Tender& bid) const {
    detail.borrowID = kit::format("%ld", static_cast<long>(bid.tenderId));
    detail.titleString = bid.title;
    detail.progressnum = bid.loanSchedule;
}

}  // namespace mw
