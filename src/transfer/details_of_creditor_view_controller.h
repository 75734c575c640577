#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// A creditor-right transfer's detail. Set before the push; the detail itself
// comes with the transfer screens.
class DetailsOfCreditorViewController : public BaseVC {
  public:
    ~DetailsOfCreditorViewController() override;

    // The transfer ("%ld"), sent as "id" when the detail loads.
    std::string creditorId;
    // The transfer's title and its highest bid ("¥%.1f"), as the opener knows them.
    std::string titleString;
    std::string rulingPriceStr;
};

}  // namespace mw
