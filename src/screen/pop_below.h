#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// Takes `screen`'s navigation container back to the screen below `screen`,
// closing whatever has been pushed over it too: a screen that leaves by itself
// a while after a reply may by then lie under a page the user opened, and
// popping the top would close only that page. Nothing happens when `screen`
// is no longer in a container, or is its root.
void popBelow(const kit::ViewController& screen, bool animated);

}  // namespace mw
