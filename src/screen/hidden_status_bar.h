#pragma once

#include "kit/ui/view.h"

namespace mw {

// A page laid out while the status bar is hidden keeps clear of where the bar
// would be: its bounds move down by the bar's height, and the bar's text,
// when it shows again, is light. With the bar showing nothing changes.
void keepClearOfHiddenStatusBar(kit::View& page);

}  // namespace mw
