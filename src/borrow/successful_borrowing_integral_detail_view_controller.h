#pragma once

#include "borrow/integral_record_list.h"
#include "borrow/successful_borrowing_integral.h"

namespace mw {

// "成功借款积分明细": the points of the loans fully funded (operation 117).
class SuccessfulBorrowingIntegralDetailViewController
    : public IntegralRecordList<SuccessfulBorrowingIntegral> {
  public:
    SuccessfulBorrowingIntegralDetailViewController()
        : IntegralRecordList(IntegralList::SuccessfulBorrowing) {}
    ~SuccessfulBorrowingIntegralDetailViewController() override;
};

}  // namespace mw
