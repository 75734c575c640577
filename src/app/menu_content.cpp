/*
 * Replaces the content beside the side menu, either with a screen wrapped in its own navigation
 * container or with the shared tab controller. The menu controller is looked up from the calling
 * screen; where there is none, showContainer changes nothing.
 */
#include "app/menu_content.h"

#include "app/base_navigation_vc.h"
#include "app/tab_view_controller.h"
#include "common/leave_screen.h"
#include "kit/widgets/side_menu_controller.h"

namespace mw::MenuContent {

void show(const kit::ViewController& from, const std::shared_ptr<kit::ViewController>& screen) {
    showContainer(from, kit::make<BaseNavigationVC>(screen));
}

void showContainer(const kit::ViewController& from, const std::shared_ptr<kit::ViewController>& container) {
    auto sideMenu = kit::SideMenuController::containing(from);
    if (!sideMenu) return;
    // The content is swapped before the menu closes, so the closing menu uncovers the new screen.
    sideMenu->setContentViewController(container);
    sideMenu->hideMenuViewController();
}

void backToTabs(kit::ViewController& screen) {
    leaveScreen(screen, [](kit::SideMenuController& sideMenu) {
        sideMenu.presentMenuViewController();
        sideMenu.setContentViewController(TabViewController::shareTableView());
    });
}

}  // namespace mw::MenuContent
