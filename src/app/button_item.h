#pragma once

#include "kit/ui/button.h"

namespace mw {

// A plain button class kept for screens that name it; it adds nothing.
class ButtonItem : public kit::Button {
  public:
    using kit::Button::Button;
    ~ButtonItem() override;
};

}  // namespace mw
