#pragma once

#include "borrow/borrower_bid_list_view_controller.h"
#include "borrow/payment.h"
#include "borrow/payment_table_view_cell.h"

namespace mw {

// "还款中的借款": the borrower's bids in repayment (operation 92), with the
// status, amount, period and repayment time. Also redrawn on the clock after
// each request.
class PaymentViewController : public BorrowerBidListViewController<Payment, PaymentTableViewCell> {
  public:
    // What the detail is told of the list it was opened from.
    static constexpr std::int64_t kStateNum = 4;

    PaymentViewController();
    ~PaymentViewController() override;

  protected:
    void fill(PaymentTableViewCell& cell, const Payment& record) const override;
    void handOver(BorrowingDetailsViewController& detail, const Payment& record) const override;
};

}  // namespace mw
