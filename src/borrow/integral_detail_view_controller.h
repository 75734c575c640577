#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// "积分明细", the index of the borrower's credit points. So far only the
// page the credit level page pushes: its title, bar and the way back.
class IntegralDetailViewController : public kit::ViewController {
  public:
    ~IntegralDetailViewController() override;

    void viewDidLoad() override;
    void initView();
    void initNavigationBar();
    // Pops the page.
    void backClick();
};

}  // namespace mw
