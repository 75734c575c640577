#pragma once

#include <memory>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"

namespace mw {

// A tab button drawn by hand: a picture on top, a small title beneath it.
class CustomTabbarButton : public kit::Button {
  public:
    explicit CustomTabbarButton(const kit::Rect& frame) : kit::Button(frame) {}
    ~CustomTabbarButton() override;

    void init();

    std::shared_ptr<kit::ImageView> cusImageView;
    std::shared_ptr<kit::Label> cusTitleLabel;
};

}  // namespace mw
