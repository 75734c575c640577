#pragma once

#include "borrow/auditing.h"
#include "borrow/auditing_table_view_cell.h"
#include "borrow/borrower_bid_list_view_controller.h"

namespace mw {

// "审核中的借款标": the borrower's bids under audit (operation 90), with the
// materials still to hand in and not passed.
class AuditingViewController : public BorrowerBidListViewController<Auditing, AuditingTableViewCell> {
  public:
    // What the detail is told of the list it was opened from.
    static constexpr std::int64_t kStateNum = 1;

    AuditingViewController();
    ~AuditingViewController() override;

  protected:
    void fill(AuditingTableViewCell& cell, const Auditing& record) const override;
    void handOver(BorrowingDetailsViewController& detail, const Auditing& record) const override;
};

}  // namespace mw
