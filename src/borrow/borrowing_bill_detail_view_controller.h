#pragma once

#include <memory>

#include "borrow/bill_detail.h"
#include "kit/ui/label.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "借款标详细情况" of a borrower's bill from the bill the bill detail loaded:
// eight lines, fixed when the view is built; it asks for nothing.
class BorrowingBillDetailViewController : public PlainViewController {
  public:
    ~BorrowingBillDetailViewController() override;

    void viewDidLoad() override;
    void initView();
    void initNavigationBar();
    void backClick();

    // Input, set by the opener before the view loads.
    BillDetail billDetail;

    std::shared_ptr<kit::Label> borrowTitle;
    std::shared_ptr<kit::Label> borrowAmount;
    std::shared_ptr<kit::Label> interestSum;
    std::shared_ptr<kit::Label> borrowNum;
    std::shared_ptr<kit::Label> annualRate;
    std::shared_ptr<kit::Label> eachPayment;
    std::shared_ptr<kit::Label> paidPeriods;
    std::shared_ptr<kit::Label> remainPeriods;
};

}  // namespace mw
