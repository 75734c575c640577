#pragma once

#include "common/screen_bar_look.h"
#include "kit/ui/color.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The bar of the plain pages (news, banner pages, the earnings poster, the
// e-mail activation): blue, with the white title in "Arial-BoldMT". The page
// puts it on its container's bar each time it shows, under the shared rule
// (ScreenBarLook), which gives the bar back to the screen below when the page
// leaves.
class BlueBarLook {
  public:
    explicit BlueBarLook(double titleSize = 18) : titleSize_(titleSize) {}

    static kit::Color barTint() { return kit::Color::rgb(58, 164, 249); }

    // From the page's viewWillAppear and viewWillDisappear.
    void willAppear(kit::ViewController& page);
    void willDisappear(kit::ViewController& page);

  private:
    double titleSize_;
    ScreenBarLook rule_;
};

}  // namespace mw
