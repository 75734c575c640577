#pragma once

#include "app/basic_view_controller.h"

namespace mw {

// The Home tab root. Its page (banners, recommended bids) comes with the
// home-page work; for now it is the bare tab root the tab controller shows.
class HomeViewController : public BasicViewController {
  public:
    ~HomeViewController() override;
};

}  // namespace mw
