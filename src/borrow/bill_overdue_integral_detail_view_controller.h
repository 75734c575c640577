#pragma once

#include "borrow/bill_overdue_integral.h"
#include "borrow/integral_record_list.h"

namespace mw {

// "账单逾期积分明细": the points deducted for bills repaid late (operation 119).
class BillOverdueIntegralDetailViewController : public IntegralRecordList<BillOverdueIntegral> {
  public:
    BillOverdueIntegralDetailViewController() : IntegralRecordList(IntegralList::BillOverdue) {}
    ~BillOverdueIntegralDetailViewController() override;
};

}  // namespace mw
