#pragma once

#include "app/basic_view_controller.h"

namespace mw {

// The Investment tab root. Its bid list comes with the investment-list work;
// for now it is the bare tab root the tab controller shows.
class InvestmentViewController : public BasicViewController {
  public:
    ~InvestmentViewController() override;
};

}  // namespace mw
