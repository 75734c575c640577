#pragma once

#include <memory>
#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/text_attributes.h"

namespace mw {

// What a navigation bar looks like, apart from what it shows: its colours,
// title look, background pictures, style and translucency. Whether it is
// hidden is not part of it.
struct BarLook {
    std::optional<kit::Color> barTintColor;
    kit::Color tintColor = kit::NavigationBar::defaultTintColor();
    // The bar's own title look; without one the application's appearance shows.
    std::optional<kit::TextAttributes> titleTextAttributes;
    std::shared_ptr<const kit::Image> backgroundImage;
    std::shared_ptr<const kit::Image> shadowImage;
    kit::BarStyle barStyle = kit::BarStyle::Default;
    bool translucent = true;

    static BarLook of(const kit::NavigationBar& bar);
    // Puts the look on `bar` and redraws what it shows in it.
    void applyTo(kit::NavigationBar& bar) const;

    friend bool operator==(const BarLook&, const BarLook&) = default;
};

}  // namespace mw
