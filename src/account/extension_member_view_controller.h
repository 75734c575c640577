#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The list of the members the signed-in user referred, pushed by the referral
// income screen with nothing set. Its rows and their folding detail come
// with the referred-members work; until then it is an empty page.
class ExtensionMemberViewController : public kit::ViewController {
  public:
    ~ExtensionMemberViewController() override;
};

}  // namespace mw
