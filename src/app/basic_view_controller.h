#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// Base of the tab roots and the side menu: screens that lay out their own
// scroll views, so the container does not adjust their insets.
class BasicViewController : public kit::ViewController {
  public:
    ~BasicViewController() override;
    void viewDidLoad() override;
};

}  // namespace mw
