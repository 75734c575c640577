/*
 * Finds the screen in its container's stack by address and pops to the entry before it.
 */
#include "screen/pop_below.h"

#include <algorithm>

#include "kit/ui/navigation_controller.h"

namespace mw {

void popBelow(const kit::ViewController& screen, bool animated) {
    const auto navigation = screen.navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    const auto self = std::find_if(stack.begin(), stack.end(),
                                   [&screen](const std::shared_ptr<kit::ViewController>& controller) {
                                       return controller.get() == &screen;
                                   });
    // The root has no entry before it, so self - 1 would be out of range.
    if (self == stack.end() || self == stack.begin()) return;
    // With A, B, C stacked and B as `screen`, this pops to A.
    navigation->popToViewController(*(self - 1), animated);
}

}  // namespace mw
