#pragma once

#include <memory>
#include <string>

#include "kit/ui/bar_button_item.h"
#include "kit/ui/color.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The look the calculators share: they stand on the plain controller and
// dress their container's bar themselves.

// The title and, when the screen shows in a container, the blue bar with the
// white 18-point title.
void dressCalculatorBar(kit::ViewController& screen, const std::string& title);

// The green of the calculators' action buttons.
kit::Color calculatorButtonGreen();

// The white "nav_back" item on the left, sending `action` to the screen.
template <class T>
void installCalculatorBackItem(const std::shared_ptr<T>& screen, void (T::*action)()) {
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(screen, action);
    screen->navigationItem()->setLeftBarButtonItem(back);
}

}  // namespace mw
