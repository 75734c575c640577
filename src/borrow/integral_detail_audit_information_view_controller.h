#pragma once

#include "borrow/integral_detail.h"
#include "borrow/integral_record_list.h"

namespace mw {

// "审核资料积分明细": the points each audited material brought (operation 115).
class IntegralDetailAuditInformationViewController : public IntegralRecordList<IntegralDetail> {
  public:
    IntegralDetailAuditInformationViewController() : IntegralRecordList(IntegralList::AuditInformation) {}
    ~IntegralDetailAuditInformationViewController() override;
};

}  // namespace mw
