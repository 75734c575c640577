#pragma once

#include <string>
#include <vector>

#include "screen/plain_view_controller.h"

namespace mw {

// Nine captioned figures of the investment behind a transfer: loan amount,
// principal, rate, total receivable, received, remaining, principal still
// to collect, overdue state and repayment date. It is not pushed: the
// transfer detail fills the texts (already formatted) and folds this
// screen's view open under its row. The view is built once, when first
// asked for; later changes to the texts do not show.
class TransferSnapshotViewController : public PlainViewController {
  public:
    static constexpr double kWidth = 1000;
    static constexpr double kHeight = 170;

    ~TransferSnapshotViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();

    std::string borrowingStr;
    std::string principalStr;
    std::string YearRateStr;
    std::string interestStr;
    std::string receivedStr;
    std::string remainingStr;
    std::string collectedStr;
    std::string overdueStr;
    std::string timeStr;

  private:
    std::vector<std::string> titles_;
};

}  // namespace mw
