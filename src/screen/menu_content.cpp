/*
 * Swaps the side-menu container's content both ways: show() wraps the screen and passes it to
 * showContainer(), and backToTabs() hands leaveScreen() the step that restores the tabs.
 */
#include "screen/menu_content.h"

#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/leave_screen.h"
#include "screen/navigator.h"

namespace mw::MenuContent {

void show(const kit::ViewController& from, const std::shared_ptr<kit::ViewController>& screen) {
    showContainer(from, kit::make<BaseNavigationVC>(screen));
}

void showContainer(const kit::ViewController& from, const std::shared_ptr<kit::ViewController>& container) {
    auto sideMenu = kit::SideMenuController::containing(from);
    if (!sideMenu) return;
    sideMenu->setContentViewController(container);
    sideMenu->hideMenuViewController();
}

void backToTabs(kit::ViewController& screen) {
    // Runs only when a side menu holds the screen; a popped or dismissed one never asks for
    // mainTabs().
    leaveScreen(screen, [](kit::SideMenuController& sideMenu) {
        sideMenu.presentMenuViewController();
        sideMenu.setContentViewController(mainTabs());
    });
}

}  // namespace mw::MenuContent
