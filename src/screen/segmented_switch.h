#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/view.h"

namespace mw {

// The account screens' switch over their pages: `box` gets a brand-red
// border with rounded corners and one button per title, side by side and
// equally wide, tagged from 1, with a one-point brand-red line after each but
// the last. The first button starts lit (white on brand red), the others
// plain (brand red on white). The buttons are returned in order, for the
// caller to give them its action.
std::vector<std::shared_ptr<kit::Button>> fillSegmentedSwitch(const std::shared_ptr<kit::View>& box,
                                                              const std::vector<std::string>& titles);

// Lights the switch button tagged `selected` (from 1) under `root` and dims
// the others of the `count` buttons.
void lightSegmentedSwitch(kit::View& root, std::size_t count, std::int64_t selected);

}  // namespace mw
