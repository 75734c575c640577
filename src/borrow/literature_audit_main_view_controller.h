#pragma once

#include <memory>

#include "kit/widgets/side_menu_controller.h"

namespace mw {

// The material audit list in a side-menu container, with the filter panel
// as its right-hand menu and no left one. The container moves nothing by a
// pan and the list has no control that shows the panel; "确定" in the panel
// hides it again.
class LiteratureAuditMainViewController : public kit::SideMenuController,
                                          public kit::SideMenuControllerDelegate {
  public:
    // The width the panel leaves free at its left edge.
    static constexpr double kPanelLeftMargin = 60;

    LiteratureAuditMainViewController(std::shared_ptr<kit::ViewController> content,
                                      std::shared_ptr<kit::ViewController> rightMenu);
    ~LiteratureAuditMainViewController() override;

    // A new container: the list in a navigation container as its content, the
    // panel in another as its right-hand menu, set up to scale and shadow its
    // content. It is its own delegate.
    static std::shared_ptr<LiteratureAuditMainViewController> rootViewController();

    // Makes `controller`, in a new navigation container, the right-hand menu.
    void changeRightMenu(const std::shared_ptr<kit::ViewController>& controller);

    // The container hears its menu come and go and does nothing about it.
    void willShowMenuViewController(kit::SideMenuController&, kit::ViewController&) override {}
    void didShowMenuViewController(kit::SideMenuController&, kit::ViewController&) override {}
    void willHideMenuViewController(kit::SideMenuController&, kit::ViewController&) override {}
    void didHideMenuViewController(kit::SideMenuController&, kit::ViewController&) override {}
};

}  // namespace mw
