#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The credit rules, pushed from the credit-point categories. So far only the
// page itself: its title, bar and the way back.
class CreditRulesViewController : public kit::ViewController {
  public:
    ~CreditRulesViewController() override;

    void viewDidLoad() override;
    void initView();
    // Pops the page.
    void backClick();
};

}  // namespace mw
