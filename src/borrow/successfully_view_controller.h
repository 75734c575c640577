#pragma once

#include "borrow/borrower_bid_list_view_controller.h"
#include "borrow/successfully.h"
#include "borrow/successfully_table_view_cell.h"

namespace mw {

// "已成功的借款标": the borrower's successful bids (operation 93), with the
// status, amount, period and annual rate.
class SuccessfullyViewController
    : public BorrowerBidListViewController<Successfully, SuccessfullyTableViewCell> {
  public:
    // What the detail is told of the list it was opened from.
    static constexpr std::int64_t kStateNum = 3;

    SuccessfullyViewController();
    ~SuccessfullyViewController() override;

  protected:
    void fill(SuccessfullyTableViewCell& cell, const Successfully& record) const override;
    void handOver(BorrowingDetailsViewController& detail, const Successfully& record) const override;
};

}  // namespace mw
