#pragma once

#include "borrow/bill_detail.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The loan behind a bill, from the bill the opener hands over. So far only
// what the bill detail sets; the page comes with the bill pages.
class BorrowingBillDetailViewController : public kit::ViewController {
  public:
    ~BorrowingBillDetailViewController() override;

    BillDetail billDetail;
};

}  // namespace mw
