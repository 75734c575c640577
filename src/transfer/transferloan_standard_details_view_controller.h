#pragma once

#include <string>
#include <vector>

#include "transfer/loan_standard_details_view_controller.h"
#include "transfer/transferloan_standard_details.h"

namespace mw {

// "详情": the loan behind one of the user's own transfers (operation 50 by
// the transfer's sign). The loan's identity, repayment date and principal to
// collect pass through a `TransferloanStandardDetails` record.
class TransferloanStandardDetailsViewController : public LoanStandardDetailsViewController {
  public:
    static const Side& transferorSide();

    // Input, set by the opener before the push.
    std::string sign;
    // The records of the replies; the first one shows.
    std::vector<TransferloanStandardDetails> dataArr;

    const Side& side() const override { return transferorSide(); }
    std::string identifier() const override { return sign; }

    void initData() override;
    // Shows the first record's loan identity, repayment date and principal to collect.
    void setView();

  protected:
    void show(const std::array<std::string, kRowCount>& texts) override;
};

}  // namespace mw
