/*
 * Assembles the audit list and its filter panel into one side-menu container, each inside a
 * navigation container of its own. The constructor fixes what holds for every instance, the side
 * and the menu's size; rootViewController builds the parts, then sets the look and the gestures.
 */
#include "borrow/literature_audit_main_view_controller.h"

#include <utility>

#include "borrow/literature_audit_view_controller.h"
#include "borrow/screen_view_controller.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "screen/main_screen.h"

namespace mw {

LiteratureAuditMainViewController::LiteratureAuditMainViewController(
    std::shared_ptr<kit::ViewController> content, std::shared_ptr<kit::ViewController> rightMenu)
    : kit::SideMenuController(std::move(content), std::move(rightMenu)) {
    direction = kit::SideMenuDirection::Right;
    // The menu covers the whole container; the panel keeps its own margin
    // free at the left.
    menuViewSize = mainScreenSize();
}

LiteratureAuditMainViewController::~LiteratureAuditMainViewController() = default;

std::shared_ptr<LiteratureAuditMainViewController> LiteratureAuditMainViewController::rootViewController() {
    auto content = kit::make<kit::NavigationController>(kit::make<LiteratureAuditViewController>());
    auto panel = kit::make<ScreenViewController>();
    panel->leftMargin = kPanelLeftMargin;
    auto menu = kit::make<kit::NavigationController>(panel);

    auto container = kit::make<LiteratureAuditMainViewController>(content, menu);
    container->menuPreferredStatusBarStyle = kit::StatusBarStyle::LightContent;
    // Can only be set once the container is owned by a shared pointer, so not in the constructor.
    // The weak pointer matters because the container is its own delegate: a strong one would keep
    // it alive for good.
    container->delegate = std::weak_ptr<kit::SideMenuControllerDelegate>(container);
    container->contentShadow = {true, kit::Color::blackColor(), kit::Size{0, 0}, 0.6, 12};
    container->fadeMenuView = false;
    container->menuPrefersStatusBarHidden = false;
    container->bouncesHorizontally = false;
    container->leftSide = {0.8, 80, false};
    container->rightSide = {1.0, 100, false};
    container->panFromEdge = false;
    container->scaleMenuView = false;
    container->parallaxEnabled = false;
    container->scaleBackgroundImageView = false;
    content->setNavigationBarHidden(false, false);
    return container;
}

void LiteratureAuditMainViewController::changeRightMenu(
    const std::shared_ptr<kit::ViewController>& controller) {
    // Wrapped as the first menu was in rootViewController, so a replaced panel sits in a
    // navigation container too.
    setMenuViewController(kit::make<kit::NavigationController>(controller));
}

}  // namespace mw
