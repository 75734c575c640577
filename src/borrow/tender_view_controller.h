#pragma once

#include "borrow/borrower_bid_list_view_controller.h"
#include "borrow/tender_table_view_cell.h"
#include "screen/tender.h"

namespace mw {

// "等待满标的借款标": the borrower's bids waiting for full funding (operation
// 91), with the materials still to hand in and not passed and the progress.
class TenderViewController : public BorrowerBidListViewController<Tender, TenderTableViewCell> {
  public:
    // What the detail is told of the list it was opened from.
    static constexpr std::int64_t kStateNum = 2;

    TenderViewController();
    ~TenderViewController() override;

  protected:
    void fill(TenderTableViewCell& cell, const Tender& record) const override;
    void handOver(BorrowingDetailsViewController& detail, const Tender& record) const override;
};

}  // namespace mw
