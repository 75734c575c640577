/*
 * Sets up a side menu that comes in from the left and ties its pan gesture to the menu's
 * visibility. The container is its own delegate: init turns the pan off, the will-show callback
 * turns it on, and the did-hide callback turns it off again.
 */
#include "app/main_container.h"

#include <utility>

namespace mw {

MainContainer::MainContainer(std::shared_ptr<kit::ViewController> content,
                             std::shared_ptr<kit::ViewController> menu)
    : kit::SideMenuController(std::move(content), std::move(menu)) {
    direction = kit::SideMenuDirection::Left;
    liveBlur = true;
    liveBlurBackgroundStyle = kit::SideMenuBlurStyle::Light;
}

MainContainer::~MainContainer() = default;

void MainContainer::init() {
    kit::SideMenuController::init();
    // A weak pointer to itself, so the container does not keep itself alive.
    delegate = std::weak_ptr<kit::SideMenuControllerDelegate>(sharedAs<MainContainer>());
    setPanGestureEnabled(false);
}

void MainContainer::willShowMenuViewController(kit::SideMenuController&, kit::ViewController&) {
    setPanGestureEnabled(true);
}

void MainContainer::didHideMenuViewController(kit::SideMenuController&, kit::ViewController&) {
    // Still shown while it slides away; only now do drags go to the screens again.
    if (!isMenuVisible()) setPanGestureEnabled(false);
}

}  // namespace mw
