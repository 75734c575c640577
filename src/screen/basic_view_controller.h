#pragma once

#include "screen/plain_view_controller.h"

namespace mw {

// Base of the tab roots and the side menu: screens that lay out their own
// scroll views, so the container does not adjust their insets. In a
// navigation container they keep the bar's look their own (PlainViewController).
//
// Subclasses call the inherited lifecycle overrides first.
class BasicViewController : public PlainViewController {
  public:
    ~BasicViewController() override;
    void viewDidLoad() override;
};

}  // namespace mw
