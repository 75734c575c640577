#pragma once

#include <vector>

#include "common/account_center_order.h"

namespace mw {

// Hears the stored shortcuts when the shortcut editor closes.
class SendValuedelegate {
  public:
    virtual ~SendValuedelegate() = default;
    virtual void SendValue(const std::vector<AccountCenterOrder>& orders) = 0;
};

}  // namespace mw
