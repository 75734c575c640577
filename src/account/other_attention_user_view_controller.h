#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// "关注用户", the users a member follows, opened from the member details. For
// now only the page under the account bar, with a back button that pops it;
// the list itself comes with the follow work.
class OtherAttentionUserViewController : public kit::ViewController {
  public:
    ~OtherAttentionUserViewController() override;

    void viewDidLoad() override;

    void initNavigationBar();
    // Pops, animated.
    void backClick();
};

}  // namespace mw
