#pragma once

#include <memory>

#include "kit/ui/view_controller.h"

// How the account screens come and go as the side-menu container's content:
// the menu puts a screen in place of the tabs and closes, and the screen's way
// back opens the menu over the tabs again.
namespace mw::MenuContent {

// Makes `screen`, inside a new BaseNavigationVC, the content of the container
// `from` sits in, and hides the menu. Nothing when `from` is in no container.
void show(const kit::ViewController& from, const std::shared_ptr<kit::ViewController>& screen);
// The same with a container the caller has built itself.
void showContainer(const kit::ViewController& from, const std::shared_ptr<kit::ViewController>& container);
// The way back of a screen shown by show(): the container holding it shows its
// menu, then takes the shared tab controller as its content again. A screen no
// container holds (pushed or presented elsewhere) closes instead (leaveScreen).
void backToTabs(kit::ViewController& screen);

}  // namespace mw::MenuContent
