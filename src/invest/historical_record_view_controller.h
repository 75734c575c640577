#pragma once

#include <string>
#include <vector>

#include "screen/plain_view_controller.h"

namespace mw {

// The borrower's history, folded open under its section of the second bid
// detail: eight rows of a title and a value, 25 pt apart.
class HistoricalRecordViewController : public PlainViewController {
  public:
    static constexpr double kRowSpacing = 25;

    ~HistoricalRecordViewController() override;

    void viewDidLoad() override;

    // Inputs, set before the view is first asked for, in row order.
    std::string timeString;
    std::string successfulnumString;
    std::string normalnumString;
    std::string limitnumString;
    std::string repaymentString;
    std::string borrowString;
    std::string tendernumString;
    std::string receiptString;

    std::vector<std::string> titleArr;

    void initData();
    void initView();
};

}  // namespace mw
