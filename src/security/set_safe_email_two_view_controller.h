#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// "安全邮箱设置", the entry of a new safe e-mail address, opened once the
// safety answers were accepted. Its form comes with the safe e-mail work;
// until then it only shows its title.
class SetSafeEmailTwoViewController : public kit::ViewController {
  public:
    ~SetSafeEmailTwoViewController() override;

    void viewDidLoad() override;
};

}  // namespace mw
