#pragma once

#include <string>

#include "transfer/creditor_right_details_view_controller.h"

namespace mw {

// "转让债权详情": the transferor's view of one of the user's own transfers
// (operation 49 by the transfer's sign).
class CreditorRightTransferDetailsViewController : public CreditorRightDetailsViewController {
  public:
    static const Side& transferorSide();

    // Input, set by the opener before the push.
    std::string sign;

    const Side& side() const override { return transferorSide(); }
    std::string identifier() const override { return sign; }
};

}  // namespace mw
