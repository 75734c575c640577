#pragma once

#include <cstdint>
#include <string>

#include "common/base_vc.h"

namespace mw {

// Puts an investment's creditor right up for transfer. Set before the push;
// the application form comes with the transfer work.
class FinanceTransferViewController : public BaseVC {
  public:
    // Posted once a transfer application has been accepted.
    static constexpr const char* kSuccessNotification = "FinanceSuccess";

    ~FinanceTransferViewController() override;

    // The investment, sent as "invest_id".
    std::int32_t investId = 0;
    // The principal text shown in "注:代收本金为%@元".
    std::string bidAmount;
    // The bid its "借款详情" button opens.
    std::string borrowID;
};

}  // namespace mw
