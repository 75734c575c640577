/*
 * Takes a screen off by the first way that fits, tried in order: side-menu content, navigation
 * pop, dismissal. A way that applies ends the call, so two of them never run together.
 */
#include "screen/leave_screen.h"

#include "kit/ui/navigation_controller.h"
#include "kit/widgets/side_menu_controller.h"

namespace mw {

namespace {
std::shared_ptr<kit::SideMenuController> sideMenuHolding(const kit::ViewController& screen) {
    for (auto parent = screen.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto sideMenu = std::dynamic_pointer_cast<kit::SideMenuController>(parent)) return sideMenu;
    }
    return nullptr;
}
}  // namespace

void leaveScreen(kit::ViewController& screen,
                 const std::function<void(kit::SideMenuController&)>& restoreContent) {
    if (auto sideMenu = sideMenuHolding(screen)) {
        restoreContent(*sideMenu);
        return;
    }
    // The first screen on the stack has nothing below it to pop to, so it falls through to the
    // dismissal.
    if (auto navigation = screen.navigationController();
        navigation && !navigation->viewControllers().empty() &&
        navigation->viewControllers().front().get() != &screen) {
        navigation->popViewController(true);
        return;
    }
    if (screen.presentingViewController()) screen.dismissViewController(true);
}

}  // namespace mw
