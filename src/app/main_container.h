#pragma once

#include <memory>

#include "kit/widgets/side_menu_controller.h"

namespace mw {

// The main container: the side menu over the one tab controller, the menu
// coming in from the left over a light live blur.
//
// The menu opens from the account button and from the tab roots' own swipe;
// the container's pan acts only while the menu shows, where a swipe back
// closes it. Otherwise it would take every drag over the screens it holds,
// and a gesture pad among them (the gesture change, the setup after a login)
// would never get its strokes.
class MainContainer : public kit::SideMenuController, public kit::SideMenuControllerDelegate {
  public:
    MainContainer(std::shared_ptr<kit::ViewController> content, std::shared_ptr<kit::ViewController> menu);
    ~MainContainer() override;

    void init();

    void willShowMenuViewController(kit::SideMenuController& sideMenu, kit::ViewController& menu) override;
    void didHideMenuViewController(kit::SideMenuController& sideMenu, kit::ViewController& menu) override;
};

}  // namespace mw
