#pragma once

#include <string>

#include "invest/report_view_controller.h"

namespace mw {

// "举报" for the user who transfers a creditor right: the bid report page,
// whose description rule, reply and leaving it shares, sending the transfer
// instead of a bid. The transfer's sign goes as "sign" and "bidIdSign" is
// sent empty (the bid report fills it the other way round); the
// transferor's user sign goes as "bidUserIdSign". The inherited
// bidUserIdSign is not used here.
class ReportTwoViewController : public ReportViewController {
  public:
    ~ReportTwoViewController() override;

    // The transferor's user sign, set by the opener before the push.
    void setDebtUserIdSign(const std::string& value) { debtUserIdSign = value; }
    std::string debtUserIdSign;

  protected:
    kit::Parameters reportParameters(const std::string& userId, const std::string& reason) const override;
};

}  // namespace mw
