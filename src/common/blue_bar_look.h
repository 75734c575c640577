#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_attributes.h"

namespace mw {

// The bar of the plain pages (news, the earnings poster): blue, with the
// white title in "Arial-BoldMT". The bar belongs to the container, which may
// hold other screens with a look of their own, so the page applies the look
// while it shows and puts the container's back when it goes.
class BlueBarLook {
  public:
    explicit BlueBarLook(double titleSize = 18) : titleSize_(titleSize) {}

    static kit::Color barTint() { return kit::Color::rgb(58, 164, 249); }

    void apply(kit::NavigationController* navigation);
    void restore(kit::NavigationController* navigation);

  private:
    struct Saved {
        std::optional<kit::Color> barTintColor;
        std::optional<kit::TextAttributes> titleTextAttributes;
    };
    double titleSize_;
    std::optional<Saved> saved_;
};

}  // namespace mw
