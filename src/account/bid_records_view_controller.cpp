/*
 * Fills a section's row from a tender record and hands the bid's id and title to the detail
 * screen; the base template does the table, requests and replies. `total` holds the pull marker
 * until readPage overwrites it with the reply's count.
 */
#include "account/bid_records_view_controller.h"

#include "common/transfer_state_text.h"
#include "kit/foundation/format.h"

namespace mw {

BidRecordsViewController::~BidRecordsViewController() = default;

// ---- Requests

void BidRecordsViewController::headerRereshing() {
    total = kPullDown;
    list.pull();
}

void BidRecordsViewController::footerRereshing() {
    if (list.more()) total = kPullUp;
}

// ---- Rows

void BidRecordsViewController::fillCell(BidRecordsCell& cell, const BidRecords& record) const {
    cell.moneyLabel->setText(kit::format("￥%@", record.investAmount));
    cell.numLabel->setText(record.time);
    cell.setStateColor(record.status);
    // A state without a text gives the empty text, so a reused row drops its former one.
    cell.stateLabel->setText(transferStateText(record.status).value_or(""));
    cell.billidLabel->setText(kit::format("借款标标号: %@", record.bidId));
}

void BidRecordsViewController::describeBid(BorrowingDetailsViewController& detail,
                                           const BidRecords& record) const {
    detail.borrowID = record.bidId;
    detail.titleString = record.titleName;
}

}  // namespace mw
