#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// "会员详情", a member's public page. For now only the screen the follow list
// opens; its header and menu come with the member pages.
class MembershipDetailsViewController : public kit::ViewController {
  public:
    ~MembershipDetailsViewController() override;
};

}  // namespace mw
