#pragma once

#include <memory>

#include "kit/ui/page_control.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The first-launch guide: introduction pages the user swipes through, the last
// leading to the login screen. So far only what the start-up needs of it; the
// pages come with the guide's own work.
class GuideViewController : public kit::ViewController {
  public:
    ~GuideViewController() override;

    // The pager and its dots.
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::PageControl> control;
};

}  // namespace mw
