#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace kit {

class View;
class ViewController;
class Window;

// The class name a controller stands for, without namespaces
// ("LoginViewController", "UINavigationController" for kit's own containers).
std::string controllerClassName(const ViewController& controller);

// A view and everything in it (View::dump()): class, frame, look, what the
// subclass shows, subviews in order.
Json dumpViewTree(const View& view);

// A controller and what hangs from it: its children (a navigation stack
// bottom to top, the tabs, a side menu's content and menu), the selected tab,
// whether the menu shows, and the chain of controllers it presents.
Json dumpControllerTree(const ViewController& controller);

// The window: its root controller's tree and its view tree.
Json dumpWindow(const Window& window);

}  // namespace kit
