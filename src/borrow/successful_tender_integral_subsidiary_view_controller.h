#pragma once

#include "borrow/integral_record_list.h"
#include "borrow/successful_tender_integral.h"

namespace mw {

// "成功投标积分明细": the points of the successful tenders (operation 118).
class SuccessfulTenderIntegralSubsidiaryViewController : public IntegralRecordList<SuccessfulTenderIntegral> {
  public:
    SuccessfulTenderIntegralSubsidiaryViewController() : IntegralRecordList(IntegralList::SuccessfulTender) {}
    ~SuccessfulTenderIntegralSubsidiaryViewController() override;
};

}  // namespace mw
