#pragma once

#include "borrow/integral_record_list.h"
#include "borrow/normal_integral_detail.h"

namespace mw {

// "正常还款积分明细": the points of the bills repaid on time (operation 116).
class NormalIntegralReimbursementDetailViewController : public IntegralRecordList<NormalIntegralDetail> {
  public:
    NormalIntegralReimbursementDetailViewController()
        : IntegralRecordList(IntegralList::NormalReimbursement) {}
    ~NormalIntegralReimbursementDetailViewController() override;
};

}  // namespace mw
