#pragma once

#include <functional>
#include <memory>

#include "kit/ui/view_controller.h"

namespace kit {
class SideMenuController;
}

namespace mw {

// The way back of a screen that a side-menu container may hold. Held by one
// (the nearest side menu up its parent containers), the container goes to
// `restoreContent`, which puts back the content the screen's way back names.
// A side menu that only lies under the presentations the screen came up in
// does not hold it: changing that one's content would leave the screen
// standing over it. Held by none (the account centre presents several such
// screens, and pushes the mail hub), the screen closes as it came: popped when
// pushed, dismissed when it is the first screen of a presented container. A
// screen that is neither stays.
void leaveScreen(kit::ViewController& screen,
                 const std::function<void(kit::SideMenuController&)>& restoreContent);

}  // namespace mw
