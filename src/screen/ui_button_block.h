#pragma once

#include <functional>

#include "kit/ui/button.h"

// A button that runs a block on a tap (touch-up-inside) instead of a target's
// action. Each button keeps at most one block: setting another replaces it.
// The block lives as long as the button; a block that needs its owner holds
// the owner weakly, or the two keep each other alive.
namespace mw::ButtonBlock {

// The block receives the tapped button's tag.
using ActionBlock = std::function<void(int tag)>;

// Stores `block` with the button, replacing the one stored before; the
// button runs it on every tap from now on.
void addActionHandler(kit::Button& button, ActionBlock block);

}  // namespace mw::ButtonBlock
