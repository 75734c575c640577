#pragma once

#include <memory>

#include "kit/ui/view_controller.h"
#include "kit/widgets/side_menu_controller.h"

namespace mw {

// What any screen may ask of the side-menu containers around it about a
// right-hand menu. Only a container whose menu comes in from the right has
// one; the main container's menu comes from the left, so a screen inside it
// alone changes and shows nothing.

// The nearest container holding `controller` (up its parents, then through
// whoever presents them) whose menu comes in from the right; null when none.
std::shared_ptr<kit::SideMenuController> rightMenuContainer(const kit::ViewController& controller);

// Makes `menu` the right-hand menu of that container and answers the
// container; null, with nothing changed, when there is none.
std::shared_ptr<kit::SideMenuController> changeRightMenuViewController(
    const kit::ViewController& controller, std::shared_ptr<kit::ViewController> menu);

}  // namespace mw
