#pragma once

#include "kit/ui/color.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The bar of the plain pages (news, banner pages, the earnings poster, the
// e-mail activation): blue, with the white title in "Arial-BoldMT". The page
// puts it on its container's bar each time it shows; it stays there for the
// screens shown after the page until one of them sets its own.
class BlueBarLook {
  public:
    explicit BlueBarLook(double titleSize = 18) : titleSize_(titleSize) {}

    // From the page's viewWillAppear, after the inherited one.
    void willAppear(kit::ViewController& page) const;

  private:
    double titleSize_;
};

}  // namespace mw
