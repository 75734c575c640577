#pragma once

#include "common/screen_bar_look.h"
#include "kit/ui/view_controller.h"

namespace mw {

// Base of the tab roots and the side menu: screens that lay out their own
// scroll views, so the container does not adjust their insets. In a
// navigation container they keep the bar's look their own (ScreenBarLook).
//
// Subclasses call the inherited lifecycle overrides first.
class BasicViewController : public kit::ViewController {
  public:
    ~BasicViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    ScreenBarLook barLook_;
};

}  // namespace mw
