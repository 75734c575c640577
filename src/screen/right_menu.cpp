/*
 * Finds the container with a right-hand menu around a screen, and swaps that menu.
 */
#include "screen/right_menu.h"

#include <utility>

namespace mw {

std::shared_ptr<kit::SideMenuController> rightMenuContainer(const kit::ViewController& controller) {
    auto container = kit::SideMenuController::containing(controller);
    while (container && container->direction != kit::SideMenuDirection::Right) {
        // A container with a left-hand menu may itself sit inside one with a right-hand menu.
        auto above = container->parentViewController();
        if (!above) above = container->presentingViewController();
        // Searching from `above` moves the search outward on each pass; with nothing above, null
        // ends the loop.
        container = above ? kit::SideMenuController::containing(*above) : nullptr;
    }
    return container;
}

std::shared_ptr<kit::SideMenuController> changeRightMenuViewController(
    const kit::ViewController& controller, std::shared_ptr<kit::ViewController> menu) {
    auto container = rightMenuContainer(controller);
    // A null menu leaves the present one in place, yet the container is still returned.
    if (container && menu) container->setMenuViewController(std::move(menu));
    return container;
}

}  // namespace mw
